// Code pages: the characters of the bytes in 850 and 1252, the bytes in
// UTF-16 and back, and the one rule for a byte without a character.
#include "platform/kernel/code_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using kernel::CodePage;

// The bytes 1252 leaves unassigned.
constexpr uint8_t kUnassigned1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

std::string AllBytes()
{
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte)
        bytes += static_cast<char>(byte);
    return bytes;
}

TEST(CodePage, BytesAreTheCharactersOfTheirCodePage)
{
    // clang-format off
    struct Case {
        uint8_t byte;
        uint32_t in850, in1252;
    } cases[] = {
        {'A', 'A', 'A'},          {' ', ' ', ' '},          {0x01, 0, 0},             {0x0A, 0, 0},
        {0x7F, 0, 0},             {0x80, 0xC7, 0x20AC},     {0x81, 0xFC, 0},          {0x82, 0xE9, 0x201A},
        {0x84, 0xE4, 0x201E},     {0x87, 0xE7, 0x2021},     {0x8A, 0xE8, 0x0160},     {0x8D, 0xEC, 0},
        {0x94, 0xF6, 0x201D},     {0x9C, 0xA3, 0x0153},     {0x9D, 0xD8, 0},          {0xA4, 0xF1, 0xA4},
        {0xA5, 0xD1, 0xA5},       {0xB0, 0x2591, 0xB0},     {0xC9, 0x2554, 0xC9},     {0xCD, 0x2550, 0xCD},
        {0xD5, 0x0131, 0xD5},     {0xE1, 0xDF, 0xE1},       {0xF2, 0x2017, 0xF2},     {0xFE, 0x25A0, 0xFE},
        {0xFF, 0xA0, 0xFF},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.byte));
        EXPECT_EQ(CodePage::Oem850().character(c.byte), c.in850);
        EXPECT_EQ(CodePage::Ansi1252().character(c.byte), c.in1252);
    }
    std::string utf8;
    EXPECT_EQ(CodePage::Oem850().appendUtf8(utf8, 0x82), 2u);
    EXPECT_EQ(CodePage::Oem850().appendUtf8(utf8, 0xC9), 3u);
    EXPECT_EQ(CodePage::Oem850().appendUtf8(utf8, 0x01), 3u);
    EXPECT_EQ(utf8, "\xC3\xA9\xE2\x95\x94\xEF\xBF\xBD") << "é, ╔, and U+FFFD for a control byte";
    EXPECT_EQ(CodePage::Ansi1252().toUtf8("\x80 \x93x\x94\x01"), "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D\xEF\xBF\xBD");

    EXPECT_EQ(CodePage::ForNumber(850), &CodePage::Oem850());
    EXPECT_EQ(CodePage::ForNumber(1252), &CodePage::Ansi1252());
    EXPECT_EQ(CodePage::ForNumber(437), nullptr);
}

// Every byte has a UTF-16 form of its own, so every byte of a text comes
// back from UTF-16; a byte's character is its UTF-16 form but for the
// controls, which have none and are written out as U+FFFD.
TEST(CodePage, EveryByteComesBackFromUtf16)
{
    const std::string bytes = AllBytes();
    for (const CodePage* page : {&CodePage::Oem850(), &CodePage::Ansi1252()}) {
        SCOPED_TRACE(page->number());
        std::u16string wide = page->toUtf16(bytes);
        ASSERT_EQ(wide.size(), 256u);
        EXPECT_EQ(std::set<char16_t>(wide.begin(), wide.end()).size(), 256u) << "no two bytes share a form";
        EXPECT_EQ(page->fromUtf16(wide), bytes);
        for (int byte = 0; byte < 256; ++byte) {
            char16_t c = page->unicode(static_cast<uint8_t>(byte));
            EXPECT_EQ(wide[byte], c);
            bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
            EXPECT_EQ(page->character(static_cast<uint8_t>(byte)), control ? 0u : uint32_t(c)) << byte;
            EXPECT_EQ(page->characterOrReplacement(static_cast<uint8_t>(byte)), control ? 0xFFFDu : uint32_t(c))
                << byte;
        }
    }
}

// The bytes 1252 leaves unassigned stand for the C1 controls of their own
// value, as Windows' conversion has them: no character to draw or write
// out, but the same byte back from Unicode.
TEST(CodePage, UnassignedBytesOf1252AreTheirC1Controls)
{
    const CodePage& page = CodePage::Ansi1252();
    for (uint8_t byte : kUnassigned1252) {
        SCOPED_TRACE(int(byte));
        EXPECT_EQ(page.unicode(byte), char16_t(byte));
        EXPECT_EQ(page.character(byte), 0u);
        EXPECT_EQ(page.toUtf8(std::string(1, static_cast<char>(byte))), "\xEF\xBF\xBD");
        EXPECT_EQ(page.fromUtf16(std::u16string(1, char16_t(byte))), std::string(1, static_cast<char>(byte)));
    }
    EXPECT_EQ(CodePage::Oem850().fromUtf16(u"\u0081"), "?") << "850 has no such byte: 0x81 is ü";
}

// A character no byte stands for is '?', one for each UTF-16 unit, so that
// positions in the text are the same in both.
TEST(CodePage, CharactersWithoutAByteAreQuestionMarks)
{
    struct Case {
        const CodePage& page;
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {CodePage::Ansi1252(), u"\u20AC\u4E2D\u00E9", "\x80?\xE9"},
        {CodePage::Oem850(), u"\u00E9\u2554\u20AC", "\x82\xC9?"},
        {CodePage::Ansi1252(), u"a\U0001F600b", "a??b"},
        {CodePage::Ansi1252(), u"\xD800x\xDC00", "?x?"}, // halves of a pair alone
        {CodePage::Ansi1252(), u"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(c.page.fromUtf16(c.text), c.bytes);
    }
}

} // namespace
