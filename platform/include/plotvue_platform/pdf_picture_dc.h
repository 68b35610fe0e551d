// PDF pictures through GDI (a platform helper, not Windows API): a DC with
// the device geometry of a screen or memory DC of width x height pixels
// (MM_TEXT, 96 dpi, the system font at its screen size) whose drawing
// becomes a PDF document of one page, shapes as vectors and text as real
// text. The page is the picture at 96 pixels to the inch (width * 72 / 96
// points across).
#pragma once

#include <windows.h>

#include <vector>

namespace gdi {

// 0 for a size that is not positive.
HDC CreatePdfPictureDC(int width, int height);
// The same picture shown at shownWidth x shownHeight pixels: the page has
// that size, and the drawing is scaled so that its larger side fills the
// page's.
HDC CreatePdfPictureDC(int width, int height, int shownWidth, int shownHeight);

// Ends the page and the document and hands its bytes over; false for a DC
// that is not a PDF picture DC, or when the document could not be written.
// Drawing on the DC afterwards does nothing; it is still released with
// DeleteDC.
bool FinishPdfPictureDC(HDC hdc, std::vector<unsigned char>& pdf);

} // namespace gdi
