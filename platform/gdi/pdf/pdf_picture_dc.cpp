/*
 * Makes a device context whose drawing becomes a one-page PDF in memory, then hands over the
 * file's bytes through the same handle.
 */
#include <plotvue_platform/pdf_picture_dc.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/pdf/pdf_picture_driver.h"

namespace gdi {

HDC CreatePdfPictureDC(int width, int height)
{
    return CreatePdfPictureDC(width, height, width, height);
}

HDC CreatePdfPictureDC(int width, int height, int shownWidth, int shownHeight)
{
    std::unique_ptr<pdf::PdfPictureDriver> driver =
        pdf::PdfPictureDriver::create(width, height, shownWidth, shownHeight);
    if (!driver)
        return 0;
    return CreateDriverDC(std::move(driver));
}

bool FinishPdfPictureDC(HDC hdc, std::vector<unsigned char>& pdf)
{
    DeviceContext* dc = FindDC(hdc);
    // A handle that FindDC does not know, or a DC with another kind of driver, ends as nullptr
    // here and gives false.
    auto* driver = dc ? dynamic_cast<pdf::PdfPictureDriver*>(&dc->driver()) : nullptr;
    return driver && driver->finish(pdf);
}

} // namespace gdi
