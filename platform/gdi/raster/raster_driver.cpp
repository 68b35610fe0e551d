/*
 * Carries out a DC's drawing calls on 32-bit pixels. Each drawing call asks painter() for a
 * painter on the DC's current pixels and fails if there are none, maps its logical coordinates to
 * device pixels, then draws with the DC's pen, brush or colours. The pixels are a fixed surface
 * given at construction or else the bitmap selected in the DC, looked up anew on each call.
 * Monochrome bitmaps use the same 32-bit storage, with colours reduced to black or white on the
 * way in.
 */
#include "platform/gdi/raster/raster_driver.h"

#include "platform/gdi/core/objects/bitmap.h"
#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/pen.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr int kPixelsPerInch = 96;

// A mapping may flip an axis and callers may pass corners in either order, so the corners are
// sorted: (10, 50) and (30, 20) give {10, 20, 30, 50}.
DeviceRect Normalized(DevicePoint a, DevicePoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

} // namespace

RasterDriver::RasterDriver(std::shared_ptr<RasterSurface> surface, const RECT* clip) : surface_(std::move(surface))
{
    // Without a clip, clip_ stays empty and painter() takes the whole surface.
    if (clip)
        clip_ = DeviceRect{clip->left, clip->top, clip->right, clip->bottom};
}

RasterSurface* RasterDriver::pixels(DeviceContext& dc)
{
    if (surface_)
        return surface_.get();
    Bitmap* bitmap = dc.bitmap();
    return bitmap ? bitmap->surface().get() : nullptr;
}

bool RasterDriver::monochrome(DeviceContext& dc) const
{
    // A driver on a fixed surface counts as colour, whatever bitmap its DC has.
    return !surface_ && dc.bitmap() && dc.bitmap()->isMonochrome();
}

// The painter refers to the surface without owning it, so it is made for one call and not kept:
// another bitmap may be selected before the next.
std::optional<RasterPainter> RasterDriver::painter(DeviceContext& dc)
{
    RasterSurface* surface = pixels(dc);
    if (!surface)
        return std::nullopt;
    DeviceRect clip = clip_.value_or(DeviceRect{0, 0, surface->width(), surface->height()});
    return RasterPainter(*surface, clip, monochrome(dc));
}

int32_t RasterDriver::penWidth(DeviceContext& dc) const
{
    int width = dc.pen().width();
    // Widths of 0 and 1 mean one pixel whatever the mapping; wider pens scale with it but never
    // fall below one pixel.
    if (width <= 1)
        return 1;
    return std::max<int32_t>(1, dc.mapping().widthToDevice(width));
}

int RasterDriver::deviceCaps(DeviceContext& dc, int index)
{
    RasterSurface* surface = pixels(dc);
    int width = surface ? surface->width() : 1, height = surface ? surface->height() : 1;
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return width;
    case VERTRES: return height;
    // Millimetres from pixels at 96 per inch, in integers: 640 * 254 / 960 gives 169. The minimum
    // of 1 matters for tiny bitmaps, where 3 * 254 / 960 would give 0.
    case HORZSIZE: return std::max(1, width * 254 / (kPixelsPerInch * 10));
    case VERTSIZE: return std::max(1, height * 254 / (kPixelsPerInch * 10));
    case BITSPIXEL: return monochrome(dc) ? 1 : 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kPixelsPerInch;
    default: return 0;
    }
}

bool RasterDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // Only a memory DC takes a bitmap.
    return object.type() != ObjectType::Bitmap || !surface_;
}

BOOL RasterDriver::lineTo(DeviceContext& dc, int16_t x, int16_t y)
{
    auto p = painter(dc);
    if (!p)
        return FALSE;
    if (dc.pen().isNull())
        return TRUE;
    // The line starts at the DC's current position, which is read here but not moved.
    DevicePoint from = dc.mapping().toDevice(dc.state().position.x, dc.state().position.y);
    DevicePoint to = dc.mapping().toDevice(x, y);
    p->line(from.x, from.y, to.x, to.y, p->pixelFor(dc.pen().color()), penWidth(dc));
    return TRUE;
}

BOOL RasterDriver::rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    auto p = painter(dc);
    if (!p)
        return FALSE;
    DeviceRect r = Normalized(dc.mapping().toDevice(left, top), dc.mapping().toDevice(right, bottom));
    if (r.empty())
        return TRUE;
    DeviceRect inside = r;
    if (!dc.pen().isNull()) {
        // The border lies inside the rectangle, on its outermost pixels.
        int32_t w = penWidth(dc);
        uint32_t pen = p->pixelFor(dc.pen().color());
        // For {0, 0, 10, 10} and a width of 2, the bands are rows 0-1 and 8-9 and columns 0-1 and
        // 8-9, leaving {2, 2, 8, 8} for the brush. The min and max keep each band within the
        // rectangle when the pen is wider than it.
        p->fillRect({r.left, r.top, r.right, std::min(r.top + w, r.bottom)}, pen);
        p->fillRect({r.left, std::max(r.bottom - w, r.top), r.right, r.bottom}, pen);
        p->fillRect({r.left, r.top, std::min(r.left + w, r.right), r.bottom}, pen);
        p->fillRect({std::max(r.right - w, r.left), r.top, r.right, r.bottom}, pen);
        inside = {r.left + w, r.top + w, r.right - w, r.bottom - w};
    }
    if (!dc.brush().isNull())
        p->fillRect(inside, p->pixelFor(dc.brush().color()));
    return TRUE;
}

BOOL RasterDriver::polygon(DeviceContext& dc, const POINT* points, int16_t count)
{
    auto p = painter(dc);
    if (!p)
        return FALSE;
    points_.clear();
    for (int i = 0; i < count; ++i)
        points_.push_back(dc.mapping().toDevice(points[i].x, points[i].y));
    // The fill comes before the border so that the border stays on top where they overlap.
    if (!dc.brush().isNull())
        p->fillPolygon(points_, dc.state().polyFillMode == WINDING, p->pixelFor(dc.brush().color()));
    if (!dc.pen().isNull()) {
        uint32_t pen = p->pixelFor(dc.pen().color());
        int32_t w = penWidth(dc);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const DevicePoint& a = points_[i];
            // The modulo closes the outline: with three points, the last edge runs from point 2 to
            // point 0. As line() leaves out its end point, each corner is drawn by the edge that
            // starts there.
            const DevicePoint& b = points_[(i + 1) % points_.size()];
            p->line(a.x, a.y, b.x, b.y, pen, w);
        }
    }
    return TRUE;
}

BOOL RasterDriver::patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    auto p = painter(dc);
    if (!p)
        return FALSE;
    // A negative width or height extends to the other side of the origin: with a 1:1 mapping, x =
    // 10 and width = -4 cover columns 6 to 9.
    DeviceRect r = Normalized(dc.mapping().toDevice(x, y), dc.mapping().toDevice(x + width, y + height));
    switch (rop) {
    case BLACKNESS: p->fillRect(r, 0xFF000000u); return TRUE;
    case WHITENESS: p->fillRect(r, 0xFFFFFFFFu); return TRUE;
    case PATCOPY:
        if (!dc.brush().isNull())
            p->fillRect(r, p->pixelFor(dc.brush().color()));
        return TRUE;
    default: return FALSE;
    }
}

BOOL RasterDriver::bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                          int16_t xSrc, int16_t ySrc, DWORD rop)
{
    // Operations that need no source are left to patBlt, which returns FALSE for those it does not
    // know.
    if (rop != SRCCOPY)
        return patBlt(dc, x, y, width, height, rop);
    auto p = painter(dc);
    RasterSurface* from = source.driver().pixels(source);
    if (!p || !from)
        return FALSE;
    DeviceRect r = Normalized(dc.mapping().toDevice(x, y), dc.mapping().toDevice(x + width, y + height));
    // Only the source's origin goes through its own mapping. The block's size is that of the
    // destination in device pixels, so nothing is stretched.
    DevicePoint s = source.mapping().toDevice(xSrc, ySrc);
    // A copy of the source region first, so that overlapping blocks of one
    // surface copy as a whole.
    int32_t w = r.right - r.left, h = r.bottom - r.top;
    // Only the part inside the clip is read and written, which also bounds the temporary block. A
    // block wholly outside it counts as success.
    int32_t x0 = std::max(r.left, p->clip().left), y0 = std::max(r.top, p->clip().top);
    int32_t x1 = std::min(r.right, p->clip().right), y1 = std::min(r.bottom, p->clip().bottom);
    if (w <= 0 || h <= 0 || x0 >= x1 || y0 >= y1)
        return TRUE;
    bool sourceMono = source.bitmap() && source.bitmap()->isMonochrome();
    bool destMono = monochrome(dc);
    uint32_t sourceBk = RasterSurface::fromColorRef(source.state().bkColor);
    uint32_t destBk = p->pixelFor(dc.state().bkColor), destText = p->pixelFor(dc.state().textColor);
    RasterSurface* to = pixels(dc);
    std::size_t blockWidth = static_cast<std::size_t>(x1 - x0);
    std::vector<uint32_t> block(blockWidth * static_cast<std::size_t>(y1 - y0));
    for (int32_t dy = y0; dy < y1; ++dy)
        for (int32_t dx = x0; dx < x1; ++dx) {
            // The offset from the unclipped r.left keeps source and destination aligned when the
            // clip cuts the block: with s.x = 5 and r.left = 100, column 103 reads source column
            // 8. The 64-bit sums cannot overflow.
            int64_t sx = int64_t(s.x) + (dx - r.left), sy = int64_t(s.y) + (dy - r.top);
            uint32_t v;
            if (sx < 0 || sy < 0 || sx >= from->width() || sy >= from->height()) {
                // Writing this value back leaves the destination pixel as it was.
                v = to->pixel(dx, dy); // nothing to copy from there
            } else {
                v = from->pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
                // Colour to monochrome: the source's background colour
                // becomes white, all else black. Monochrome to colour: white
                // becomes the destination's background colour, black its
                // text colour.
                if (destMono && !sourceMono)
                    v = v == sourceBk ? 0xFFFFFFFFu : 0xFF000000u;
                else if (sourceMono && !destMono)
                    v = v == 0xFFFFFFFFu ? destBk : destText;
            }
            block[static_cast<std::size_t>(dy - y0) * blockWidth + static_cast<std::size_t>(dx - x0)] = v;
        }
    // These rows go straight to the surface and not through the painter, so they rely on x0..x1
    // and y0..y1 having been cut to the clip above.
    for (int32_t dy = y0; dy < y1; ++dy)
        to->writeRow(dy, x0, block.data() + static_cast<std::size_t>(dy - y0) * blockWidth,
                     static_cast<int>(blockWidth));
    return TRUE;
}

COLORREF RasterDriver::setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color)
{
    auto p = painter(dc);
    if (!p)
        return CLR_INVALID;
    DevicePoint d = dc.mapping().toDevice(x, y);
    if (!p->contains(d.x, d.y))
        return CLR_INVALID;
    uint32_t pixel = p->pixelFor(color);
    p->setPixel(d.x, d.y, pixel);
    // The colour actually stored, which on a monochrome bitmap is black or white and may differ
    // from the one asked for.
    return RasterSurface::toColorRef(pixel);
}

COLORREF RasterDriver::getPixel(DeviceContext& dc, int16_t x, int16_t y)
{
    auto p = painter(dc);
    if (!p)
        return CLR_INVALID;
    DevicePoint d = dc.mapping().toDevice(x, y);
    // The clip limits reading too: a pixel on the surface but outside the clip gives CLR_INVALID.
    if (!p->contains(d.x, d.y))
        return CLR_INVALID;
    return RasterSurface::toColorRef(pixels(dc)->pixel(d.x, d.y));
}

BOOL RasterDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    if (text == nullptr || count < 0)
        return FALSE;
    auto p = painter(dc);
    if (!p)
        return FALSE;
    if (count == 0)
        return TRUE;
    text::ScaledFont& font = dc.realizedFont();
    DevicePoint d = dc.mapping().toDevice(x, y);
    // The background box must be filled before the glyphs, or it would cover them. The point given
    // is the top left of the text, so the baseline lies an ascent lower: y = 20 with an ascent of
    // 12 puts it at 32.
    if (dc.state().bkMode == OPAQUE)
        p->fillRect({d.x, d.y, d.x + font.width(text, count), d.y + font.height()}, p->pixelFor(dc.state().bkColor));
    p->text(font, text, count, d.x, d.y + font.ascent(), p->pixelFor(dc.state().textColor));
    return TRUE;
}

DWORD RasterDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    // Measuring needs no pixels, so unlike textOut it does not ask for a painter.
    return dc.measureText(text, count);
}

int RasterDriver::escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID)
{
    // Zero tells the caller that the escape is not supported.
    return 0;
}

} // namespace gdi
