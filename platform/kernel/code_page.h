// A code page: the character each byte of a text stands for. Text stays
// bytes everywhere in the platform; it is read through a code page where it
// meets Unicode: a font's glyphs, the characters of SVG and PDF text, the
// converter's display lines, Qt's widgets, the resources' UTF-16 texts.
//
// - 850 (IBM, the OEM code page): what the Psion writes into its files.
// - 1252 (Windows ANSI): what the program's own strings are in.
//
// Every byte has a UTF-16 form of its own, so that text comes back from
// Unicode byte for byte: below 0x80 both code pages are ASCII, the control
// bytes (0x00-0x1F, 0x7F) are those controls, and the five bytes 1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of their own
// value, as Windows' own conversion has them. A control is no character to
// show: character() answers 0 for it, a font draws its default glyph, and
// text written out as characters (UTF-8, a PDF's text) has U+FFFD in its
// place (characterOrReplacement()).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

class CodePage {
public:
    static const CodePage& Oem850();
    static const CodePage& Ansi1252();
    // The code page of that number, or nullptr for one we do not have.
    static const CodePage* ForNumber(int number);

    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return number_; }

    // The byte in UTF-16; no two bytes share one.
    char16_t unicode(uint8_t byte) const { return unicode_[byte]; }
    // The character the byte shows; 0 for a byte without one (a control).
    uint32_t character(uint8_t byte) const;
    // The character the byte is written out as: character(), or U+FFFD for
    // a byte without one.
    uint32_t characterOrReplacement(uint8_t byte) const;

    // Appends the byte's character in UTF-8 (U+FFFD for a byte without
    // one) and answers how many bytes that took.
    std::size_t appendUtf8(std::string& out, uint8_t byte) const;
    std::string toUtf8(std::string_view bytes) const;

    // The bytes in UTF-16, every byte kept (unicode()).
    std::u16string toUtf16(std::string_view bytes) const;
    // UTF-16 text in this code page's bytes, one byte for each UTF-16 unit
    // ('?' for one no byte stands for, each half of a surrogate pair too),
    // so that a position in the text is the same in both.
    std::string fromUtf16(std::u16string_view text) const;

private:
    CodePage(int number, const std::array<char16_t, 128>& high);

    int number_;
    std::array<char16_t, 256> unicode_{};
};

} // namespace kernel
