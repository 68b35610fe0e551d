// One character of UTF-8 text, as the platform reads window text and file
// names (kernel/window_text.h): a well-formed character, or an ill-formed
// part of the bytes, the longest start of a well-formed sequence that is
// there ("maximal subpart", as Unicode counts it), or else one byte.
#pragma once

#include <cstddef>
#include <string_view>

namespace kernel::window_text {

constexpr char32_t kReplacement = 0xFFFD;

// One character of a text: its length in bytes (1 to 4; 0 only at the end
// of the text) and what it stands for: its code point, or U+FFFD for an
// ill-formed part (valid false).
struct Character {
    std::size_t length = 0;
    char32_t codePoint = 0;
    bool valid = true;
};

// The character that starts at position (a character boundary).
Character CharacterAt(std::string_view text, std::size_t position);

} // namespace kernel::window_text
