// The font text is drawn in. GDI's system font is DejaVu Sans Bold, found
// through fontconfig by family and style the first time text is measured
// or drawn (and remembered between runs while fontconfig's configuration
// and font folders stay as they were). When the family is missing,
// fontconfig's best substitute is drawn with; when no usable font is
// found at all, text measures with made-up metrics and is not drawn, and
// every such measuring or drawing is counted, so that a caller can tell a
// picture that lacks its text.
#pragma once

#include <string>

namespace gdi {

struct SystemFontFound {
    std::string wanted;      // "DejaVu Sans Bold"
    std::string drawn;       // the family and style drawn with; "" for none
    bool substitute = false; // drawn stands in for wanted
};

// Looks the system font up if no text has yet.
SystemFontFound FindSystemFont();
// Whether it has been looked up (by text or FindSystemFont) in this process.
bool SystemFontLookedUp();

// How many times this process has measured or drawn text without a font.
unsigned long TextWithoutFont();

} // namespace gdi
