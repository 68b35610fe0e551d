#include "platform/gdi/pdf/pdf_picture_driver.h"

#include "platform/gdi/core/bitmap.h"
#include "platform/gdi/core/brush.h"
#include "platform/gdi/core/device_context.h"
#include "platform/gdi/core/device_rect.h"
#include "platform/gdi/core/page_strokes.h"
#include "platform/gdi/core/pen.h"
#include "platform/gdi/core/screen_picture_caps.h"
#include "platform/gdi/core/write_only_pat_blt.h"
#include "platform/gdi/pdf/pdf_file_writer.h"
#include "platform/gdi/pdf/pdf_number.h"
#include "platform/gdi/pdf/system_true_type_font.h"
#include "platform/gdi/raster/raster_surface.h"
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include "platform/gdi/text/text_without_font.h"
#include "platform/kernel/code_page.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace gdi::pdf {

namespace {

// Path coordinates are kept to 1/256 of a point, and written to a
// thousandth.
constexpr double kGrid = 256;
constexpr double kPointsPerPixel = 72.0 / PdfPictureDriver::kScreenDpi;

} // namespace

std::unique_ptr<PdfPictureDriver> PdfPictureDriver::create(int width, int height, int shownWidth, int shownHeight)
{
    if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0)
        return nullptr;
    double scale = static_cast<double>(std::max(shownWidth, shownHeight)) / std::max(width, height);
    return std::unique_ptr<PdfPictureDriver>(new PdfPictureDriver(
        width, height, shownWidth * kPointsPerPixel, shownHeight * kPointsPerPixel, kPointsPerPixel * scale));
}

PdfPictureDriver::PdfPictureDriver(int width, int height, double pageWidth, double pageHeight, double pointsPerDevice)
    : width_(width), height_(height), pageWidth_(pageWidth), pageHeight_(pageHeight), scale_(pointsPerDevice)
{
    // Points from the top left corner, y downwards.
    content_ += "1 0 0 -1 0 ";
    AppendNumber(content_, pageHeight, 6);
    content_ += " cm\n";
}

void PdfPictureDriver::number(double value, int decimals)
{
    AppendNumber(content_, value * scale_, decimals);
}

double PdfPictureDriver::onGrid(double value) const
{
    return std::nearbyint(value * scale_ * kGrid) / kGrid;
}

void PdfPictureDriver::point(double x, double y)
{
    AppendNumber(content_, onGrid(x), 3);
    content_ += ' ';
    AppendNumber(content_, onGrid(y), 3);
    content_ += ' ';
}

void PdfPictureDriver::rect(double left, double top, double width, double height)
{
    point(left, top);
    point(width, height);
    content_ += "re ";
}

namespace {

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

void PdfPictureDriver::setFillColor(COLORREF color)
{
    color &= 0xFFFFFF;
    if (color != fill_) {
        AppendColor(content_, color, " rg\n");
        fill_ = color;
    }
}

bool PdfPictureDriver::setPen(DeviceContext& dc)
{
    const Pen& pen = dc.pen();
    if (pen.isNull())
        return false;
    double width = PenDeviceWidth(dc);
    if (width != lineWidth_) {
        number(width);
        content_ += " w\n";
        lineWidth_ = width;
    }
    int style = PenDashStyle(pen);
    if (style != dash_) {
        content_ += '[';
        for (double length : DashLengths(style)) {
            number(length);
            content_ += ' ';
        }
        content_ += "] 0 d\n";
        dash_ = style;
    }
    COLORREF color = pen.color() & 0xFFFFFF;
    if (color != stroke_) {
        AppendColor(content_, color, " RG\n");
        stroke_ = color;
    }
    return true;
}

void PdfPictureDriver::fillDeviceRect(double left, double top, double right, double bottom, COLORREF color)
{
    if (right <= left || bottom <= top)
        return;
    setFillColor(color);
    rect(left, top, right - left, bottom - top);
    content_ += "f\n";
}

int PdfPictureDriver::deviceCaps(DeviceContext&, int index)
{
    return ScreenPictureCaps(index, width_, height_);
}

bool PdfPictureDriver::selectObject(DeviceContext&, HGDIOBJ, GdiObject& object)
{
    // Only memory DCs hold bitmaps.
    return object.type() != ObjectType::Bitmap;
}

BOOL PdfPictureDriver::lineTo(DeviceContext& dc, int16_t x, int16_t y)
{
    if (finished_)
        return FALSE;
    DevicePoint from = dc.mapping().toDevice(dc.state().position.x, dc.state().position.y);
    DevicePoint to = dc.mapping().toDevice(x, y);
    if (from.x == to.x && from.y == to.y)
        return TRUE; // only the end point, which is left out
    if (!setPen(dc))
        return TRUE;
    PageSegment line = LineThroughPixelCentres(from, to);
    point(line.x0, line.y0);
    content_ += "m ";
    point(line.x1, line.y1);
    content_ += "l S\n";
    return TRUE;
}

BOOL PdfPictureDriver::rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    if (finished_)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(left, top), dc.mapping().toDevice(right, bottom));
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return TRUE;
    if (!dc.brush().isNull())
        fillDeviceRect(r.left, r.top, r.right, r.bottom, dc.brush().color());
    if (BorderIsWholeRectangle(r)) {
        if (!dc.pen().isNull())
            fillDeviceRect(r.left, r.top, r.right, r.bottom, dc.pen().color());
        return TRUE;
    }
    // The border runs through the outermost pixels inside the rectangle.
    if (setPen(dc)) {
        rect(r.left + kPixelCentre, r.top + kPixelCentre, (r.right - r.left) - 1, (r.bottom - r.top) - 1);
        content_ += "S\n";
    }
    return TRUE;
}

BOOL PdfPictureDriver::polygon(DeviceContext& dc, const POINT* points, int16_t count)
{
    if (finished_)
        return FALSE;
    if (count <= 0 || !points)
        return TRUE;
    bool fill = !dc.brush().isNull();
    if (fill)
        setFillColor(dc.brush().color());
    bool stroke = setPen(dc);
    if (!fill && !stroke)
        return TRUE;
    for (int i = 0; i < count; ++i) {
        DevicePoint p = dc.mapping().toDevice(points[i].x, points[i].y);
        point(p.x + kPixelCentre, p.y + kPixelCentre);
        content_ += i == 0 ? "m " : "l ";
    }
    bool evenOdd = dc.state().polyFillMode != WINDING;
    if (fill && stroke)
        content_ += evenOdd ? "b*\n" : "b\n";
    else if (fill)
        content_ += evenOdd ? "h f*\n" : "h f\n";
    else
        content_ += "s\n";
    return TRUE;
}

BOOL PdfPictureDriver::patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
{
    if (finished_)
        return FALSE;
    DeviceRect r = OrderedDeviceRect(dc.mapping().toDevice(x, y), dc.mapping().toDevice(x + width, y + height));
    // Any other operation would need the pixels the page holds, which it
    // cannot read back.
    return FillForPatBlt(dc, rop, [&](COLORREF color) { fillDeviceRect(r.left, r.top, r.right, r.bottom, color); });
}

BOOL PdfPictureDriver::bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height,
                              DeviceContext& source, int16_t xSrc, int16_t ySrc, DWORD rop)
{
    if (rop != SRCCOPY)
        return patBlt(dc, x, y, width, height, rop);
    RasterSurface* pixels = source.driver().pixels(source);
    if (finished_ || !pixels)
        return FALSE;
    BlockPlacement block =
        PlaceBlock(dc.mapping(), x, y, width, height, source.mapping(), xSrc, ySrc, pixels->width(), pixels->height());
    if (block.empty())
        return TRUE;
    int32_t sl = block.source.left, sr = block.source.right, st = block.source.top, sb = block.source.bottom;
    // A copy of the pixels as they are now, written with the page.
    Image image{sr - sl, sb - st, {}};
    image.rgb.reserve(static_cast<std::size_t>(image.width) * image.height * 3);
    const uint32_t* data = pixels->data();
    for (int32_t row = st; row < sb; ++row) {
        for (int32_t column = sl; column < sr; ++column) {
            uint32_t pixel = data[static_cast<std::size_t>(row) * pixels->width() + column];
            image.rgb += static_cast<char>(pixel >> 16 & 0xFF);
            image.rgb += static_cast<char>(pixel >> 8 & 0xFF);
            image.rgb += static_cast<char>(pixel & 0xFF);
        }
    }

    double left = block.left, top = block.top;
    double shownWidth = block.width(), shownHeight = block.height();
    // The image's unit square onto the rectangle, its first row at the top.
    content_ += "q ";
    for (double value : {shownWidth, 0.0, 0.0, -shownHeight, left, top + shownHeight}) {
        number(value, 6);
        content_ += ' ';
    }
    content_ += "cm /Im" + std::to_string(images_.size() + 1) + " Do Q\n";
    images_.push_back(std::move(image));
    return TRUE;
}

COLORREF PdfPictureDriver::setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color)
{
    if (finished_)
        return CLR_INVALID;
    DevicePoint p = dc.mapping().toDevice(x, y);
    if (p.x < 0 || p.y < 0 || p.x >= width_ || p.y >= height_)
        return CLR_INVALID;
    fillDeviceRect(p.x, p.y, p.x + 1, p.y + 1, color & 0xFFFFFF);
    return color & 0xFFFFFF;
}

COLORREF PdfPictureDriver::getPixel(DeviceContext&, int16_t, int16_t)
{
    return CLR_INVALID;
}

BOOL PdfPictureDriver::textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count)
{
    if (finished_ || !text)
        return FALSE;
    if (count <= 0)
        return TRUE;
    const text::ScaledFont& font = dc.realizedFont();
    DevicePoint origin = dc.mapping().toDevice(x, y);
    int width = font.width(text, count);
    if (dc.state().bkMode == OPAQUE)
        fillDeviceRect(origin.x, origin.y, origin.x + width, origin.y + font.height(), dc.state().bkColor);
    // The font file is read at the first text, so that a picture without
    // any asks for no font.
    if (!fontLookedUp_) {
        fontLookedUp_ = true;
        if (const TrueTypeFont* file = SystemTrueTypeFont())
            font_ = std::make_unique<EmbeddedFont>(*file);
    }
    if (!font_) {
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
    setFillColor(dc.state().textColor);
    content_ += "BT /F1 1 Tf ";
    for (double value :
         {size, 0.0, 0.0, -size, static_cast<double>(origin.x), static_cast<double>(origin.y + font.ascent())}) {
        number(value, 6);
        content_ += ' ';
    }
    content_ += "Tm [<";
    double shown = 0; // where the pen is, thousandths of an em
    int target = 0;   // where it belongs, pixels
    for (int i = 0; i < count; ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        uint16_t cid = font_->cid(font.glyphIndex(byte), font.codePage().characterOrReplacement(byte));
        static const char kHex[] = "0123456789ABCDEF";
        content_ += kHex[cid >> 12 & 15];
        content_ += kHex[cid >> 8 & 15];
        content_ += kHex[cid >> 4 & 15];
        content_ += kHex[cid & 15];
        shown += font_->designWidth(cid);
        target += font.advance(byte);
        if (i + 1 == count || !(size > 0))
            continue;
        long adjustment = std::lround(shown - target * 1000.0 / size);
        if (adjustment != 0) {
            content_ += ">" + std::to_string(adjustment) + "<";
            shown -= adjustment;
        }
    }
    content_ += ">] TJ ET\n";
    return TRUE;
}

DWORD PdfPictureDriver::textExtent(DeviceContext& dc, const char* text, int16_t count)
{
    return dc.measureText(text, count);
}

int PdfPictureDriver::escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID)
{
    return 0; // no escapes on a picture
}

bool PdfPictureDriver::finish(std::vector<unsigned char>& pdf)
{
    if (finished_)
        return false;
    finished_ = true;

    PdfFileWriter file;
    int catalog = file.reserve(), pages = file.reserve(), page = file.reserve(), contents = file.reserve();
    int info = file.reserve();
    int font = font_ && font_->used() ? file.reserve() : 0;
    std::vector<int> images;
    for (std::size_t i = 0; i < images_.size(); ++i)
        images.push_back(file.reserve());

    file.object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>");
    file.object(pages, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    std::string box;
    AppendNumber(box, pageWidth_);
    box += ' ';
    AppendNumber(box, pageHeight_);
    std::string resources;
    if (font)
        resources += " /Font << /F1 " + std::to_string(font) + " 0 R >>";
    if (!images.empty()) {
        resources += " /XObject <<";
        for (std::size_t i = 0; i < images.size(); ++i)
            resources += " /Im" + std::to_string(i + 1) + ' ' + std::to_string(images[i]) + " 0 R";
        resources += " >>";
    }
    file.object(page, "<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " + box +
                          "] /Resources <<" + resources + " >> /Contents " + std::to_string(contents) + " 0 R >>");
    if (!file.stream(contents, "", content_))
        return false;

    char date[32] = "";
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    if (gmtime_r(&now, &utc))
        std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc);
    file.object(info, std::string("<< /Producer (Plotvue) /CreationDate (") + date + ") >>");

    if (font && !font_->write(file, font))
        return false;
    for (std::size_t i = 0; i < images_.size(); ++i) {
        const Image& image = images_[i];
        if (!file.stream(images[i],
                         "/Type /XObject /Subtype /Image /Width " + std::to_string(image.width) + " /Height " +
                             std::to_string(image.height) +
                             " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false",
                         image.rgb))
            return false;
    }
    std::string bytes;
    if (!file.finish(catalog, info, bytes))
        return false;
    pdf.assign(bytes.begin(), bytes.end());
    return true;
}

} // namespace gdi::pdf
