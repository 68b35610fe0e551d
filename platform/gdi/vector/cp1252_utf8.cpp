/*
 * Looks each byte up in the Windows-1252 table and appends its code point as one to three UTF-8
 * bytes, so the output can be longer than the input.
 */
#include "platform/gdi/vector/cp1252_utf8.h"

#include "platform/gdi/text/cp1252.h"

namespace gdi {

std::size_t AppendCp1252AsUtf8(std::string& out, unsigned char byte)
{
    std::size_t before = out.size();
    uint32_t c = text::Cp1252ToUnicode(byte);
    if (c == 0)
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Three bytes suffice, as no Windows-1252 character lies above U+FFFF: 0x80, U+20AC,
        // becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out.size() - before;
}

std::string Cp1252ToUtf8(const char* bytes, std::size_t count)
{
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        AppendCp1252AsUtf8(out, static_cast<unsigned char>(bytes[i]));
    return out;
}

} // namespace gdi
