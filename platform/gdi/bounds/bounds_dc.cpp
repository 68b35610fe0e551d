#include "platform/gdi/bounds/bounds_dc.h"

#include "platform/gdi/bounds/bounds_driver.h"
#include "platform/gdi/core/dc_table.h"
#include "platform/gdi/core/device_context.h"

#include <algorithm>
#include <memory>

namespace gdi {

void DrawnBox::add(int x, int y)
{
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

HDC CreateBoundsDC()
{
    return CreateDriverDC(std::make_unique<BoundsDriver>());
}

bool DrawnBounds(HDC hdc, DrawnBox& box)
{
    DeviceContext* dc = FindDC(hdc);
    auto* driver = dc ? dynamic_cast<BoundsDriver*>(&dc->driver()) : nullptr;
    if (!driver)
        return false;
    box = driver->box();
    return true;
}

} // namespace gdi
