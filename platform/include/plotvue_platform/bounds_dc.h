// The box of a drawing, beside the Windows API: a DC that draws nothing
// and whose bounds accumulation (SetBoundsRect, GetBoundsRect) is on from
// the start, and the accumulated bounds of any DC in full.
//
// A bounds DC answers GetDeviceCaps as a screen (a raster display at 96
// pixels to the inch), measures text as a memory DC does, and refuses a
// bitmap. One drawing on it both sizes a picture and leaves whatever the
// drawing measured. Released with DeleteDC.
//
// What each call adds to the bounds of a DC, in device pixels:
// - LineTo: both ends, the end point too, which a drawn line leaves out;
// - Rectangle: left, top to right - 1, bottom - 1 as passed;
// - Polygon: its vertices;
// - TextOut: its origin to origin + extent - 1; no characters, nothing;
// - PatBlt, BitBlt: the block's pixels; SetPixel: the pixel.
#pragma once

#include <windows.h>

#include <climits>

namespace gdi {

// Inclusive device pixels, wider than a RECT's 16 bits: text may reach
// past 32767.
struct DrawnBox {
    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;

    bool empty() const { return left > right; }
    void add(int x, int y);
};

HDC CreateBoundsDC();

// The bounds accumulated on the DC so far, as GetBoundsRect has them but
// not cut to 16 bits (empty before anything was accumulated); false for a
// handle that is not a DC.
bool DrawnBounds(HDC hdc, DrawnBox& box);

} // namespace gdi
