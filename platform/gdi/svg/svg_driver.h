// The SVG driver: every GDI call written as SVG elements, in drawing order,
// in device coordinates (after the DC's mapping), with GDI's pixel rules:
// lines one device unit wide through the centres of the device pixels,
// the end point left out; rectangles filled from left to right - 1 and top
// to bottom - 1 with the border on the outermost pixels; polygons through
// pixel centres with the DC's fill mode (without a border, on the corners
// themselves); a null pen draws no border, a null brush no fill. Edges are
// smoothed, as renderers draw by default: what lies along the pixel grid
// covers whole pixels at 1:1, sloped edges are shaded, and a picture shown
// smaller keeps its thin lines as fainter ones. Lines are written as far as
// they cross the picture.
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

#include "platform/gdi/core/driver.h"
#include "platform/gdi/svg/svg_element_writer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gdi {

class SvgDriver final : public Driver {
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

    int deviceCaps(DeviceContext& dc, int index) override;
    bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) override;
    BOOL lineTo(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    BOOL polygon(DeviceContext& dc, const POINT* points, int16_t count) override;
    BOOL patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) override;
    BOOL bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                int16_t xSrc, int16_t ySrc, DWORD rop) override;
    COLORREF setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color) override;
    COLORREF getPixel(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count) override;
    DWORD textExtent(DeviceContext& dc, const char* text, int16_t count) override;
    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;

private:
    bool open() const { return !finished_ && !writer_.full(); }
    // A filled rectangle, right and bottom exclusive; nothing when empty.
    void fillRect(int64_t left, int64_t top, int64_t right, int64_t bottom, COLORREF color);
    // The pen's stroke attributes; false for a null pen. A dashed stroke
    // that starts dashStart pixels along its line takes its pattern from
    // there.
    bool strokeAttributes(DeviceContext& dc, double dashStart = 0);
    int64_t penWidth(DeviceContext& dc) const;

    int width_;
    int height_;
    int shownWidth_;
    int shownHeight_;
    SvgElementWriter writer_;
    bool finished_ = false;
};

} // namespace gdi
