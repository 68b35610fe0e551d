// The driver interface behind every device context.
//
// The DC core (DeviceContext) keeps the state of a DC and forwards each call
// the program makes on it to its driver, with the arguments as the program
// passed them: logical coordinates, 16-bit values. The driver reads the
// state (pen, brush, font, colours, current position, mapping) from the
// DeviceContext it is handed; the mapping converts to device coordinates.
//
// Order of events:
// - Attribute and mapping setters, MoveTo, SaveDC/RestoreDC: the core
//   updates its state first, then tells the driver (`on...` hooks; the
//   defaults do nothing). The hooks hear every call, also those the core
//   refused (a zero extent, an extent in MM_TEXT), with the raw arguments,
//   so a recording driver can write the call verbatim.
// - SelectObject: the driver is asked first (selectObject) and may refuse;
//   the core then updates the selection. The state still shows the previous
//   object during the call.
// - Drawing: the driver draws; for LineTo the core moves the current
//   position to the end point after the driver returns.
// - DeleteObject of a created object that no DC holds: every DC's driver
//   hears of it (objectDeleted) before the object goes away.
// - Text extents: the driver answers; drawing drivers return
//   dc.measureText(...), a recording driver returns 0.
//
// A driver is made by its DC creation function and handed to
// CreateDriverDC (dc_table.h); DeleteDC destroys it.
//
// The core's folders: dc/ (this interface, DeviceContext and its state, the
// DC table, the calls dispatched through a DC), objects/ (pens, brushes,
// fonts, bitmaps, palettes, their table and the stock objects), mapping/
// (logical to device coordinates) and drawing_bounds/ (the bounds a DC
// accumulates, the core's own). A driver includes dc/, objects/ and
// mapping/, the fonts (gdi/text) and GDI's face; the core includes no
// driver.
#pragma once

#include <windows.h>

namespace gdi {

class DeviceContext;
class GdiObject;
class RasterSurface;

class Driver {
public:
    virtual ~Driver() = default;

    // GetDeviceCaps.
    virtual int deviceCaps(DeviceContext& dc, int index) = 0;

    // SelectObject of a pen, brush, font, bitmap or palette: false refuses
    // it (SelectObject then answers 0 and nothing changes).
    virtual bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) = 0;

    virtual BOOL lineTo(DeviceContext& dc, int16_t x, int16_t y) = 0;
    virtual BOOL rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom) = 0;
    virtual BOOL polygon(DeviceContext& dc, const POINT* points, int16_t count) = 0;
    virtual BOOL patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) = 0;
    // BitBlt with this DC as destination; the source may be any DC.
    virtual BOOL bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                        int16_t xSrc, int16_t ySrc, DWORD rop) = 0;
    virtual COLORREF setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color) = 0;
    virtual COLORREF getPixel(DeviceContext& dc, int16_t x, int16_t y) = 0;
    virtual BOOL textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count) = 0;
    virtual DWORD textExtent(DeviceContext& dc, const char* text, int16_t count) = 0;
    virtual int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) = 0;

    // The pixels of a DC that has them (raster DCs), for BitBlt sources.
    virtual RasterSurface* pixels(DeviceContext&) { return nullptr; }

    // The cell height in device units of a device font (a stock font, or a
    // font asking for the default height) of the given nominal height in
    // screen pixels: a printer scales it to its resolution.
    virtual int deviceFontHeight(int nominalHeight) { return nominalHeight; }

    // Notifications, after the core has applied the call.
    virtual void onSetBkMode(DeviceContext&, int16_t) {}
    virtual void onSetBkColor(DeviceContext&, COLORREF) {}
    virtual void onSetTextColor(DeviceContext&, COLORREF) {}
    virtual void onSetPolyFillMode(DeviceContext&, int16_t) {}
    virtual void onSetMapMode(DeviceContext&, int16_t) {}
    virtual void onSetWindowOrg(DeviceContext&, int16_t, int16_t) {}
    virtual void onSetWindowExt(DeviceContext&, int16_t, int16_t) {}
    virtual void onSetViewportOrg(DeviceContext&, int16_t, int16_t) {}
    virtual void onSetViewportExt(DeviceContext&, int16_t, int16_t) {}
    virtual void onMoveTo(DeviceContext&, int16_t, int16_t) {}
    virtual void onSaveDC(DeviceContext&) {}
    virtual void onRestoreDC(DeviceContext&, int16_t) {}

    // A created object is being deleted (it is selected in no DC).
    virtual void objectDeleted(DeviceContext&, HGDIOBJ) {}
};

} // namespace gdi
