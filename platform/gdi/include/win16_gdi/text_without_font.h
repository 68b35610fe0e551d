// Text asked of the system font while no usable font was found: what a
// picture then lacks. The drawing code notes each measuring or drawing of
// text; a converter fails a picture that lacks text, and the viewer says
// once that it cannot show text.
#pragma once

namespace gdi::text {

// Called on each measuring or drawing of text while the system font is
// missing; calls the handler the first time.
void NoteTextWithoutFont();
unsigned long TextWithoutFontCount();

// Called once, at the first text without a font, with the font's name.
using NoFontHandler = void (*)(const char* wanted);
void SetNoFontHandler(NoFontHandler handler);

} // namespace gdi::text
