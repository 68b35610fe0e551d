// For tests only: a font with known metrics. Every byte advances `advance`
// logical units and the cell is `height` logical units high (ascent 13/16
// of it); the glyphs are the system font's at that cell height, so they may
// overhang a cell narrower than their own advance. Measured
// through GetTextExtent and drawn by TextOut like any font; select it into
// a DC, and free it with DeleteObject once no DC holds it.
#pragma once

#include <windows.h>

namespace gdi::testing {

HFONT CreateFixedMetricsFont(int advance, int height);

} // namespace gdi::testing
