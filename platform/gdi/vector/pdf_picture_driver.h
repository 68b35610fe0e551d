// The driver of a PDF picture DC: the vector driver with a screen's device
// geometry (96 dpi, DT_RASDISPLAY, the system font at its screen size)
// drawing onto the one page of its own PDF document. The page is the shown
// size at 96 pixels to the inch; the drawing is scaled by the shown size's
// larger side over the device's, from the top left corner.
#pragma once

#include "platform/gdi/vector/vector_document.h"
#include "platform/gdi/vector/vector_driver.h"

#include <memory>
#include <vector>

namespace gdi {

class PdfPictureDriver final : public VectorDriver {
public:
    static constexpr int kScreenDpi = 96;

    // nullptr when the document cannot be made (cairo missing, a size that
    // is not positive).
    static std::unique_ptr<PdfPictureDriver> create(int width, int height, int shownWidth, int shownHeight);
    ~PdfPictureDriver() override;

    // The complete document; false when cairo failed or it was already
    // handed over. Drawing fails afterwards.
    bool finish(std::vector<unsigned char>& pdf);

private:
    PdfPictureDriver(int width, int height, std::unique_ptr<VectorDocument> document, double unitsPerPixel);

    std::unique_ptr<VectorDocument> document_;
};

} // namespace gdi
