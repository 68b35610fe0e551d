/*
 * Turns GDI drawing calls into cairo paths, fills, images and glyph runs. Each call maps its
 * logical coordinates through the DC's mapping, and the scale set in setSurface() takes the
 * resulting device units to the surface's own. The methods share one context, cr_, which is null
 * while no surface is set; drawing then fails, while deviceCaps() and textExtent() still answer.
 * Paths are built in that context too, so each method must leave it without a path, or the next
 * figure would be joined to the old one.
 */
#include "platform/gdi/vector/vector_driver.h"

#include "platform/gdi/vector/cairo_library.h"

#include "platform/gdi/core/bitmap.h"
#include "platform/gdi/core/brush.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/core/device_rect.h"
#include "platform/gdi/core/page_strokes.h"
#include "platform/gdi/core/pen.h"
#include "platform/gdi/core/write_only_pat_blt.h"
#include "platform/gdi/raster/raster_surface.h"
#include "platform/gdi/text/scaled_font.h"
#include "platform/gdi/vector/cairo_system_font.h"
#include "platform/kernel/code_page.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace gdi {

VectorDriver::~VectorDriver()
{
    if (cr_)
        Cairo().cairo_destroy(cr_);
}

// The driver owns only the context. Cairo's context holds its own reference to the surface, and
// the caller keeps the one it came with.
void VectorDriver::setSurface(cairo_surface_t* surface, double unitsPerDevice)
{
    if (cr_)
        Cairo().cairo_destroy(cr_);
    cr_ = nullptr;
    if (!surface)
        return;
    cr_ = Cairo().cairo_create(surface);
    Cairo().cairo_scale(cr_, unitsPerDevice, unitsPerDevice);
    Cairo().cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    Cairo().cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    Cairo().cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    if (cairo_font_face_t* face = CairoSystemFontFace()) {
        Cairo().cairo_set_font_face(cr_, face);
        cairo_font_options_t* options = Cairo().cairo_font_options_create();
        // Without hinting, glyph shapes and metrics are not fitted to a pixel grid, which suits a
        // page that is scaled; textOut() supplies the positions itself.
        Cairo().cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        Cairo().cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        Cairo().cairo_set_font_options(cr_, options);
        // The context has taken a copy of the options, so these can go at once.
        Cairo().cairo_font_options_destroy(options);
    }
}

int VectorDriver::deviceCaps(DeviceContext&, int index)
{
    switch (index) {
    case TECHNOLOGY: return device_.technology;
    case HORZRES: return device_.width;
    case VERTRES: return device_.height;
    // Millimetres, rounded down: 640 pixels at 96 dpi give 162560 / 960 = 169. The long constants
    // keep the multiplication from being done in int.
    case HORZSIZE: return static_cast<int>(device_.width * 254L / (device_.dpi * 10L));
    case VERTSIZE: return static_cast<int>(device_.height * 254L / (device_.dpi * 10L));
    case LOGPIXELSX:
    case LOGPIXELSY: return device_.dpi;
    case BITSPIXEL: return 24;
    case PLANES: return 1;
    default: return 0;
    }
}

bool VectorDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // Only memory DCs hold bitmaps.
    return object.type() != ObjectType::Bitmap;
}

void VectorDriver::setColor(COLORREF color)
{
    Cairo().cairo_set_source_rgb(cr_, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

bool VectorDriver::strokeWithPen(DeviceContext& dc)
{
    const Pen& pen = dc.pen();
    if (pen.isNull()) {
        // The path has to be dropped even though nothing is drawn: polygon() leaves its outline in
        // place after filling, and it would otherwise be stroked with the next figure.
        Cairo().cairo_new_path(cr_);
        return false;
    }
    Cairo().cairo_set_line_width(cr_, PenDeviceWidth(dc));
    std::span<const double> dashes = DashLengths(PenDashStyle(pen));
    // Set for every stroke, because the context keeps the dashes of the last pen; an empty list
    // turns dashing off and gives a solid line.
    Cairo().cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
    setColor(pen.color());
    Cairo().cairo_stroke(cr_);
    return true;
}

void VectorDriver::fillDeviceRect(double left, double top, double right, double bottom, COLORREF color)
{
    // right and bottom are exclusive, so 10 to 13 covers pixels 10, 11 and 12, and an empty or
    // reversed range draws nothing.
    if (right <= left || bottom <= top)
        return;
    Cairo().cairo_rectangle(cr_, left, top, right - left, bottom - top);
    setColor(color);
    Cairo().cairo_fill(cr_);
}

BOOL VectorDriver::lineTo(DeviceContext& dc, int16_t x, int16_t y)
{
    if (!cr_)
        return FALSE;
    // The line starts at the DC's current position, which is read here but not moved.
    DevicePoint from = dc.mapping().toDevice(dc.state().position.x, dc.state().position.y);
    DevicePoint to = dc.mapping().toDevice(x, y);
    if (from.x == to.x && from.y == to.y)
        return TRUE; // only the end point, which is left out
    PageSegment line = LineThroughPixelCentres(from, to);
    Cairo().cairo_move_to(cr_, line.x0, line.y0);
    Cairo().cairo_line_to(cr_, line.x1, line.y1);
    strokeWithPen(dc);
    return TRUE;
}

BOOL VectorDriver::rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (!cr_)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(left, top), dc.mapping().toDevice(right, bottom));
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    // The fill comes before the border, so that the border's pixels cover it. For left 10 and
    // right 20 the fill takes pixels 10 to 19, and the border's sides run through the centres of
    // 10 and 19.
    if (!dc.brush().isNull())
        fillDeviceRect(r.left, r.top, r.right, r.bottom, dc.brush().color());
    // A border that takes up everything is filled in the pen's colour instead of stroked; a
    // rectangle one pixel wide, for instance, would leave the outline below a width of 0.
    if (BorderIsWholeRectangle(r)) {
        if (!dc.pen().isNull())
            fillDeviceRect(r.left, r.top, r.right, r.bottom, dc.pen().color());
        return TRUE;
    }
    // The border runs through the outermost pixels inside the rectangle.
    Cairo().cairo_rectangle(cr_, r.left + kPixelCentre, r.top + kPixelCentre, (r.right - r.left) - 1,
                            (r.bottom - r.top) - 1);
    strokeWithPen(dc);
    return TRUE;
}

BOOL VectorDriver::polygon(DeviceContext& dc, const POINT* points, int16_t count)
{
    if (!cr_)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        DevicePoint p = dc.mapping().toDevice(points[i].x, points[i].y);
        if (i == 0)
            Cairo().cairo_move_to(cr_, p.x + kPixelCentre, p.y + kPixelCentre);
        else
            Cairo().cairo_line_to(cr_, p.x + kPixelCentre, p.y + kPixelCentre);
    }
    // Joins the last point to the first, so the caller need not repeat it. With a count of 0 there
    // is no current point, and this and the stroke have no effect.
    Cairo().cairo_close_path(cr_);
    if (!dc.brush().isNull()) {
        Cairo().cairo_set_fill_rule(cr_, dc.state().polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                            : CAIRO_FILL_RULE_EVEN_ODD);
        setColor(dc.brush().color());
        // Filling normally consumes the path; here it is kept for the border, and strokeWithPen()
        // clears it in either case.
        Cairo().cairo_fill_preserve(cr_);
    }
    strokeWithPen(dc);
    return TRUE;
}

BOOL VectorDriver::patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    if (!cr_)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(x, y), dc.mapping().toDevice(x + width, y + height));
    // Any other operation would need the pixels the surface holds, which
    // a vector surface cannot read back.
    return FillForPatBlt(dc, rop, [&](COLORREF color) { fillDeviceRect(r.left, r.top, r.right, r.bottom, color); });
}

BOOL VectorDriver::bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                          int16_t xSrc, int16_t ySrc, DWORD rop)
{
    // Operations other than a plain copy are passed on without looking at the source, and patBlt()
    // decides whether they can be done as a fill.
    if (rop != SRCCOPY)
        return patBlt(dc, x, y, width, height, rop);
    // A source whose driver has no pixels to offer cannot be copied from.
    RasterSurface* pixels = source.driver().pixels(source);
    if (!cr_ || !pixels)
        return FALSE;
    BlockPlacement block =
        PlaceBlock(dc.mapping(), x, y, width, height, source.mapping(), xSrc, ySrc, pixels->width(), pixels->height());
    if (block.empty())
        return TRUE;
    int32_t sl = block.source.left, sr = block.source.right, st = block.source.top, sb = block.source.bottom;
    // A copy: a document surface keeps its images until the page is done.
    cairo_surface_t* image = Cairo().cairo_image_surface_create(CAIRO_FORMAT_RGB24, sr - sl, sb - st);
    if (Cairo().cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        Cairo().cairo_surface_destroy(image);
        return FALSE;
    }
    // Cairo requires a flush before its image memory is written directly and mark_dirty
    // afterwards, or it may go on using stale contents.
    Cairo().cairo_surface_flush(image);
    unsigned char* data = Cairo().cairo_image_surface_get_data(image);
    int stride = Cairo().cairo_image_surface_get_stride(image);
    // Copied row by row, since the image's stride need not equal the source's row length. Only the
    // placed part is taken: source row st becomes image row 0, and column sl column 0.
    for (int32_t row = st; row < sb; ++row)
        std::memcpy(data + static_cast<std::ptrdiff_t>(row - st) * stride, pixels->data() + row * pixels->width() + sl,
                    static_cast<std::size_t>(sr - sl) * 4);
    Cairo().cairo_surface_mark_dirty(image);

    Cairo().cairo_save(cr_);
    // Translating before scaling puts the image's corner exactly at the block's: with left 100 and
    // scaleX 2, image column 3 starts at 106.
    Cairo().cairo_translate(cr_, block.left, block.top);
    Cairo().cairo_scale(cr_, block.scaleX, block.scaleY);
    Cairo().cairo_set_source_surface(cr_, image, 0, 0);
    // The filter belongs to the pattern just made by setting the source, so it must follow that
    // call. Nearest keeps enlarged pixels as sharp squares instead of blending them.
    Cairo().cairo_pattern_set_filter(Cairo().cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
    Cairo().cairo_rectangle(cr_, 0, 0, sr - sl, sb - st);
    Cairo().cairo_fill(cr_);
    // Brings back the plain device scale and drops the image as source.
    Cairo().cairo_restore(cr_);
    Cairo().cairo_surface_destroy(image);
    return TRUE;
}

COLORREF VectorDriver::setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color)
{
    if (!cr_)
        return CLR_INVALID;
    DevicePoint p = dc.mapping().toDevice(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= device_.width || p.y >= device_.height)
        return CLR_INVALID;
    // The top byte of a COLORREF is not part of the colour, so 0x02FF0000 is drawn and returned as
    // 0xFF0000.
    fillDeviceRect(p.x, p.y, p.x + 1, p.y + 1, color & 0xFFFFFF);
    return color & 0xFFFFFF;
}

COLORREF VectorDriver::getPixel(DeviceContext&, int16_t, int16_t)
{
    // The surface cannot be read back.
    return CLR_INVALID;
}

BOOL VectorDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    if (!cr_ || !text)
        return FALSE;
    if (count <= 0)
        return TRUE;
    const text::ScaledFont& font = dc.realizedFont();
    DevicePoint origin = dc.mapping().toDevice(x, y);
    int width = font.width(text, count);
    // The background goes down first, over the full cell of the text, so that the glyphs lie on
    // top.
    if (dc.state().bkMode == OPAQUE)
        fillDeviceRect(origin.x, origin.y, origin.x + width, origin.y + font.height(), dc.state().bkColor);

    cairo_font_face_t* face = CairoSystemFontFace();
    // Without a font file for cairo the background is still drawn and the call succeeds.
    if (!face)
        return TRUE;
    std::vector<cairo_glyph_t> glyphs(static_cast<std::size_t>(count));
    std::vector<cairo_text_cluster_t> clusters(static_cast<std::size_t>(count));
    std::string utf8;
    double penX = origin.x;
    // The given point is the top left of the text cell, while cairo places glyphs on the baseline:
    // y 20 with an ascent of 12 gives 32.
    double baseline = origin.y + font.ascent();
    for (int i = 0; i < count; ++i) {
        // A plain char may be signed; the cast keeps bytes above 0x7F from becoming negative.
        auto byte = static_cast<uint8_t>(text[i]);
        glyphs[i] = {font.glyphIndex(byte), penX, baseline};
        penX += font.advance(byte);
        // One cluster per byte, tying its UTF-8 text to its one glyph so that the document keeps
        // readable text. A character of two UTF-8 bytes gives {2, 1}; the byte counts must add up
        // to the length of utf8, or cairo reports an error.
        clusters[i] = {static_cast<int>(font.codePage().appendUtf8(utf8, byte)), 1};
    }
    Cairo().cairo_set_font_size(cr_, font.pixelsPerEm());
    setColor(dc.state().textColor);
    Cairo().cairo_show_text_glyphs(cr_, utf8.data(), static_cast<int>(utf8.size()), glyphs.data(), count,
                                   clusters.data(), count, static_cast<cairo_text_cluster_flags_t>(0));
    return TRUE;
}

DWORD VectorDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    return dc.measureText(text, count);
}

int VectorDriver::escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID)
{
    return 0; // no escapes on a plain vector surface
}

} // namespace gdi
