// The code page of the process's text, by number, beside the Windows API:
// what the system font (and every font whose character set names no code
// page of ours) reads its bytes in. 850 unless the start-up code selects
// another, once, before it draws.
#pragma once

#include <string>

namespace gdi {

// False, and nothing changed, for a number the platform has no table of
// (it has 850 and 1252).
bool SelectTextCodePage(int number);
int TextCodePageNumber();

// Appends the byte's character in the text code page, in UTF-8 (U+FFFD
// for a byte without one, which draws the font's default glyph).
void AppendTextCharacterUtf8(std::string& out, unsigned char byte);

} // namespace gdi
