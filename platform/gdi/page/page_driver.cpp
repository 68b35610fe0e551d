#include "platform/gdi/page/page_driver.h"

#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/gdi_object.h"
#include "platform/gdi/core/objects/pen.h"
#include "platform/gdi/page/pat_blt_fill.h"
#include <win16_gdi/raster_surface.h>
#include "platform/gdi/text/scaled_font.h"

namespace gdi {

int PageDriver::deviceCaps(DeviceContext&, int index)
{
    return PageCaps(device_, index);
}

bool PageDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // Only memory DCs hold bitmaps.
    return object.type() != ObjectType::Bitmap;
}

int PageDriver::escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID)
{
    return 0;
}

bool PageDriver::borderFillsRectangle(DeviceContext&, const PageRect& r)
{
    return BorderIsWholeRectangle(r);
}

void PageDriver::fill(const PageRect& r, COLORREF color)
{
    if (!r.empty())
        fillRect(r, color);
}

BOOL PageDriver::lineTo(DeviceContext& dc, int16_t x, int16_t y)
{
    if (!open())
        return FALSE;
    DevicePoint from = dc.mapping().toDevice(dc.state().position.x, dc.state().position.y);
    DevicePoint to = dc.mapping().toDevice(x, y);
    if (dc.pen().isNull() || (from.x == to.x && from.y == to.y))
        return TRUE; // nothing to draw: only the end point, which is left out
    strokeLine(dc, LineThroughPixelCentres(from, to));
    return open();
}

BOOL PageDriver::rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (!open())
        return FALSE;
    PageRect r = OrderedPageRect(dc.mapping().toDevice(left, top), dc.mapping().toDevice(right, bottom));
    if (r.empty())
        return TRUE;
    if (!dc.brush().isNull())
        fillRect(r, dc.brush().color());
    if (!dc.pen().isNull()) {
        if (borderFillsRectangle(dc, r))
            fillRect(r, dc.pen().color());
        else
            strokeRectangle(dc, r);
    }
    return open();
}

BOOL PageDriver::polygon(DeviceContext& dc, const POINT* points, int16_t count)
{
    if (!open() || points == nullptr || count < 2)
        return FALSE;
    bool fill = !dc.brush().isNull(), stroke = !dc.pen().isNull();
    if (!fill && !stroke)
        return TRUE;
    corners_.clear();
    for (int i = 0; i < count; ++i)
        corners_.push_back(dc.mapping().toDevice(points[i].x, points[i].y));
    drawPolygon(dc, corners_, fill, stroke);
    return open();
}

BOOL PageDriver::patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    if (!open())
        return FALSE;
    PageRect r = OrderedPageRect(dc.mapping().toDevice(x, y), dc.mapping().toDevice(int(x) + width, int(y) + height));
    // Any other operation would need the pixels the page holds, which it
    // cannot read back.
    if (!FillForPatBlt(dc, rop, [&](COLORREF color) { fill(r, color); }))
        return FALSE;
    return open();
}

BOOL PageDriver::bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                        int16_t xSrc, int16_t ySrc, DWORD rop)
{
    if (rop != SRCCOPY)
        return patBlt(dc, x, y, width, height, rop);
    RasterSurface* pixels = source.driver().pixels(source);
    if (!open() || !pixels)
        return FALSE;
    BlockPlacement block =
        PlaceBlock(dc.mapping(), x, y, width, height, source.mapping(), xSrc, ySrc, pixels->width(), pixels->height());
    if (block.empty())
        return TRUE;
    if (!drawImage(block, *pixels))
        return FALSE;
    return open();
}

COLORREF PageDriver::setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color)
{
    if (!open())
        return CLR_INVALID;
    DevicePoint p = dc.mapping().toDevice(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= device_.width || p.y >= device_.height)
        return CLR_INVALID;
    color &= 0xFFFFFF;
    fillRect({p.x, p.y, int64_t(p.x) + 1, int64_t(p.y) + 1}, color);
    return open() ? color : CLR_INVALID;
}

COLORREF PageDriver::getPixel(DeviceContext&, int16_t, int16_t)
{
    return CLR_INVALID;
}

BOOL PageDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    if (!open() || text == nullptr || count < 0)
        return FALSE;
    if (count == 0)
        return TRUE;
    const text::ScaledFont& font = dc.realizedFont();
    DevicePoint origin = dc.mapping().toDevice(x, y);
    if (dc.state().bkMode == OPAQUE)
        fill({origin.x, origin.y, origin.x + int64_t(font.width(text, count)), int64_t(origin.y) + font.height()},
             dc.state().bkColor);
    drawText(dc, origin, text, count);
    return open();
}

DWORD PageDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    return dc.measureText(text, count);
}

} // namespace gdi
