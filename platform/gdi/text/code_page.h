// A code page: the character each byte of a text stands for. Text stays
// bytes everywhere in GDI; a font reads its bytes through the code page of
// its character set when it draws, measures or hands the text on as
// Unicode (SVG, PDF).
//
// - 850 (IBM, OEM_CHARSET): what the Psion writes into its files.
// - 1252 (Windows ANSI, ANSI_CHARSET): what the program's own strings are in.
//
// The control bytes (0x00-0x1F, 0x7F) have no character in either, nor do
// the five unassigned bytes of 1252: they draw the font's default glyph.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace gdi::text {

class CodePage {
public:
    static const CodePage& Oem850();
    static const CodePage& Ansi1252();
    // The code page of that number, or nullptr for one we do not have.
    static const CodePage* ForNumber(int number);
    // The code page a LOGFONT's lfCharSet names (OEM_CHARSET, ANSI_CHARSET),
    // or nullptr for any other character set.
    static const CodePage* ForCharSet(uint8_t charSet);

    CodePage(const CodePage&) = delete;
    CodePage& operator=(const CodePage&) = delete;

    int number() const { return number_; }
    uint8_t charSet() const { return charSet_; }
    // The byte's Unicode code point; 0 for a byte without a character.
    uint32_t toUnicode(uint8_t byte) const { return characters_[byte]; }

    // Appends the byte's character in UTF-8 (U+FFFD for a byte without
    // one) and answers how many bytes that took.
    std::size_t appendUtf8(std::string& out, uint8_t byte) const;
    std::string toUtf8(const char* bytes, std::size_t count) const;

private:
    CodePage(int number, uint8_t charSet, const std::array<uint16_t, 128>& high);

    int number_;
    uint8_t charSet_;
    std::array<uint32_t, 256> characters_{};
};

} // namespace gdi::text
