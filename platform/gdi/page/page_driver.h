// The base of the drivers that write a page: the PDF pictures, the
// printer's pages (both in pdf/) and the SVG pictures (svg/). A page is
// written, never read back.
//
// The base owns everything that every page answers alike, so that a format
// writes only its own syntax:
// - GetDeviceCaps from the PageDevice (page_caps.h: a screen picture or a
//   printer's page); SelectObject refuses bitmaps (only memory DCs hold
//   them); GetPixel fails and a page is no BitBlt source (it has no
//   pixels); text extents are a memory DC's (dc.measureText); no escapes
//   (a printer adds its own).
// - The checks of every drawing call, in this order: a page that takes no
//   drawing now (finished, full, or without a current page) fails the
//   call; arguments the raster driver refuses fail alike (no text, a
//   negative count, a polygon of fewer than two points); a call that
//   draws nothing (a null pen and brush, an empty rectangle, a line to its
//   own start, no characters) succeeds without writing.
// - The placement in device pixels, after the DC's mapping: rectangles put
//   in order (page_rect.h), a block copy's part and place, PatBlt's plain
//   fills (pat_blt_fill.h), SetPixel's bounds, the opaque box behind text;
//   and the stroke rules of page_strokes.h: lines through pixel centres
//   with their end point left out, a border one pixel thin filled as the
//   whole rectangle.
//
// A format implements the primitives below. Each is called only while the
// page takes drawing (open()), with what it draws already placed, and
// writes its numbers with page_number.h. A drawing call succeeds when the
// page still takes drawing after it: a bounded document that filled up
// fails the call that filled it.
#pragma once

#include "platform/gdi/core/dc/driver.h"
#include "platform/gdi/core/mapping/mapping.h"
#include "platform/gdi/page/page_caps.h"
#include "platform/gdi/page/page_rect.h"
#include "platform/gdi/page/page_strokes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

class PageDriver : public Driver {
public:
    int deviceCaps(DeviceContext& dc, int index) override;
    bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) override;
    BOOL lineTo(DeviceContext& dc, int16_t x, int16_t y) final;
    BOOL rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom) final;
    BOOL polygon(DeviceContext& dc, const POINT* points, int16_t count) final;
    BOOL patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) final;
    BOOL bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                int16_t xSrc, int16_t ySrc, DWORD rop) final;
    COLORREF setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color) final;
    COLORREF getPixel(DeviceContext& dc, int16_t x, int16_t y) final;
    BOOL textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count) final;
    DWORD textExtent(DeviceContext& dc, const char* text, int16_t count) final;
    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;

protected:
    explicit PageDriver(const PageDevice& device) : device_(device) {}

    const PageDevice& device() const { return device_; }

    // Whether the page takes drawing now.
    virtual bool open() = 0;

    // A rectangle (not empty) filled with the colour.
    virtual void fillRect(const PageRect& r, COLORREF color) = 0;
    // A line of the DC's pen (not null), already through the pixel centres.
    virtual void strokeLine(DeviceContext& dc, const PageSegment& line) = 0;
    // Whether the border of the DC's pen (not null) covers the whole
    // rectangle, which is then filled with the pen's colour: by default when
    // it is one pixel thin (BorderIsWholeRectangle).
    virtual bool borderFillsRectangle(DeviceContext& dc, const PageRect& r);
    // The border of the DC's pen (not null) around the rectangle, when it
    // does not fill it.
    virtual void strokeRectangle(DeviceContext& dc, const PageRect& r) = 0;
    // A polygon on the corners, in device pixels: filled with the DC's brush
    // and fill mode when `fill`, bordered by its pen when `stroke` (one of
    // them at least).
    virtual void drawPolygon(DeviceContext& dc, std::span<const DevicePoint> corners, bool fill, bool stroke) = 0;
    // The block's part of the pixels (not empty) at its place; false when
    // it could not be written.
    virtual bool drawImage(const BlockPlacement& block, const RasterSurface& pixels) = 0;
    // The characters (at least one) in the DC's font and text colour, their
    // cell's top left corner at the origin, the opaque box behind them
    // already drawn.
    virtual void drawText(DeviceContext& dc, DevicePoint origin, const char* text, int16_t count) = 0;

private:
    // fillRect, for a rectangle that may be empty.
    void fill(const PageRect& r, COLORREF color);

    PageDevice device_;
    std::vector<DevicePoint> corners_; // reused by polygon()
};

} // namespace gdi
