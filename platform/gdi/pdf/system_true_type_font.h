// The system font's file (text::FontFile::System()) read whole, once per
// process, for PDF pages to embed the glyphs they show.
#pragma once

namespace gdi::pdf {

class TrueTypeFont;

// nullptr when the file cannot be read; text is then not drawn.
const TrueTypeFont* SystemTrueTypeFont();

} // namespace gdi::pdf
