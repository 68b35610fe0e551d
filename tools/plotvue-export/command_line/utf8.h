// UTF-8 as the system spells file names: where a well-formed character
// starts, and how long it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace plotvue_export {

struct Utf8Character {
    size_t length = 0; // 0 when the bytes at that place are no character
    uint32_t code_point = 0;
};

// The character that starts at text[at]: shortest form only, no surrogate,
// nothing past U+10FFFF.
Utf8Character utf8_character(std::string_view text, size_t at);

} // namespace plotvue_export
