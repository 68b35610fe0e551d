// Windows API: text.
#include "platform/gdi/core/dc_call.h"

using gdi::I16;
using gdi::OnDC;

// The DC's driver does the drawing and its answer is returned; coordinates and count pass through
// I16 first, as the count does in GetTextExtent.
BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        return dc.driver().textOut(dc, I16(X), I16(Y), lpString, I16(nCount));
    });
}

DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount)
{
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.driver().textExtent(dc, lpString, I16(nCount)); });
}
