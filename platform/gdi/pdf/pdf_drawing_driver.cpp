#include "platform/gdi/pdf/pdf_drawing_driver.h"

#include "platform/gdi/core/bitmap.h"
#include "platform/gdi/core/brush.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/page/page_rect.h"
#include "platform/gdi/page/page_strokes.h"
#include "platform/gdi/core/pen.h"
#include "platform/gdi/page/pat_blt_fill.h"
#include "platform/gdi/pdf/pdf_document.h"
#include "platform/gdi/pdf/pdf_number.h"
#include "platform/gdi/raster/raster_surface.h"
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include "platform/gdi/text/text_without_font.h"
#include "platform/kernel/code_page.h"

#include <cmath>

namespace gdi::pdf {

namespace {

// Path coordinates are kept to 1/256 of a point, and written to a
// thousandth.
constexpr double kGrid = 256;

void AppendColor(std::string& out, COLORREF color, const char* op)
{
    AppendNumber(out, GetRValue(color) / 255.0, 6);
    out += ' ';
    AppendNumber(out, GetGValue(color) / 255.0, 6);
    out += ' ';
    AppendNumber(out, GetBValue(color) / 255.0, 6);
    out += op;
}

} // namespace

PdfPage* PdfDrawingDriver::page()
{
    PdfDocument* drawn = document();
    return drawn ? drawn->page() : nullptr;
}

void PdfDrawingDriver::number(PdfPage& page, double value, int decimals) const
{
    AppendNumber(page.content, value * scale_, decimals);
}

double PdfDrawingDriver::onGrid(double value) const
{
    return std::nearbyint(value * scale_ * kGrid) / kGrid;
}

void PdfDrawingDriver::point(PdfPage& page, double x, double y) const
{
    AppendNumber(page.content, onGrid(x), 3);
    page.content += ' ';
    AppendNumber(page.content, onGrid(y), 3);
    page.content += ' ';
}

void PdfDrawingDriver::rect(PdfPage& page, double left, double top, double width, double height) const
{
    point(page, left, top);
    point(page, width, height);
    page.content += "re ";
}

void PdfDrawingDriver::setFillColor(PdfPage& page, COLORREF color) const
{
    color &= 0xFFFFFF;
    if (color != page.fill) {
        AppendColor(page.content, color, " rg\n");
        page.fill = color;
    }
}

bool PdfDrawingDriver::setPen(PdfPage& page, DeviceContext& dc) const
{
    const Pen& pen = dc.pen();
    if (pen.isNull())
        return false;
    double width = PenDeviceWidth(dc);
    if (width != page.lineWidth) {
        number(page, width);
        page.content += " w\n";
        page.lineWidth = width;
    }
    int style = PenDashStyle(pen);
    if (style != page.dash) {
        page.content += '[';
        for (double length : DashLengths(style)) {
            number(page, length);
            page.content += ' ';
        }
        page.content += "] 0 d\n";
        page.dash = style;
    }
    COLORREF color = pen.color() & 0xFFFFFF;
    if (color != page.stroke) {
        AppendColor(page.content, color, " RG\n");
        page.stroke = color;
    }
    return true;
}

void PdfDrawingDriver::fillDeviceRect(PdfPage& page, double left, double top, double right, double bottom,
                                      COLORREF color) const
{
    if (right <= left || bottom <= top)
        return;
    setFillColor(page, color);
    rect(page, left, top, right - left, bottom - top);
    page.content += "f\n";
}

bool PdfDrawingDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // Only memory DCs hold bitmaps.
    return object.type() != ObjectType::Bitmap;
}

BOOL PdfDrawingDriver::lineTo(DeviceContext& dc, int16_t x, int16_t y)
{
    PdfPage* page = this->page();
    if (!page)
        return FALSE;
    DevicePoint from = dc.mapping().toDevice(dc.state().position.x, dc.state().position.y);
    DevicePoint to = dc.mapping().toDevice(x, y);
    if (from.x == to.x && from.y == to.y)
        return TRUE; // only the end point, which is left out
    if (!setPen(*page, dc))
        return TRUE;
    PageSegment line = LineThroughPixelCentres(from, to);
    point(*page, line.x0, line.y0);
    page->content += "m ";
    point(*page, line.x1, line.y1);
    page->content += "l S\n";
    return TRUE;
}

BOOL PdfDrawingDriver::rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    PdfPage* page = this->page();
    if (!page)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(left, top), dc.mapping().toDevice(right, bottom));
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    if (!dc.brush().isNull())
        fillDeviceRect(*page, r.left, r.top, r.right, r.bottom, dc.brush().color());
    if (BorderIsWholeRectangle(r)) {
        if (!dc.pen().isNull())
            fillDeviceRect(*page, r.left, r.top, r.right, r.bottom, dc.pen().color());
        return TRUE;
    }
    // The border runs through the outermost pixels inside the rectangle.
    if (setPen(*page, dc)) {
        rect(*page, r.left + kPixelCentre, r.top + kPixelCentre, (r.right - r.left) - 1, (r.bottom - r.top) - 1);
        page->content += "S\n";
    }
    return TRUE;
}

BOOL PdfDrawingDriver::polygon(DeviceContext& dc, const POINT* points, int16_t count)
{
    PdfPage* page = this->page();
    if (!page)
        return FALSE;
    if (count <= 0 || !points)
        return TRUE;
    bool fill = !dc.brush().isNull();
    if (fill)
        setFillColor(*page, dc.brush().color());
    bool stroke = setPen(*page, dc);
    if (!fill && !stroke)
        return TRUE;
    for (int i = 0; i < count; ++i) {
        DevicePoint p = dc.mapping().toDevice(points[i].x, points[i].y);
        point(*page, p.x + kPixelCentre, p.y + kPixelCentre);
        page->content += i == 0 ? "m " : "l ";
    }
    bool evenOdd = dc.state().polyFillMode != WINDING;
    if (fill && stroke)
        page->content += evenOdd ? "b*\n" : "b\n";
    else if (fill)
        page->content += evenOdd ? "h f*\n" : "h f\n";
    else
        page->content += "s\n";
    return TRUE;
}

BOOL PdfDrawingDriver::patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    PdfPage* page = this->page();
    if (!page)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(x, y), dc.mapping().toDevice(x + width, y + height));
    // Any other operation would need the pixels the page holds, which it
    // cannot read back.
    return FillForPatBlt(dc, rop,
                         [&](COLORREF color) { fillDeviceRect(*page, r.left, r.top, r.right, r.bottom, color); });
}

BOOL PdfDrawingDriver::bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height,
                              DeviceContext& source, int16_t xSrc, int16_t ySrc, DWORD rop)
{
    if (rop != SRCCOPY)
        return patBlt(dc, x, y, width, height, rop);
    RasterSurface* pixels = source.driver().pixels(source);
    PdfPage* page = this->page();
    if (!page || !pixels)
        return FALSE;
    BlockPlacement block =
        PlaceBlock(dc.mapping(), x, y, width, height, source.mapping(), xSrc, ySrc, pixels->width(), pixels->height());
    if (block.empty())
        return TRUE;
    int32_t sl = block.source.left, sr = block.source.right, st = block.source.top, sb = block.source.bottom;
    // A copy of the pixels as they are now, written with the document.
    std::string rgb;
    rgb.reserve(static_cast<std::size_t>(sr - sl) * static_cast<std::size_t>(sb - st) * 3);
    const uint32_t* data = pixels->data();
    for (int32_t row = st; row < sb; ++row) {
        for (int32_t column = sl; column < sr; ++column) {
            uint32_t pixel = data[static_cast<std::size_t>(row) * pixels->width() + column];
            rgb += static_cast<char>(pixel >> 16 & 0xFF);
            rgb += static_cast<char>(pixel >> 8 & 0xFF);
            rgb += static_cast<char>(pixel & 0xFF);
        }
    }

    double left = block.left, top = block.top;
    double shownWidth = block.width(), shownHeight = block.height();
    // The image's unit square onto the rectangle, its first row at the top.
    page->content += "q ";
    for (double value : {shownWidth, 0.0, 0.0, -shownHeight, left, top + shownHeight}) {
        number(*page, value, 6);
        page->content += ' ';
    }
    int image = document()->addImage(sr - sl, sb - st, std::move(rgb));
    page->content += "cm /Im" + std::to_string(image) + " Do Q\n";
    return TRUE;
}

COLORREF PdfDrawingDriver::setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color)
{
    PdfPage* page = this->page();
    if (!page)
        return CLR_INVALID;
    DevicePoint p = dc.mapping().toDevice(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_)
        return CLR_INVALID;
    fillDeviceRect(*page, p.x, p.y, p.x + 1, p.y + 1, color & 0xFFFFFF);
    return color & 0xFFFFFF;
}

COLORREF PdfDrawingDriver::getPixel(DeviceContext&, int16_t, int16_t)
{
    return CLR_INVALID;
}

BOOL PdfDrawingDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    PdfPage* page = this->page();
    if (!page || !text)
        return FALSE;
    if (count <= 0)
        return TRUE;
    const text::ScaledFont& font = dc.realizedFont();
    DevicePoint origin = dc.mapping().toDevice(x, y);
    int width = font.width(text, count);
    if (dc.state().bkMode == OPAQUE)
        fillDeviceRect(*page, origin.x, origin.y, origin.x + width, origin.y + font.height(), dc.state().bkColor);
    EmbeddedFont* embedded = document()->font();
    if (!embedded) {
        if (text::FontFile::System()) // drawn elsewhere, not here
            text::NoteTextWithoutFont();
        return TRUE;
    }

    // Each glyph at the pen position the metrics give: after each glyph the
    // pen is moved (in whole thousandths of an em) from the end of its design
    // width to where the next one begins, counted from the start of the text
    // so that the rounding does not add up. Readers advance by the widths of
    // the W array, the design widths rounded down, as our pages always had.
    double size = font.pixelsPerEm();
    setFillColor(*page, dc.state().textColor);
    std::string& content = page->content;
    content += "BT /F1 1 Tf ";
    for (double value :
         {size, 0.0, 0.0, -size, static_cast<double>(origin.x), static_cast<double>(origin.y + font.ascent())}) {
        number(*page, value, 6);
        content += ' ';
    }
    content += "Tm [<";
    double shown = 0; // where the pen is, thousandths of an em
    int target = 0;   // where it belongs, pixels
    for (int i = 0; i < count; ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        uint16_t cid = embedded->cid(font.glyphIndex(byte), font.codePage().characterOrReplacement(byte));
        static const char kHex[] = "0123456789ABCDEF";
        content += kHex[cid >> 12 & 15];
        content += kHex[cid >> 8 & 15];
        content += kHex[cid >> 4 & 15];
        content += kHex[cid & 15];
        shown += embedded->designWidth(cid);
        target += font.advance(byte);
        if (i + 1 == count || !(size > 0))
            continue;
        long adjustment = std::lround(shown - target * 1000.0 / size);
        if (adjustment != 0) {
            content += ">" + std::to_string(adjustment) + "<";
            shown -= adjustment;
        }
    }
    content += ">] TJ ET\n";
    return TRUE;
}

DWORD PdfDrawingDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    return dc.measureText(text, count);
}

} // namespace gdi::pdf
