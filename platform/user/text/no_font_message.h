// The viewer's word when no usable font exists: a message box, once a run,
// shown after the painting that found text without a font (the drawing
// goes on without its text; lines and shapes are still drawn).
#pragma once

namespace user {

// Tells GDI to call for the box; from the start-up code.
void ShowNoFontMessageWhenNeeded();

} // namespace user
