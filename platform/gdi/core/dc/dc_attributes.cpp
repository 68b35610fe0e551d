// Windows API: DC attributes.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::I16;
using gdi::OnDC;

int SetBkMode(HDC hDC, int nBkMode)
{
    // The mode is cut to 16 bits before it is checked, so 65537 arrives as 1, TRANSPARENT. 0 means
    // an unknown DC or a refused mode.
    return OnDC(hDC, 0, [&](gdi::DeviceContext& dc) { return dc.setBkMode(I16(nBkMode)); });
}

int GetBkMode(HDC hDC)
{
    return OnDC(hDC, 0, [](gdi::DeviceContext& dc) { return dc.state().bkMode; });
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor)
{
    // OnDC takes its return type from the failure value, hence the cast. 0 would not do as the
    // error result, since it is black.
    return OnDC(hDC, COLORREF(CLR_INVALID), [&](gdi::DeviceContext& dc) { return dc.setBkColor(crColor); });
}

COLORREF GetBkColor(HDC hDC)
{
    // The stored colour has its top byte cleared, so it cannot be mistaken for CLR_INVALID.
    return OnDC(hDC, COLORREF(CLR_INVALID), [](gdi::DeviceContext& dc) { return dc.state().bkColor; });
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor)
{
    return OnDC(hDC, COLORREF(CLR_INVALID), [&](gdi::DeviceContext& dc) { return dc.setTextColor(crColor); });
}

COLORREF GetTextColor(HDC hDC)
{
    return OnDC(hDC, COLORREF(CLR_INVALID), [](gdi::DeviceContext& dc) { return dc.state().textColor; });
}

int SetPolyFillMode(HDC hDC, int nPolyFillMode)
{
    return OnDC(hDC, 0, [&](gdi::DeviceContext& dc) { return dc.setPolyFillMode(I16(nPolyFillMode)); });
}

int GetPolyFillMode(HDC hDC)
{
    return OnDC(hDC, 0, [](gdi::DeviceContext& dc) { return dc.state().polyFillMode; });
}
