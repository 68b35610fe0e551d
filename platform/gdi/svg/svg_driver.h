// The SVG driver: every GDI call written as SVG elements, in drawing order,
// in device coordinates (after the DC's mapping). What every page does
// alike (the checks, the placement, the stroke rules) is PageDriver's. A
// border lies inside the rectangle, as a band of the pen's width; polygons
// run through the pixel centres with the DC's fill mode (without a border,
// on the corners themselves). Edges are smoothed, as renderers draw by
// default: what lies along the pixel grid covers whole pixels at 1:1,
// sloped edges are shaded, and a picture shown smaller keeps its thin lines
// as fainter ones. Lines are written as far as they cross the picture.
//
// Text is real text (<text>, the bytes as the characters of the font's
// code page), in the system font's family at the em size the metrics use,
// on the baseline, with each character placed at the advance the metrics
// give (an x and a y for every character, which editors keep when they
// split text), so it lands where GetTextExtent says whatever font the
// reader draws it with. Bytes that have no character are written as
// U+FFFD, one per byte, so that every byte keeps its position.
//
// The picture is width x height pixels at 96 dpi, like a screen.
#pragma once

#include "platform/gdi/page/page_driver.h"
#include "platform/gdi/svg/svg_element_writer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

class SvgDriver final : public PageDriver {
public:
    // The largest document a DC writes; drawing past it fails, and so does
    // finishing the document.
    static constexpr std::size_t kMaxDocumentBytes = 64u << 20;

    SvgDriver(int width, int height, std::size_t limit = kMaxDocumentBytes);

    // The size a reader shows the picture at (the document's width and
    // height; the drawing is scaled so that its larger side fills the shown
    // one's); by default the device's size.
    void setShownSize(int width, int height);

    // The complete document; false when it did not fit or was already
    // handed over. Drawing fails afterwards.
    bool finish(std::vector<unsigned char>& svg);

private:
    bool open() override { return !finished_ && !writer_.full(); }
    void fillRect(const PageRect& r, COLORREF color) override;
    // Only the part of the line over the picture is written.
    void strokeLine(DeviceContext& dc, const PageSegment& line) override;
    // When the border's band, inside the rectangle, leaves no inside.
    bool borderFillsRectangle(DeviceContext& dc, const PageRect& r) override;
    void strokeRectangle(DeviceContext& dc, const PageRect& r) override;
    void drawPolygon(DeviceContext& dc, std::span<const DevicePoint> corners, bool fill, bool stroke) override;
    bool drawImage(const BlockPlacement& block, const RasterSurface& pixels) override;
    void drawText(DeviceContext& dc, DevicePoint origin, const char* text, int16_t count) override;

    // The pen's stroke attributes (the pen is not null). A dashed stroke
    // that starts dashStart pixels along its line takes its pattern from
    // there.
    void strokeAttributes(DeviceContext& dc, double dashStart = 0);

    int shownWidth_;
    int shownHeight_;
    SvgElementWriter writer_;
    bool finished_ = false;
};

} // namespace gdi
