// Drawing bounds through GDI (a platform helper, not Windows API): a DC that
// draws nothing and keeps the box of what is drawn on it, measuring text as
// a memory DC does (bounds_driver.h). One drawing on it both sizes a
// picture and fills whatever the drawing measures.
#pragma once

#include <windows.h>

#include <climits>

namespace gdi {

// Inclusive pixel coordinates, wider than a RECT's 16 bits: text may reach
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

// The box of everything drawn on the DC so far (empty before anything);
// false for a DC that is not a bounds DC.
bool DrawnBounds(HDC hdc, DrawnBox& box);

} // namespace gdi
