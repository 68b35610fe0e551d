#include "platform/gdi/svg/svg_dc.h"

#include "platform/gdi/core/dc_table.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/svg/svg_driver.h"

#include <memory>

namespace gdi {

HDC CreateSvgDC(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    return CreateDriverDC(std::make_unique<SvgDriver>(width, height));
}

bool FinishSvgDC(HDC hdc, std::vector<unsigned char>& svg)
{
    DeviceContext* dc = FindDC(hdc);
    auto* driver = dc ? dynamic_cast<SvgDriver*>(&dc->driver()) : nullptr;
    return driver && driver->finish(svg);
}

} // namespace gdi
