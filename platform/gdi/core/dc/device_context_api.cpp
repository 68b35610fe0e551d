// Windows API: device contexts.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::I16;
using gdi::OnDC;

BOOL DeleteDC(HDC hDC)
{
    // The DC's driver is destroyed with it; an unknown handle gives FALSE.
    return gdi::DestroyDC(hDC) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hDC, int nIndex)
{
    // The driver answers, so the same index can give different values on different DCs.
    return OnDC(hDC, 0, [&](gdi::DeviceContext& dc) { return dc.driver().deviceCaps(dc, nIndex); });
}

int SaveDC(HDC hDC)
{
    return OnDC(hDC, 0, [](gdi::DeviceContext& dc) { return dc.saveDC(); });
}

BOOL RestoreDC(HDC hDC, int nSavedDC)
{
    return OnDC(hDC, BOOL(FALSE), [&](gdi::DeviceContext& dc) { return dc.restoreDC(I16(nSavedDC)); });
}

int Escape(HDC hDC, int nEscape, int nCount, LPCSTR lpInData, LPVOID lpOutData)
{
    return OnDC(hDC, 0, [&](gdi::DeviceContext& dc) {
        // The pointers pass through untouched; what they must point to depends on the escape and
        // the driver.
        return dc.driver().escape(dc, I16(nEscape), I16(nCount), lpInData, lpOutData);
    });
}
