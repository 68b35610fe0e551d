// Windows-1252 bytes as UTF-8, for the places where text leaves GDI for
// other programs: the characters behind drawn glyphs, document titles.
#pragma once

#include <cstddef>
#include <string>

namespace gdi {

// Bytes that have no character become U+FFFD.
std::string Cp1252ToUtf8(const char* bytes, std::size_t count);

// The UTF-8 length of the one byte's character.
std::size_t AppendCp1252AsUtf8(std::string& out, unsigned char byte);

} // namespace gdi
