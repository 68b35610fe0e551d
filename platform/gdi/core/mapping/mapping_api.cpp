// Windows API: mapping modes, origins and extents.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::I16;
using gdi::OnDC;

namespace {

// Passes each mapping call to the DC behind the handle, with 0 or FALSE given to OnDC as the
// fallback answer. Setters narrow their arguments to 16 bits and go through DeviceContext, which
// also tells the driver; getters read the Mapping directly and leave the driver out. The getters
// for origins and extents pack the pair into one DWORD, x in the low word and y in the high word.
DWORD Pack(POINT p)
{
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

} // namespace

int SetMapMode(HDC hDC, int nMapMode)
{
    return OnDC(hDC, 0, [&](gdi::DeviceContext& dc) { return dc.setMapMode(I16(nMapMode)); });
}

int GetMapMode(HDC hDC)
{
    return OnDC(hDC, 0, [](gdi::DeviceContext& dc) { return dc.mapping().mode(); });
}

DWORD SetWindowOrg(HDC hDC, int X, int Y)
{
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.setWindowOrg(I16(X), I16(Y)); });
}

DWORD GetWindowOrg(HDC hDC)
{
    return OnDC(hDC, DWORD(0), [](gdi::DeviceContext& dc) { return Pack(dc.mapping().windowOrg()); });
}

DWORD SetWindowExt(HDC hDC, int X, int Y)
{
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.setWindowExt(I16(X), I16(Y)); });
}

DWORD GetWindowExt(HDC hDC)
{
    return OnDC(hDC, DWORD(0), [](gdi::DeviceContext& dc) { return Pack(dc.mapping().windowExt()); });
}

DWORD SetViewportOrg(HDC hDC, int X, int Y)
{
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.setViewportOrg(I16(X), I16(Y)); });
}

DWORD GetViewportOrg(HDC hDC)
{
    return OnDC(hDC, DWORD(0), [](gdi::DeviceContext& dc) { return Pack(dc.mapping().viewportOrg()); });
}

DWORD SetViewportExt(HDC hDC, int X, int Y)
{
    return OnDC(hDC, DWORD(0), [&](gdi::DeviceContext& dc) { return dc.setViewportExt(I16(X), I16(Y)); });
}

DWORD GetViewportExt(HDC hDC)
{
    // This is the extent in effect, not the one set: in MM_ISOTROPIC a window of 100 by 100 and a
    // viewport set to 200 by 100 answer 100 by 100.
    return OnDC(hDC, DWORD(0), [](gdi::DeviceContext& dc) { return Pack(dc.mapping().viewportExt()); });
}

BOOL LPtoDP(HDC hDC, LPPOINT lpPoints, int nCount)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) { return dc.lpToDp(lpPoints, I16(nCount)); });
}

BOOL DPtoLP(HDC hDC, LPPOINT lpPoints, int nCount)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) { return dc.dpToLp(lpPoints, I16(nCount)); });
}
