// Windows API: the bounding rectangle a DC accumulates of its drawing.
#include "platform/gdi/core/dc/dc_call.h"

using gdi::OnDC;

UINT SetBoundsRect(HDC hDC, const RECT FAR* lprcBounds, UINT flags)
{
    return OnDC(hDC, UINT(0), [&](gdi::DeviceContext& dc) { return dc.bounds().set(dc.mapping(), lprcBounds, flags); });
}

UINT GetBoundsRect(HDC hDC, RECT FAR* lprcBounds, UINT flags)
{
    return OnDC(hDC, UINT(0), [&](gdi::DeviceContext& dc) { return dc.bounds().get(dc.mapping(), lprcBounds, flags); });
}
