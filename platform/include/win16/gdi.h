/* GDI: device contexts, drawing objects, mapping, metafiles, printers. */
#ifndef PLOTVUE_WIN16_GDI_H
#define PLOTVUE_WIN16_GDI_H

#include <win16/types.h>

#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))

/* Background modes */
#define TRANSPARENT 1
#define OPAQUE 2

/* Mapping modes */
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

/* Stock objects */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16

/* Pen and brush styles */
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

/* The COLORREF that GetPixel and SetPixel answer on failure */
#define CLR_INVALID 0xFFFFFFFFL

/* Polygon fill modes */
#define ALTERNATE 1
#define WINDING 2

/* Raster operations */
#define SRCCOPY 0x00CC0020L
#define PATCOPY 0x00F00021L
#define BLACKNESS 0x00000042L
#define WHITENESS 0x00FF0062L
#define DSTINVERT 0x00550009L
#define PATINVERT 0x005A0049L

/* Printer escapes */
#define NEWFRAME 1
#define ABORTDOC 2
#define NEXTBAND 3
#define STARTDOC 10
#define ENDDOC 11
#define GETPHYSPAGESIZE 12
#define GETPRINTINGOFFSET 13
#define SETABORTPROC 9
#define QUERYESCSUPPORT 8
/* What a printer escape answers on failure */
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)

/* SetBoundsRect and GetBoundsRect: DCB_SET is a rectangle that is not
   empty (DCB_RESET alone, an empty one). */
#define DCB_RESET 0x0001
#define DCB_ACCUMULATE 0x0002
#define DCB_DIRTY DCB_ACCUMULATE
#define DCB_SET (DCB_RESET | DCB_ACCUMULATE)
#define DCB_ENABLE 0x0004
#define DCB_DISABLE 0x0008

/* GetDeviceCaps indexes */
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define TECHNOLOGY 2
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_METAFILE 5

/* Font weights and character sets */
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define ANSI_CHARSET 0
#define OEM_CHARSET 255
#define LF_FACESIZE 32

typedef struct tagLOGPEN {
    WORD lopnStyle;
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    WORD lbStyle;
    COLORREF lbColor;
    int16_t lbHatch;
} LOGBRUSH, *LPLOGBRUSH;

typedef struct tagLOGFONT {
    int16_t lfHeight;
    int16_t lfWidth;
    int16_t lfEscapement;
    int16_t lfOrientation;
    int16_t lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
} LOGFONT, *LPLOGFONT;

typedef struct tagBITMAP {
    int16_t bmType;
    int16_t bmWidth;
    int16_t bmHeight;
    int16_t bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    LPSTR bmBits;
} BITMAP, *LPBITMAP;

/* The clipboard's metafile picture header: four 16-bit fields, 8 bytes. */
typedef struct tagMETAFILEPICT {
    int16_t mm;
    int16_t xExt;
    int16_t yExt;
    HANDLE hMF;
} METAFILEPICT, *LPMETAFILEPICT;

/* Device contexts */
HDC CreateDC(LPCSTR lpDriverName, LPCSTR lpDeviceName, LPCSTR lpOutput, LPCSTR lpInitData);
HDC CreateCompatibleDC(HDC hDC);
BOOL DeleteDC(HDC hDC);
int GetDeviceCaps(HDC hDC, int nIndex);
int SaveDC(HDC hDC);
BOOL RestoreDC(HDC hDC, int nSavedDC);

/* Objects */
HGDIOBJ GetStockObject(int nIndex);
HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject);
BOOL DeleteObject(HGDIOBJ hObject);
int GetObject(HGDIOBJ hObject, int nCount, LPVOID lpObject);
HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
HPEN CreatePenIndirect(LOGPEN FAR *lpLogPen);
HBRUSH CreateSolidBrush(COLORREF crColor);
HBRUSH CreateBrushIndirect(LOGBRUSH FAR *lpLogBrush);
HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE cItalic, BYTE cUnderline,
                 BYTE cStrikeOut, BYTE nCharSet, BYTE cOutputPrecision, BYTE cClipPrecision, BYTE cQuality,
                 BYTE nPitchAndFamily, LPCSTR lpFacename);
HFONT CreateFontIndirect(LOGFONT FAR *lpLogFont);
HBITMAP CreateCompatibleBitmap(HDC hDC, int nWidth, int nHeight);
HBITMAP CreateBitmap(int nWidth, int nHeight, BYTE nPlanes, BYTE nBitCount, LPCSTR lpBits);
LONG GetBitmapBits(HBITMAP hBitmap, LONG dwCount, LPSTR lpBits);

/* Attributes */
int SetBkMode(HDC hDC, int nBkMode);
int GetBkMode(HDC hDC);
COLORREF SetBkColor(HDC hDC, COLORREF crColor);
COLORREF GetBkColor(HDC hDC);
COLORREF SetTextColor(HDC hDC, COLORREF crColor);
COLORREF GetTextColor(HDC hDC);
int SetPolyFillMode(HDC hDC, int nPolyFillMode);
int GetPolyFillMode(HDC hDC);

/* Mapping: the Set functions return the old value, x in the low word. */
int SetMapMode(HDC hDC, int nMapMode);
int GetMapMode(HDC hDC);
DWORD SetWindowOrg(HDC hDC, int X, int Y);
DWORD GetWindowOrg(HDC hDC);
DWORD SetWindowExt(HDC hDC, int X, int Y);
DWORD GetWindowExt(HDC hDC);
DWORD SetViewportOrg(HDC hDC, int X, int Y);
DWORD GetViewportOrg(HDC hDC);
DWORD SetViewportExt(HDC hDC, int X, int Y);
DWORD GetViewportExt(HDC hDC);
BOOL LPtoDP(HDC hDC, LPPOINT lpPoints, int nCount);
BOOL DPtoLP(HDC hDC, LPPOINT lpPoints, int nCount);

/* Drawing */
DWORD MoveTo(HDC hDC, int X, int Y);
DWORD GetCurrentPosition(HDC hDC);
BOOL LineTo(HDC hDC, int X, int Y);
BOOL Rectangle(HDC hDC, int X1, int Y1, int X2, int Y2);
BOOL Polygon(HDC hDC, LPPOINT lpPoints, int nCount);
BOOL PatBlt(HDC hDC, int X, int Y, int nWidth, int nHeight, DWORD dwRop);
BOOL BitBlt(HDC hDestDC, int X, int Y, int nWidth, int nHeight, HDC hSrcDC, int XSrc, int YSrc, DWORD dwRop);
COLORREF SetPixel(HDC hDC, int X, int Y, COLORREF crColor);
COLORREF GetPixel(HDC hDC, int X, int Y);

/* The drawing's bounding rectangle, kept while enabled (off for a new DC):
   SetBoundsRect returns the state before, GetBoundsRect the state now;
   0 for a handle that is not a DC. */
UINT SetBoundsRect(HDC hDC, const RECT FAR *lprcBounds, UINT flags);
UINT GetBoundsRect(HDC hDC, RECT FAR *lprcBounds, UINT flags);

/* Text: the extent is the width in the low word, the height in the high
   word, in logical units; a metafile context answers 0. */
BOOL TextOut(HDC hDC, int X, int Y, LPCSTR lpString, int nCount);
DWORD GetTextExtent(HDC hDC, LPCSTR lpString, int nCount);

/* Metafiles */
HDC CreateMetaFile(LPCSTR lpFilename);
HMETAFILE CloseMetaFile(HDC hDC);
BOOL PlayMetaFile(HDC hDC, HMETAFILE hMF);
HMETAFILE CopyMetaFile(HMETAFILE hSrcMetaFile, LPCSTR lpFilename);
BOOL DeleteMetaFile(HMETAFILE hMF);
HANDLE GetMetaFileBits(HMETAFILE hMF);
HMETAFILE SetMetaFileBits(HANDLE hMem);
HMETAFILE GetMetaFile(LPCSTR lpFilename);

/* Printer escapes */
int Escape(HDC hDC, int nEscape, int nCount, LPCSTR lpInData, LPVOID lpOutData);

#endif
