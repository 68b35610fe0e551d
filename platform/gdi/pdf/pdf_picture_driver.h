// The driver of a PDF picture DC: a screen's device geometry (96 dpi,
// DT_RASDISPLAY, the system font at its screen size) whose drawing is
// written as the one page of a PDF document of its own. The page is the
// shown size at 96 pixels to the inch; the drawing is scaled by the shown
// size's larger side over the device's, from the top left corner.
#pragma once

#include "platform/gdi/pdf/pdf_document.h"
#include "platform/gdi/pdf/pdf_drawing_driver.h"

#include <memory>
#include <vector>

namespace gdi::pdf {

class PdfPictureDriver final : public PdfDrawingDriver {
public:
    static constexpr int kScreenDpi = kScreenPictureDpi;

    // nullptr for a size that is not positive.
    static std::unique_ptr<PdfPictureDriver> create(int width, int height, int shownWidth, int shownHeight);

    // The complete file; false when it was already handed over or could not
    // be written. Drawing fails afterwards.
    bool finish(std::vector<unsigned char>& pdf) { return document_.finish(pdf); }

protected:
    PdfDocument* document() override { return &document_; }

private:
    PdfPictureDriver(int width, int height, double pageWidth, double pageHeight, double pointsPerDevice);

    PdfDocument document_;
};

} // namespace gdi::pdf
