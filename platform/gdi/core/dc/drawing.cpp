// Windows API: lines, shapes, pixels and block transfers.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::I16;
using gdi::OnDC;

DWORD MoveTo(HDC hDC, int X, int Y)
{
    // Coordinates are cut to 16 bits, so 70000 becomes 4464. Nothing is drawn, so the bounds are
    // left alone.
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.moveTo(I16(X), I16(Y)); });
}

DWORD GetCurrentPosition(HDC hDC)
{
    return OnDC(hDC, DWORD(0), [](gdi::DeviceContext& dc) {
        return static_cast<DWORD>(MAKELONG(dc.state().position.x, dc.state().position.y));
    });
}

// Each drawing call that succeeds adds what it covered to the DC's bounds
// (drawing_bounds.h) when accumulation is on.

BOOL LineTo(HDC hDC, int X, int Y)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        // Copied before the call, because lineTo moves the position to the end point and the
        // bounds need both ends.
        POINT from = dc.state().position;
        BOOL drawn = dc.lineTo(I16(X), I16(Y));
        if (drawn)
            dc.bounds().addLine(dc.mapping(), from, POINT{I16(X), I16(Y)});
        return drawn;
    });
}

BOOL Rectangle(HDC hDC, int X1, int Y1, int X2, int Y2)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        // Goes straight to the driver, as a rectangle does not change the DC's position or other
        // state.
        BOOL drawn = dc.driver().rectangle(dc, I16(X1), I16(Y1), I16(X2), I16(Y2));
        if (drawn)
            dc.bounds().addRectangle(dc.mapping(), I16(X1), I16(Y1), I16(X2), I16(Y2));
        return drawn;
    });
}

BOOL Polygon(HDC hDC, LPPOINT lpPoints, int nCount)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        BOOL drawn = dc.polygon(lpPoints, I16(nCount));
        // polygon fails for a null pointer or fewer than two points, so addPoints is reached with
        // neither. Both calls cut the count the same way, so the box covers the points that were
        // drawn.
        if (drawn)
            dc.bounds().addPoints(dc.mapping(), lpPoints, I16(nCount));
        return drawn;
    });
}

BOOL PatBlt(HDC hDC, int X, int Y, int nWidth, int nHeight, DWORD dwRop)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        BOOL drawn = dc.driver().patBlt(dc, I16(X), I16(Y), I16(nWidth), I16(nHeight), dwRop);
        if (drawn)
            dc.bounds().addBlock(dc.mapping(), I16(X), I16(Y), I16(nWidth), I16(nHeight));
        return drawn;
    });
}

BOOL BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int XSrc, int YSrc, DWORD dwRop)
{
    return OnDC(hDestDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        gdi::DeviceContext* source = gdi::FindDC(hSrcDC);
        // A source handle that FindDC does not know, 0 included, turns the call into a patBlt with
        // the same raster operation, which suits operations such as PATCOPY that read no source.
        BOOL drawn = source ? dc.driver().bitBlt(dc, I16(X), I16(Y), I16(nWidth), I16(nHeight), *source, I16(XSrc),
                                                 I16(YSrc), dwRop)
                            : dc.driver().patBlt(dc, I16(X), I16(Y), I16(nWidth), I16(nHeight), dwRop);
        // The destination block alone is added; reading from the source DC does not touch that
        // DC's bounds.
        if (drawn)
            dc.bounds().addBlock(dc.mapping(), I16(X), I16(Y), I16(nWidth), I16(nHeight));
        return drawn;
    });
}

COLORREF SetPixel(HDC hDC, int X, int Y, COLORREF crColor)
{
    return OnDC(hDC, COLORREF(CLR_INVALID), [&](gdi::DeviceContext& dc) {
        COLORREF set = dc.driver().setPixel(dc, I16(X), I16(Y), crColor);
        // CLR_INVALID from the driver means that no pixel was set; a pixel that was set is added
        // as a list of one point.
        if (set != CLR_INVALID) {
            POINT pixel{I16(X), I16(Y)};
            dc.bounds().addPoints(dc.mapping(), &pixel, 1);
        }
        return set;
    });
}

COLORREF GetPixel(HDC hDC, int X, int Y)
{
    // CLR_INVALID stands both for an unknown DC and for a driver with no pixels to read, such as
    // the bounds driver.
    return OnDC(hDC, COLORREF(CLR_INVALID),
                [&](gdi::DeviceContext& dc) { return dc.driver().getPixel(dc, I16(X), I16(Y)); });
}
