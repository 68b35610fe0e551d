/*
 * Gives the vector driver a PDF document of its own to draw on. create() works out the page and
 * the scale, the constructor hands the document's surface to the base class, and finish() detaches
 * it again before the bytes are copied out.
 */
#include "platform/gdi/vector/pdf_picture_driver.h"

#include <algorithm>

namespace gdi {

namespace {

constexpr double kPointsPerPixel = 72.0 / PdfPictureDriver::kScreenDpi;

} // namespace

std::unique_ptr<PdfPictureDriver> PdfPictureDriver::create(int width, int height, int shownWidth, int shownHeight)
{
    if (width <= 0 || height <= 0 || shownWidth <= 0 || shownHeight <= 0)
        return nullptr;
    // One scale serves both axes. A 2000 x 1000 device shown at 800 x 400 gives 0.4, a page of 600
    // x 300 points and 0.3 points to a device pixel.
    double scale = static_cast<double>(std::max(shownWidth, shownHeight)) / std::max(width, height);
    auto document = VectorDocument::create(VectorDocument::Format::Pdf, shownWidth * kPointsPerPixel,
                                           shownHeight * kPointsPerPixel);
    if (!document)
        return nullptr;
    return std::unique_ptr<PdfPictureDriver>(
        new PdfPictureDriver(width, height, std::move(document), kPointsPerPixel * scale));
}

PdfPictureDriver::PdfPictureDriver(int width, int height, std::unique_ptr<VectorDocument> document,
                                   double unitsPerPixel)
    : VectorDriver({width, height, kScreenDpi, DT_RASDISPLAY}), document_(std::move(document))
{
    setSurface(document_->surface(), unitsPerPixel);
}

PdfPictureDriver::~PdfPictureDriver()
{
    // document_ is still alive here, so the context is released before the document closes its
    // surface.
    setSurface(nullptr, 1.0);
}

bool PdfPictureDriver::finish(std::vector<unsigned char>& pdf)
{
    if (document_->finished())
        return false;
    setSurface(nullptr, 1.0); // everything drawn reaches the surface
    if (!document_->finish())
        return false;
    pdf = document_->bytes();
    return true;
}

} // namespace gdi
