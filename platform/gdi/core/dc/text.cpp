// Windows API: text.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::I16;
using gdi::OnDC;

BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) {
        BOOL drawn = dc.driver().textOut(dc, I16(X), I16(Y), lpString, I16(nCount));
        // Text of no characters covers nothing; the extent is a memory DC's
        // on every DC, a recording one too.
        if (drawn && I16(nCount) > 0 && lpString != nullptr && dc.bounds().enabled())
            dc.bounds().addText(dc.mapping(), I16(X), I16(Y), dc.measureText(lpString, I16(nCount)));
        return drawn;
    });
}

DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount)
{
    return OnDC(hDC, DWORD(0),
                [&](gdi::DeviceContext& dc) { return dc.driver().textExtent(dc, lpString, I16(nCount)); });
}
