// The vector driver: every GDI call drawn onto a cairo surface in device
// coordinates (after the DC's mapping), with GDI's pixel rules carried
// over: lines one device unit wide through the centres of the device
// pixels, the end point left out; rectangles filled from left to right - 1
// and top to bottom - 1 with the border on the outermost pixels; polygons
// through pixel centres, filled with the DC's fill mode; a null pen draws no
// border, a null brush no fill. Text is real text in the system font file,
// each glyph placed at the advance the metrics give, so what is drawn
// agrees exactly with GetTextExtent.
//
// The surface is in its own units (points, pixels); `unitsPerDevice` scales
// device units to them.
#pragma once

#include "platform/gdi/core/driver.h"

#include <cairo.h>

namespace gdi {

class VectorDriver : public Driver {
public:
    struct Device {
        int width;      // HORZRES, device units
        int height;     // VERTRES
        int dpi;        // LOGPIXELSX/Y
        int technology; // TECHNOLOGY
    };

    explicit VectorDriver(Device device) : device_(device) {}
    ~VectorDriver() override;

    // Draws onto the surface from now on (nullptr: nothing is drawn).
    void setSurface(cairo_surface_t* surface, double unitsPerDevice);

    int deviceCaps(DeviceContext& dc, int index) override;
    bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) override;
    BOOL lineTo(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    BOOL polygon(DeviceContext& dc, const POINT* points, int16_t count) override;
    BOOL patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) override;
    BOOL bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                int16_t xSrc, int16_t ySrc, DWORD rop) override;
    COLORREF setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color) override;
    COLORREF getPixel(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count) override;
    DWORD textExtent(DeviceContext& dc, const char* text, int16_t count) override;
    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;

protected:
    const Device& device() const { return device_; }

private:
    void setColor(COLORREF color);
    // Strokes the current path with the DC's pen; false for a null pen.
    bool strokeWithPen(DeviceContext& dc);
    void fillDeviceRect(double left, double top, double right, double bottom, COLORREF color);

    Device device_;
    cairo_t* cr_ = nullptr;
};

} // namespace gdi
