// The bounds driver: draws nothing and keeps the box of the calls' points,
// as the program passes them (in the default MM_TEXT mapping, device
// pixels):
// - a line: both ends, the end point too, which a drawn line leaves out;
// - a rectangle: left, top to right - 1, bottom - 1, the pixels it fills;
// - a polygon: its vertices;
// - text: its origin to origin + extent - 1, the extent measured as a
//   memory DC measures it; text of no characters adds nothing.
// Text extents are answered as a memory DC answers them (a recording DC
// would answer 0), so a drawing that measures its text gets the sizes a
// bitmap of it would. Pixels, blits and escapes leave the box alone.
#pragma once

#include "platform/gdi/bounds/bounds_dc.h"
#include "platform/gdi/core/driver.h"

namespace gdi {

class BoundsDriver final : public Driver {
public:
    const DrawnBox& box() const { return box_; }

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
    DrawnBox box_;
};

} // namespace gdi
