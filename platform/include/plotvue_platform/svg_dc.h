// SVG pictures through GDI (a platform helper, not Windows API): a DC whose
// drawing becomes an SVG document of width x height pixels, with the same
// device geometry as a screen or memory DC of that size (MM_TEXT, 96 dpi,
// the system font at its screen size). The document is written by our own
// SVG driver: shapes as SVG elements, text as <text> (svg_driver.h).
#pragma once

#include <windows.h>

#include <vector>

namespace gdi {

// 0 for a size that is not positive.
HDC CreateSvgDC(int width, int height);
// The same picture shown at shownWidth x shownHeight pixels: the document
// says that size, and its viewBox scales the drawing so that its larger
// side fills the shown one's.
HDC CreateSvgDC(int width, int height, int shownWidth, int shownHeight);

// Ends the picture and hands its bytes over; false for a DC that is not an
// SVG DC, or when the document could not be written. Drawing on the DC
// afterwards does nothing; it is still released with DeleteDC.
bool FinishSvgDC(HDC hdc, std::vector<unsigned char>& svg);

} // namespace gdi
