// GDI's drawing written into the current page of a PdfDocument as PDF
// content, for the drivers whose output is a PDF: the pictures of a
// screen's geometry and the printer's pages. What every page does alike
// (the checks, the placement, the stroke rules) is PageDriver's; what a
// device is (its caps, its escapes, where its document comes from) is the
// driver's own.
//
// Device coordinates are scaled to points. A border runs through the
// outermost pixels inside the rectangle, the pen centred on them; polygons
// run through the pixel centres, filled with the DC's fill mode. Path
// points lie on a grid of 1/256 of a point. Text is real text in a subset
// of the system font file embedded in the document, each glyph placed at
// the advance the metrics give, so that what is drawn agrees exactly with
// GetTextExtent. A BitBlt from a DC with pixels becomes an image.
#pragma once

#include "platform/gdi/page/page_driver.h"

#include <string>

namespace gdi::pdf {

class PdfDocument;
struct PdfPage;

class PdfDrawingDriver : public PageDriver {
protected:
    // A device whose every unit is pointsPerDevice points on the page.
    PdfDrawingDriver(const PageDevice& device, double pointsPerDevice) : PageDriver(device), scale_(pointsPerDevice) {}

    // The document drawn into; nullptr, or a document without a current
    // page, takes no drawing (the calls fail).
    virtual PdfDocument* document() = 0;

private:
    bool open() override { return page() != nullptr; }
    void fillRect(const PageRect& r, COLORREF color) override;
    void strokeLine(DeviceContext& dc, const PageSegment& line) override;
    void strokeRectangle(DeviceContext& dc, const PageRect& r) override;
    void drawPolygon(DeviceContext& dc, std::span<const DevicePoint> corners, bool fill, bool stroke) override;
    bool drawImage(const BlockPlacement& block, const RasterSurface& pixels) override;
    void drawText(DeviceContext& dc, DevicePoint origin, const char* text, int16_t count) override;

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
    // Sets the pen's width, dash and colour for a stroke (the pen is not
    // null).
    void setPen(PdfPage& page, DeviceContext& dc) const;

    double scale_; // points per device unit
};

} // namespace gdi::pdf
