/*
 * Pairs a driver that paints nothing with the DC's own accumulation of bounds, so drawing on the
 * DC yields a box and no pixels.
 */
#include <plotvue_platform/bounds_dc.h>

#include "platform/gdi/bounds/bounds_driver.h"
#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"

#include <memory>

namespace gdi {

HDC CreateBoundsDC()
{
    HDC hdc = CreateDriverDC(std::make_unique<BoundsDriver>());
    // Accumulation has to be switched on; without it the box stays empty.
    SetBoundsRect(hdc, nullptr, DCB_ENABLE);
    return hdc;
}

bool DrawnBounds(HDC hdc, DrawnBox& box)
{
    DeviceContext* dc = FindDC(hdc);
    if (!dc)
        return false;
    box = dc->bounds().box();
    return true;
}

} // namespace gdi
