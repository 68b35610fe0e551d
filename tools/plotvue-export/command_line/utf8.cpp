/*
 * Decodes one character from its lead byte and then its continuation bytes, giving length 0 at the
 * first rule broken; at must lie inside text, as the lead is read unchecked.
 */
#include "command_line/utf8.h"

namespace plotvue_export {

Utf8Character utf8_character(std::string_view text, size_t at)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return {1, lead};
    size_t length;
    uint32_t code_point, least;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code_point = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code_point = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code_point = lead & 0x07, least = 0x10000;
    } else {
        return {};
    }
    if (text.size() - at < length)
        return {};
    for (size_t i = 1; i < length; i++) {
        if ((byte(i) & 0xC0) != 0x80)
            return {};
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        code_point = code_point << 6 | (byte(i) & 0x3F);
    }
    // least catches the overlong forms that the lead lets through: E0 80 80 decodes to 0, below
    // 0x800.
    if (code_point < least || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
        return {};
    return {length, code_point};
}

} // namespace plotvue_export
