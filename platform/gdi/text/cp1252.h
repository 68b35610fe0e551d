// Windows-1252, the character set of the system font: the Unicode code
// point of each byte, 0 for the bytes that have no character (the control
// codes and 0x81, 0x8D, 0x8F, 0x90, 0x9D), which draw the default glyph.
#pragma once

#include <cstdint>

namespace gdi::text {

uint32_t Cp1252ToUnicode(uint8_t byte);

} // namespace gdi::text
