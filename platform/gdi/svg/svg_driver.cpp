#include "platform/gdi/svg/svg_driver.h"

#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/pen.h"
#include <win16_gdi/image_writer.h>
#include <win16_gdi/raster_surface.h>
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include "platform/kernel/code_page.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace gdi {

namespace {

// The system font's family first, then what a reader without it should
// take instead: a wide sans-serif of the same build.
std::string FontFamily()
{
    std::string family = "DejaVu Sans";
    if (text::FontFile* file = text::FontFile::System()) {
        const char* name = file->face()->family_name;
        // The name goes between single quotes below, where a quote or backslash of its own would
        // break the font list; such a name gives way to the default.
        if (name && *name && std::string_view(name).find_first_of("'\\") == std::string_view::npos)
            family = name;
    }
    return "'" + family + "', 'Bitstream Vera Sans', Verdana, sans-serif";
}

bool FontIsBold()
{
    text::FontFile* file = text::FontFile::System();
    // No system font file counts as bold; otherwise the style flag of the FreeType face decides.
    return !file || (file->face()->style_flags & FT_STYLE_FLAG_BOLD);
}

// Takes three bytes at a time as one 24-bit number and writes it as four 6-bit digits. A last
// group of one or two bytes is filled up with zero bits and '=': the single byte 0x4D gives n =
// 0x4D0000, digits 19 and 16, so "TQ==".
std::string Base64(const std::vector<uint8_t>& bytes)
{
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Four digits for each group of three, a started one included: 4 bytes need (4 + 2) / 3 * 4 =
    // 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t n = uint32_t(bytes[i]) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size())
            n |= bytes[i + 2];
        out += kDigits[(n >> 18) & 63];
        out += kDigits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
    }
    return out;
}

// The part of the segment inside the box, as the fractions t0 <= t1 of the
// way from its start (Liang and Barsky's clipping); false when it misses
// the box.
bool ClipToBox(const PageSegment& s, double left, double top, double right, double bottom, double& t0, double& t1)
{
    double dx = s.x1 - s.x0, dy = s.y1 - s.y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - left, right - s.x0, s.y0 - top, bottom - s.y0};
    t0 = 0;
    t1 = 1;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 < t1;
}

} // namespace

SvgDriver::SvgDriver(int width, int height, std::size_t limit)
    : PageDriver(ScreenPictureDevice(width, height)), shownWidth_(width), shownHeight_(height), writer_(limit)
{
}

// May come before or after the drawing, as only finish() reads the shown size; the elements stay
// in device units.
void SvgDriver::setShownSize(int width, int height)
{
    shownWidth_ = width;
    shownHeight_ = height;
}

bool SvgDriver::finish(std::vector<unsigned char>& svg)
{
    if (finished_)
        return false;
    finished_ = true;
    if (writer_.full())
        return false;
    SvgElementWriter head(1024);
    head.begin("svg");
    head.attribute("xmlns", "http://www.w3.org/2000/svg");
    head.attribute("xmlns:xlink", "http://www.w3.org/1999/xlink");
    head.attribute("version", "1.1");
    head.attribute("width", std::to_string(shownWidth_) + "px");
    head.attribute("height", std::to_string(shownHeight_) + "px");
    // The drawing scaled by the shown size's larger side over its own, from
    // the top left corner: the viewBox is the shown size in drawing units.
    double scale = static_cast<double>(std::max(shownWidth_, shownHeight_)) / std::max(device().width, device().height);
    std::string box = "0 0 ";
    SvgElementWriter::appendNumber(box, shownWidth_ / scale);
    box += ' ';
    SvgElementWriter::appendNumber(box, shownHeight_ / scale);
    head.attribute("viewBox", box);
    // Edges smoothed, as renderers draw by default: lines and box edges lie
    // on whole pixels, so at 1:1 they cover their pixels whole, and scaled
    // down they stay as faint lines where crisp edges would drop them.
    // Fills carry no stroke of their own; some readers would outline them.
    head.attribute("stroke", "none");
    std::string body = writer_.take();
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + head.take() + ">\n";
    svg.assign(document.begin(), document.end());
    svg.insert(svg.end(), body.begin(), body.end());
    static const char kEnd[] = "</svg>\n";
    svg.insert(svg.end(), kEnd, kEnd + sizeof kEnd - 1);
    return true;
}

void SvgDriver::strokeAttributes(DeviceContext& dc, double dashStart)
{
    const Pen& pen = dc.pen();
    writer_.attribute("stroke", SvgElementWriter::color(pen.color()));
    if (int64_t width = PenDeviceWidth(dc); width != 1)
        writer_.attribute("stroke-width", width);
    std::span<const double> dashes = DashLengths(PenDashStyle(pen));
    if (dashes.empty())
        return;
    std::string pattern;
    double period = 0;
    for (double length : dashes) {
        if (!pattern.empty())
            pattern += ' ';
        SvgElementWriter::appendNumber(pattern, length);
        period += length;
    }
    writer_.attribute("stroke-dasharray", pattern);
    if (double offset = period > 0 ? std::fmod(dashStart, period) : 0; offset > 0)
        writer_.attribute("stroke-dashoffset", offset);
}

void SvgDriver::fillRect(const PageRect& r, COLORREF color)
{
    writer_.begin("rect");
    writer_.attribute("x", r.left);
    writer_.attribute("y", r.top);
    writer_.attribute("width", r.width());
    writer_.attribute("height", r.height());
    writer_.attribute("fill", SvgElementWriter::color(color));
    writer_.end();
}

void SvgDriver::strokeLine(DeviceContext& dc, const PageSegment& line)
{
    // Only the part over the picture and a margin wider than the pen: the
    // renderer draws the same pixels, and the numbers stay in the range
    // renderers hold (cairo's reaches some eight million pixels).
    double margin = static_cast<double>(PenDeviceWidth(dc)) + 2;
    double t0 = 0, t1 = 1;
    if (!ClipToBox(line, -margin, -margin, device().width + margin, device().height + margin, t0, t1))
        return;
    double dx = line.x1 - line.x0, dy = line.y1 - line.y0;
    writer_.begin("line");
    writer_.attribute("x1", line.x0 + t0 * dx);
    writer_.attribute("y1", line.y0 + t0 * dy);
    writer_.attribute("x2", line.x0 + t1 * dx);
    writer_.attribute("y2", line.y0 + t1 * dy);
    // A dashed line's pattern goes on from where the whole line began.
    strokeAttributes(dc, t0 * std::hypot(dx, dy));
    writer_.end();
}

bool SvgDriver::borderFillsRectangle(DeviceContext& dc, const PageRect& r)
{
    int64_t w = PenDeviceWidth(dc);
    return r.width() <= 2 * w || r.height() <= 2 * w;
}

void SvgDriver::strokeRectangle(DeviceContext& dc, const PageRect& r)
{
    // Through the middle of the border's band inside the rectangle.
    int64_t w = PenDeviceWidth(dc);
    double inset = w / 2.0;
    writer_.begin("rect");
    writer_.attribute("x", r.left + inset);
    writer_.attribute("y", r.top + inset);
    writer_.attribute("width", static_cast<double>(r.width() - w));
    writer_.attribute("height", static_cast<double>(r.height() - w));
    writer_.attribute("fill", "none");
    strokeAttributes(dc);
    writer_.end();
}

void SvgDriver::drawPolygon(DeviceContext& dc, std::span<const DevicePoint> corners, bool fill, bool stroke)
{
    // Through the pixel centres, where its border runs; without a border,
    // on the corners themselves, so that the fill covers the pixels whose
    // centres lie inside, as the raster fills them.
    double shift = stroke ? kPixelCentre : 0;
    writer_.begin("polygon");
    writer_.beginList("points");
    for (DevicePoint p : corners) {
        writer_.listNumber(p.x + shift);
        writer_.listNumber(p.y + shift, true);
    }
    writer_.endList();
    if (fill) {
        writer_.attribute("fill", SvgElementWriter::color(dc.brush().color()));
        writer_.attribute("fill-rule", dc.state().polyFillMode == WINDING ? "nonzero" : "evenodd");
    } else {
        writer_.attribute("fill", "none");
    }
    if (stroke)
        strokeAttributes(dc);
    writer_.end();
}

bool SvgDriver::drawImage(const BlockPlacement& block, const RasterSurface& pixels)
{
    // The part of the source that exists, as a PNG image in place.
    int64_t sl = block.source.left, sr = block.source.right, st = block.source.top, sb = block.source.bottom;
    RasterSurface part(static_cast<int>(sr - sl), static_cast<int>(sb - st));
    for (int64_t row = st; row < sb; ++row)
        std::copy_n(pixels.data() + row * pixels.width() + sl, sr - sl, part.data() + (row - st) * part.width());
    std::vector<uint8_t> png;
    if (!image::EncodePng(part, png))
        return false;

    writer_.begin("image");
    writer_.attribute("x", block.left);
    writer_.attribute("y", block.top);
    writer_.attribute("width", block.width());
    writer_.attribute("height", block.height());
    writer_.attribute("preserveAspectRatio", "none");
    writer_.attribute("image-rendering", "pixelated");
    writer_.attribute("xlink:href", "data:image/png;base64," + Base64(png));
    writer_.end();
    return true;
}

void SvgDriver::drawText(DeviceContext& dc, DevicePoint origin, const char* text, int16_t count)
{
    static const std::string family = FontFamily();
    static const bool bold = FontIsBold();
    text::ScaledFont& font = dc.realizedFont();
    std::string utf8;
    utf8.reserve(static_cast<std::size_t>(count));
    writer_.begin("text");
    writer_.attribute("xml:space", "preserve");
    writer_.beginList("x");
    int64_t penX = origin.x;
    for (int i = 0; i < count; ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        writer_.listNumber(static_cast<double>(penX));
        penX += font.advance(byte);
        font.codePage().appendUtf8(utf8, byte);
    }
    writer_.endList();
    // A y for every character too, although they are all the same: editors
    // that take the text apart (Inkscape's paste does) would otherwise put
    // every character after the first at their own default y.
    writer_.beginList("y");
    for (int i = 0; i < count; ++i)
        writer_.listNumber(static_cast<double>(int64_t(origin.y) + font.ascent()));
    writer_.endList();
    writer_.attribute("font-family", family);
    if (bold)
        writer_.attribute("font-weight", "bold");
    writer_.attribute("font-size", font.pixelsPerEm());
    writer_.attribute("fill", SvgElementWriter::color(dc.state().textColor));
    writer_.attribute("stroke", "none"); // some readers outline text unless told
    writer_.endWithText("text", utf8);
}

} // namespace gdi
