// The fonts that USER's dialogs set their widgets' text in, to match what
// GDI draws: the font files GDI draws the system font and the sans-serif
// face with, and the system font's measures.
#pragma once

namespace gdi {

// The file the system font, or the sans-serif face, is drawn from, or
// nullptr when there is none.
const char* SystemFontFilePath();
const char* SansFontFilePath();

// The system font at its stock height in code page 1252 (the font is looked
// up first if no text has been yet): the advance of the text, the font's
// height and its pixels per em, in device pixels.
struct SystemFontMeasures {
    int textWidth = 0;
    int height = 0;
    double pixelsPerEm = 0;
};
SystemFontMeasures MeasureSystemFont(const char* text, int count);

} // namespace gdi
