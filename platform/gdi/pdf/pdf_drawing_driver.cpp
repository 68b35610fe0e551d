/*
 * Writes GDI drawing calls as PDF content operators, appended to the document's current page.
 * Coordinates arrive in device pixels; number multiplies them by scale_, and point also rounds
 * them to a grid. Colours, line width and dashes are written only when they differ from what
 * PdfPage records, so code that writes such an operator must update the record too. The drawing
 * methods use page() without testing it, so a page has to be open when they are called.
 */
#include "platform/gdi/pdf/pdf_drawing_driver.h"

#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/pen.h"
#include "platform/gdi/page/page_number.h"
#include "platform/gdi/pdf/pdf_document.h"
#include <win16_gdi/raster_surface.h>
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include <win16_gdi/text_without_font.h>
#include "platform/kernel/code_page.h"

#include <cmath>

namespace gdi::pdf {

namespace {

// Path coordinates are kept to 1/256 of a point, and written to a
// thousandth.
constexpr double kGrid = 256;

void AppendNumber(std::string& out, double value, int decimals)
{
    AppendPageNumber(out, value, decimals, PageRounding::NearestDecimal);
}

// Each part is divided by 255 for PDF's range of 0 to 1, so RGB(255, 128, 0) gives "1 0.501961 0";
// op brings its own leading blank.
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

// With a scale_ of 0.24, 0.5 becomes 0.12, which times 256 is 30.72, rounded to 31; 31 / 256 is
// 0.12109375, written by point as 0.121.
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
    // point scales and adds no offset, so it serves for a size too. Position and size are rounded
    // separately, so the far edge may differ by a grid step from that edge given to point.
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

void PdfDrawingDriver::setPen(PdfPage& page, DeviceContext& dc) const
{
    const Pen& pen = dc.pen();
    double width = PenDeviceWidth(dc);
    // The record is in device pixels, not points, and starts at -1; PenDeviceWidth is at least 1,
    // so the first stroke on a page always sets the width.
    if (width != page.lineWidth) {
        number(page, width);
        page.content += " w\n";
        page.lineWidth = width;
    }
    int style = PenDashStyle(pen);
    if (style != page.dash) {
        page.content += '[';
        // PS_SOLID has no lengths and so writes an empty array, which turns dashes off again.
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
}

void PdfDrawingDriver::fillRect(const PageRect& r, COLORREF color)
{
    PdfPage& page = *this->page();
    setFillColor(page, color);
    rect(page, r.left, r.top, r.width(), r.height());
    page.content += "f\n";
}

void PdfDrawingDriver::strokeLine(DeviceContext& dc, const PageSegment& line)
{
    PdfPage& page = *this->page();
    setPen(page, dc);
    point(page, line.x0, line.y0);
    page.content += "m ";
    point(page, line.x1, line.y1);
    page.content += "l S\n";
}

void PdfDrawingDriver::strokeRectangle(DeviceContext& dc, const PageRect& r)
{
    // Through the outermost pixels inside the rectangle.
    PdfPage& page = *this->page();
    setPen(page, dc);
    // For sides at 10 and 20 the path starts at 10.5 and is 9 wide, ending at 19.5: the centres of
    // pixels 10 and 19.
    rect(page, r.left + kPixelCentre, r.top + kPixelCentre, r.width() - 1, r.height() - 1);
    page.content += "S\n";
}

void PdfDrawingDriver::drawPolygon(DeviceContext& dc, std::span<const DevicePoint> corners, bool fill, bool stroke)
{
    PdfPage& page = *this->page();
    // Colour and pen come before the first corner, because PDF allows no such operators between
    // building a path and painting it.
    if (fill)
        setFillColor(page, dc.brush().color());
    if (stroke)
        setPen(page, dc);
    for (std::size_t i = 0; i < corners.size(); ++i) {
        point(page, corners[i].x + kPixelCentre, corners[i].y + kPixelCentre);
        page.content += i == 0 ? "m " : "l ";
    }
    bool evenOdd = dc.state().polyFillMode != WINDING;
    // The starred operators fill by the even-odd rule, the others by nonzero winding. At least one
    // of fill and stroke has to be true, since the last branch strokes whenever fill is false.
    if (fill && stroke)
        page.content += evenOdd ? "b*\n" : "b\n";
    else if (fill)
        page.content += evenOdd ? "h f*\n" : "h f\n";
    else
        page.content += "s\n";
}

bool PdfDrawingDriver::drawImage(const BlockPlacement& block, const RasterSurface& pixels)
{
    PdfPage& page = *this->page();
    int64_t sl = block.source.left, sr = block.source.right, st = block.source.top, sb = block.source.bottom;
    // A copy of the pixels as they are now, written with the document.
    std::string rgb;
    // block.source has to lie on the surface, as PlaceBlock clamps it: the loops below index the
    // pixels unchecked.
    rgb.reserve(static_cast<std::size_t>(sr - sl) * static_cast<std::size_t>(sb - st) * 3);
    const uint32_t* data = pixels.data();
    for (int64_t row = st; row < sb; ++row) {
        for (int64_t column = sl; column < sr; ++column) {
            uint32_t pixel = data[static_cast<std::size_t>(row) * pixels.width() + column];
            rgb += static_cast<char>(pixel >> 16 & 0xFF);
            rgb += static_cast<char>(pixel >> 8 & 0xFF);
            rgb += static_cast<char>(pixel & 0xFF);
        }
    }

    double shownWidth = block.width(), shownHeight = block.height();
    // The image's unit square onto the rectangle, its first row at the top.
    page.content += "q ";
    // An image's first row is at y = 1 of the unit square, hence the negative height: with top 20
    // and height 50, y = 1 goes to 70 - 50 = 20 and y = 0 to 70.
    for (double value : {shownWidth, 0.0, 0.0, -shownHeight, block.left, block.top + shownHeight}) {
        number(page, value, 6);
        page.content += ' ';
    }
    int image = document()->addImage(static_cast<int>(sr - sl), static_cast<int>(sb - st), std::move(rgb));
    page.content += "cm /Im" + std::to_string(image) + " Do Q\n";
    return true;
}

void PdfDrawingDriver::drawText(DeviceContext& dc, DevicePoint origin, const char* text, int16_t count)
{
    EmbeddedFont* embedded = document()->font();
    if (!embedded) {
        if (text::FontFile::System()) // drawn elsewhere, not here
            text::NoteTextWithoutFont();
        return;
    }

    // Each glyph at the pen position the metrics give: after each glyph the
    // pen is moved (in whole thousandths of an em) from the end of its design
    // width to where the next one begins, counted from the start of the text
    // so that the rounding does not add up. Readers advance by the widths of
    // the W array, the design widths rounded down, as our pages always had.
    const text::ScaledFont& font = dc.realizedFont();
    PdfPage& page = *this->page();
    double size = font.pixelsPerEm();
    setFillColor(page, dc.state().textColor);
    std::string& content = page.content;
    content += "BT /F1 1 Tf ";
    // The font is selected at size 1, so this matrix carries the size. Its negative fourth number
    // undoes the page's flip, which would otherwise turn the glyphs upside down; the last one puts
    // the baseline an ascent below the origin.
    for (double value :
         {size, 0.0, 0.0, -size, static_cast<double>(origin.x), static_cast<double>(origin.y + font.ascent())}) {
        number(page, value, 6);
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
        // No glyph follows the last one, and a size of 0 cannot be divided by.
        if (i + 1 == count || !(size > 0))
            continue;
        // TJ subtracts its numbers from the pen position. With size 16, design width 556.2 and
        // advance 9, the target is 562.5 and the adjustment -6, which takes shown to 562.2; the
        // 0.3 left over counts towards the next one.
        long adjustment = std::lround(shown - target * 1000.0 / size);
        if (adjustment != 0) {
            content += ">" + std::to_string(adjustment) + "<";
            shown -= adjustment;
        }
    }
    content += ">] TJ ET\n";
}

} // namespace gdi::pdf
