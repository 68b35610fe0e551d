/*
 * Turns a device size and a shown size in pixels into a page in points and one scale for both
 * axes.
 */
#include "platform/gdi/pdf/pdf_picture_driver.h"

#include <algorithm>

namespace gdi::pdf {

namespace {

constexpr double kPointsPerPixel = 72.0 / PdfPictureDriver::kScreenDpi;

} // namespace

std::unique_ptr<PdfPictureDriver> PdfPictureDriver::create(int width, int height, int shownWidth, int shownHeight)
{
    if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0)
        return nullptr;
    // The cast keeps the division from truncating: 800x600 shown at 400x300 gives 0.5, so a device
    // unit becomes 0.375 points.
    double scale = static_cast<double>(std::max(shownWidth, shownHeight)) / std::max(width, height);
    return std::unique_ptr<PdfPictureDriver>(new PdfPictureDriver(
        width, height, shownWidth * kPointsPerPixel, shownHeight * kPointsPerPixel, kPointsPerPixel * scale));
}

PdfPictureDriver::PdfPictureDriver(int width, int height, double pageWidth, double pageHeight, double pointsPerDevice)
    : PdfDrawingDriver(ScreenPictureDevice(width, height), pointsPerDevice)
{
    // Without a current page the drawing calls would fail.
    document_.addPage(pageWidth, pageHeight);
}

} // namespace gdi::pdf
