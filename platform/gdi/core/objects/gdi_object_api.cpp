// Windows API: drawing objects.
#include "platform/gdi/core/dc/dc_call.h"
#include "platform/gdi/core/objects/object_factory.h"
#include "platform/gdi/core/objects/object_table.h"
#include "platform/gdi/core/objects/stock_objects.h"

#include <cstring>

using gdi::I16;
using gdi::OnDC;

// Turns the handle-based object calls into calls on the object table, the stock objects and the
// factory. The create functions hand a LOGPEN, LOGBRUSH or LOGFONT to the Make functions, which
// check and normalise the values. Selecting is the one call here that needs a DC. The indirect
// forms answer 0 for a null pointer.
HGDIOBJ GetStockObject(int nIndex)
{
    return gdi::StockObject(nIndex);
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject)
{
    return OnDC(hDC, HGDIOBJ(0), [&](gdi::DeviceContext& dc) { return dc.selectObject(hObject); });
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    return gdi::DestroyObject(hObject) ? TRUE : FALSE;
}

int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject)
{
    return gdi::DescribeObject(hObject, nCount, lpObject);
}

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // The cast turns a negative style into a large one, -1 into 65535, which MakePen refuses.
    return gdi::MakePen(LOGPEN{static_cast<WORD>(nPenStyle), {I16(nWidth), 0}, crColor});
}

HPEN CreatePenIndirect(LOGPEN FAR* lpLogPen)
{
    return lpLogPen ? gdi::MakePen(*lpLogPen) : 0;
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    return gdi::MakeBrush(LOGBRUSH{BS_SOLID, crColor, 0});
}

HBRUSH CreateBrushIndirect(LOGBRUSH FAR* lpLogBrush)
{
    return lpLogBrush ? gdi::MakeBrush(*lpLogBrush) : 0;
}

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE cItalic, BYTE cUnderline,
                 BYTE cStrikeOut, BYTE nCharSet, BYTE cOutputPrecision, BYTE cClipPrecision, BYTE cQuality,
                 BYTE nPitchAndFamily, LPCSTR lpFacename)
{
    LOGFONT lf{I16(nHeight),    I16(nWidth), I16(nEscapement), I16(nOrientation), I16(nWeight),   cItalic,
               cUnderline,      cStrikeOut,  nCharSet,         cOutputPrecision,  cClipPrecision, cQuality,
               nPitchAndFamily, {}};
    // The face name in lf starts all zero, so copying at most LF_FACESIZE - 1 characters leaves it
    // terminated.
    if (lpFacename)
        std::strncpy(lf.lfFaceName, lpFacename, LF_FACESIZE - 1);
    return gdi::MakeFont(lf);
}

HFONT CreateFontIndirect(LOGFONT FAR* lpLogFont)
{
    return lpLogFont ? gdi::MakeFont(*lpLogFont) : 0;
}
