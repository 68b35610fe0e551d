// The code page of window text: UTF-8, as a Windows program has it when its
// active code page is UTF-8. The texts of windows, controls, menus and
// message boxes, the names of files and the program's own strings are
// UTF-8 bytes; the diagram's text keeps its own code page (code_page.h).
//
// Bytes stay bytes: a text that is not well-formed UTF-8 is kept as it is,
// and only where it becomes characters does each ill-formed part show as
// U+FFFD. An ill-formed part is a "maximal subpart" as Unicode counts it:
// the longest start of a well-formed sequence that is there (a lead byte
// and those continuation bytes that may follow it), or else one byte. Each
// such part is one character to step over (AnsiNext, AnsiPrev) and one
// U+FFFD to show, as browsers and Qt show them.
#pragma once

#include <plotvue_platform/utf8_character.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kernel::window_text {

// Character, CharacterAt and kReplacement: plotvue_platform/utf8_character.h.

// The start of the character before position; 0 at the start. A position
// inside a character steps back to that character's start.
std::size_t PreviousCharacterStart(std::string_view text, std::size_t position);

// The longest start of text of at most limit bytes that ends between two
// characters: a buffer cut there never holds half a character.
std::size_t CutLength(std::string_view text, std::size_t limit);

// Copies text into a buffer of size bytes (size > 0), cut as CutLength
// says, and zero-terminates it. Answers the bytes copied.
std::size_t CopyCut(char* buffer, std::size_t size, std::string_view text);

// The text in UTF-16, an ill-formed part as one U+FFFD. When offsets is
// given, it receives for every UTF-16 unit the offset of the bytes of its
// character, and one more entry: the length of the text.
std::u16string ToUtf16(std::string_view text, std::vector<std::size_t>* offsets = nullptr);

// UTF-16 in UTF-8; a lone half of a surrogate pair becomes U+FFFD.
std::string FromUtf16(std::u16string_view text);

// The text with every ill-formed part replaced by U+FFFD's bytes: what is
// handed on to those that want well-formed UTF-8 (CUPS, D-Bus).
std::string WellFormed(std::string_view text);

} // namespace kernel::window_text
