// The driver of a PDF picture DC: a screen's device geometry (96 dpi,
// DT_RASDISPLAY, the system font at its screen size) whose drawing is
// written as the content of the one page of a PDF file of its own. The page
// is the shown size at 96 pixels to the inch; the drawing is scaled by the
// shown size's larger side over the device's, from the top left corner.
//
// GDI's pixel rules are those of the cairo vector driver: lines one device
// unit wide through the centres of the device pixels, the end point left
// out; rectangles filled from left to right - 1 and top to bottom - 1 with
// the border on the outermost pixels; polygons through pixel centres,
// filled with the DC's fill mode; a null pen draws no border, a null brush
// no fill. Text is real text in a subset of the system font file embedded
// in the page, each glyph placed at the advance the metrics give, so that
// what is drawn agrees exactly with GetTextExtent. A BitBlt from a DC with
// pixels becomes an image.
#pragma once

#include "platform/gdi/core/driver.h"
#include "platform/gdi/core/screen_picture_caps.h"
#include "platform/gdi/pdf/embedded_font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace gdi::pdf {

class PdfPictureDriver final : public Driver {
public:
    static constexpr int kScreenDpi = kScreenPictureDpi;

    // nullptr for a size that is not positive.
    static std::unique_ptr<PdfPictureDriver> create(int width, int height, int shownWidth, int shownHeight);

    // The complete file; false when it was already handed over or could not
    // be written. Drawing fails afterwards.
    bool finish(std::vector<unsigned char>& pdf);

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

private:
    PdfPictureDriver(int width, int height, double pageWidth, double pageHeight, double pointsPerDevice);

    // A length or coordinate in device units, written in points.
    void number(double value, int decimals = 3);
    // A point of a path, on a grid of 1/256 of a point.
    double onGrid(double value) const;
    void point(double x, double y);
    // A rectangle's path ("re"): its size on the grid as a distance, not
    // as the difference of its corners.
    void rect(double left, double top, double width, double height);
    void setFillColor(COLORREF color);
    // Sets the pen's width, dash and colour for a stroke; false for a null
    // pen.
    bool setPen(DeviceContext& dc);
    void fillDeviceRect(double left, double top, double right, double bottom, COLORREF color);

    struct Image {
        int width;
        int height;
        std::string rgb;
    };

    int width_;
    int height_;
    double pageWidth_; // points
    double pageHeight_;
    double scale_; // points per device unit
    bool finished_ = false;
    std::string content_;
    std::unique_ptr<EmbeddedFont> font_; // nullptr without the font file
    bool fontLookedUp_ = false;
    std::vector<Image> images_;
    // What the content has set, so that it is not set again.
    COLORREF fill_ = RGB(0, 0, 0);
    COLORREF stroke_ = RGB(0, 0, 0);
    double lineWidth_ = -1; // none set yet (the default is a point)
    int dash_ = PS_SOLID;
};

} // namespace gdi::pdf
