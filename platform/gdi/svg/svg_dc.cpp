/*
 * Makes DCs whose drawing an SvgDriver records, and later takes the finished SVG out through the
 * same handle. The DC owns its driver, so FinishSvgDC must come before the DC is deleted.
 */
#include <plotvue_platform/svg_dc.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/svg/svg_driver.h"

#include <memory>

namespace gdi {

HDC CreateSvgDC(int width, int height)
{
    return CreateSvgDC(width, height, width, height);
}

HDC CreateSvgDC(int width, int height, int shownWidth, int shownHeight)
{
    if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0)
        return 0;
    auto driver = std::make_unique<SvgDriver>(width, height);
    driver->setShownSize(shownWidth, shownHeight);
    return CreateDriverDC(std::move(driver));
}

bool FinishSvgDC(HDC hdc, std::vector<unsigned char>& svg)
{
    DeviceContext* dc = FindDC(hdc);
    // A DC of another driver gives null here and so false; a second finish() fails too.
    auto* driver = dc ? dynamic_cast<SvgDriver*>(&dc->driver()) : nullptr;
    return driver && driver->finish(svg);
}

} // namespace gdi
