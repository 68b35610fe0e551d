// GDI's drawing written into the current page of a PdfDocument, in device
// coordinates (after the DC's mapping) scaled to points, for the drivers
// whose output is a PDF: the pictures of a screen's geometry and the
// printer's pages. What a device is (its caps, its escapes, where its
// document comes from) is the driver's own.
//
// GDI's pixel rules are carried over: lines one device unit wide through
// the centres of the device pixels, the end point left out; rectangles
// filled from left to right - 1 and top to bottom - 1 with the border on the
// outermost pixels; polygons through pixel centres, filled with the DC's
// fill mode; a null pen draws no border, a null brush no fill. Path points
// lie on a grid of 1/256 of a point. Text is real text in a subset of the
// system font file embedded in the document, each glyph placed at the
// advance the metrics give, so that what is drawn agrees exactly with
// GetTextExtent. A BitBlt from a DC with pixels becomes an image.
#pragma once

#include "platform/gdi/core/driver.h"

#include <cstdint>

namespace gdi::pdf {

class PdfDocument;
struct PdfPage;

class PdfDrawingDriver : public Driver {
public:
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

protected:
    // A device of width x height units (SetPixel's bounds), each
    // pointsPerDevice points on the page.
    PdfDrawingDriver(int width, int height, double pointsPerDevice)
        : width_(width), height_(height), scale_(pointsPerDevice)
    {
    }

    // The document drawn into; nullptr, or a document without a current
    // page, draws nothing (the calls fail).
    virtual PdfDocument* document() = 0;

private:
    // The page drawn on now, or nullptr.
    PdfPage* page();
    // A length or coordinate in device units, written in points.
    void number(PdfPage& page, double value, int decimals = 3) const;
    // A point of a path, on the grid.
    double onGrid(double value) const;
    void point(PdfPage& page, double x, double y) const;
    // A rectangle's path ("re"): its size on the grid as a distance, not
    // as the difference of its corners.
    void rect(PdfPage& page, double left, double top, double width, double height) const;
    void setFillColor(PdfPage& page, COLORREF color) const;
    // Sets the pen's width, dash and colour for a stroke; false for a null
    // pen.
    bool setPen(PdfPage& page, DeviceContext& dc) const;
    void fillDeviceRect(PdfPage& page, double left, double top, double right, double bottom, COLORREF color) const;

    int width_;
    int height_;
    double scale_; // points per device unit
};

} // namespace gdi::pdf
