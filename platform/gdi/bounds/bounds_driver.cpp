/*
 * Answers the drawing calls with success and paints nothing. The success matters: the API
 * functions add a call's extent to the DC's bounds when the driver reports it drawn, so a FALSE
 * here would leave the shape out of the box. Text is measured with the DC's selected font.
 */
#include "platform/gdi/bounds/bounds_driver.h"

#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/gdi_object.h"

#include <plotvue_platform/screen_picture.h>

namespace gdi {

int BoundsDriver::deviceCaps(DeviceContext&, int index)
{
    // A raster device of no size of its own, at a screen's resolution.
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case PLANES: return 1;
    case BITSPIXEL: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kScreenPictureDpi;
    default: return 0;
    }
}

bool BoundsDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // There are no pixels to select a bitmap for.
    return object.type() != ObjectType::Bitmap;
}

BOOL BoundsDriver::lineTo(DeviceContext&, int16_t, int16_t)
{
    return TRUE;
}

BOOL BoundsDriver::rectangle(DeviceContext&, int16_t, int16_t, int16_t, int16_t)
{
    return TRUE;
}

BOOL BoundsDriver::polygon(DeviceContext&, const POINT* points, int16_t count)
{
    // Fewer than two points fail, so they add nothing to the bounds.
    return points != nullptr && count >= 2;
}

BOOL BoundsDriver::patBlt(DeviceContext&, int16_t, int16_t, int16_t, int16_t, DWORD)
{
    return TRUE;
}

BOOL BoundsDriver::bitBlt(DeviceContext&, int16_t, int16_t, int16_t, int16_t, DeviceContext&, int16_t, int16_t, DWORD)
{
    return TRUE;
}

COLORREF BoundsDriver::setPixel(DeviceContext&, int16_t, int16_t, COLORREF color)
{
    // Any answer but CLR_INVALID counts as drawn, so handing the colour back puts the pixel in the
    // box.
    return color;
}

COLORREF BoundsDriver::getPixel(DeviceContext&, int16_t, int16_t)
{
    return CLR_INVALID;
}

BOOL BoundsDriver::textOut(DeviceContext&, int16_t, int16_t, const char* text, int16_t count)
{
    // An empty string succeeds even with a null pointer; a negative count fails.
    return count >= 0 && (text != nullptr || count == 0);
}

DWORD BoundsDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    return dc.measureText(text, count);
}

int BoundsDriver::escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID)
{
    return 0;
}

} // namespace gdi
