// Fonts and code pages: the code page each character set names, every
// character of both in the system font, and fonts measuring and drawing the
// characters their character set names, whatever the process's text code
// page.
#include "support/pixel_canvas.h"

#include <win16_gdi/text_code_page.h>
#include "platform/gdi/text/font_file.h"
#include "platform/kernel/code_page.h"

#include <plotvue_platform/text_code_page.h>

#include <gtest/gtest.h>

#include FT_ADVANCES_H

#include <cmath>
#include <string>

namespace {

using kernel::CodePage;

constexpr BYTE kSymbolCharSet = 2; // kSymbolCharSet: no code page of ours

HFONT FontOf(BYTE charSet)
{
    return CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, charSet, 0, 0, 0, 0, "System");
}

// Leaves the process in code page 850, as every test expects it.
class FontCharSetTest : public ::testing::Test {
protected:
    void TearDown() override { gdi::SetTextCodePage(CodePage::Oem850()); }
};

TEST_F(FontCharSetTest, CharacterSetsNameTheirCodePages)
{
    EXPECT_EQ(gdi::CodePageOfCharSet(OEM_CHARSET), &CodePage::Oem850());
    EXPECT_EQ(gdi::CodePageOfCharSet(ANSI_CHARSET), &CodePage::Ansi1252());
    EXPECT_EQ(gdi::CodePageOfCharSet(kSymbolCharSet), nullptr);
}

// Only the control bytes (and 1252's unassigned ones) fall back on the
// default glyph: the font file has every character of both code pages.
TEST_F(FontCharSetTest, TheSystemFontHasEveryCharacterOfBoth)
{
    gdi::text::FontFile* file = gdi::text::FontFile::System();
    ASSERT_NE(file, nullptr);
    for (const CodePage* page : {&CodePage::Oem850(), &CodePage::Ansi1252()}) {
        const gdi::text::ByteGlyphs& glyphs = file->glyphs(*page);
        for (int byte = 0; byte < 256; ++byte) {
            uint32_t c = page->character(static_cast<uint8_t>(byte));
            if (c != 0)
                EXPECT_NE(glyphs.glyphs[byte], 0u) << page->number() << ": byte " << byte << ", U+" << std::hex << c;
            else
                EXPECT_EQ(glyphs.glyphs[byte], 0u);
        }
    }
}

// A line with accents measures the advances of the glyphs drawn: each
// character's advance in the font file at the system font's scale.
TEST_F(FontCharSetTest, ALineWithAccentsMeasuresTheAdvancesOfItsLetters)
{
    gdi::text::FontFile* file = gdi::text::FontFile::System();
    ASSERT_NE(file, nullptr);
    FT_Face face = file->face();
    double pixelsPerEm = 16.0 * file->unitsPerEm() / file->designHeight();
    const std::string line = "Gr\x81\xE1"
                             "e, Caf\x82 cr\x8Ame \xC9\xCD\xBB"; // Grüße, Café crème ╔═╗
    const uint32_t letters[] = {'G', 'r', 0xFC, 0xDF, 'e', ',', ' ', 'C',    'a',    'f',   0xE9,
                                ' ', 'c', 'r',  0xE8, 'm', 'e', ' ', 0x2554, 0x2550, 0x2557};
    ASSERT_EQ(line.size(), std::size(letters));
    int expected = 0;
    for (uint32_t c : letters) {
        FT_Fixed advance = 0;
        ASSERT_EQ(FT_Get_Advance(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE, &advance), 0);
        expected += static_cast<int>(std::lround(advance * pixelsPerEm / file->unitsPerEm()));
    }
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetTextExtent(dc, line.data(), static_cast<int>(line.size())), DWORD(MAKELONG(expected, 16)));
    DeleteDC(dc);
}

// The same letters in each code page's bytes draw the same pixels; the
// system font follows the process's code page, a font of the OEM or ANSI
// character set keeps its own, and any other character set follows too.
TEST_F(FontCharSetTest, FontsReadTheCodePageOfTheirCharacterSet)
{
    const std::string in850 = "Caf\x82 \x94\xE1", in1252 = "Caf\xE9 \xF6\xDF"; // Café öß
    auto drawn = [](HFONT font, const std::string& text) {
        PixelCanvas canvas(100, 20);
        HGDIOBJ old = font ? SelectObject(canvas.dc, font) : 0;
        TextOut(canvas.dc, 2, 2, text.data(), static_cast<int>(text.size()));
        std::vector<std::string> rows = canvas.rows(0, 0, 100, 20);
        if (old)
            SelectObject(canvas.dc, old);
        return rows;
    };
    HFONT oem = FontOf(OEM_CHARSET), ansi = FontOf(ANSI_CHARSET), other = FontOf(kSymbolCharSet);
    const std::vector<std::string> letters = drawn(oem, in850);
    EXPECT_EQ(drawn(ansi, in1252), letters);
    EXPECT_NE(drawn(ansi, in850), letters);
    EXPECT_EQ(drawn(0, in850), letters) << "the system font, in 850";
    EXPECT_EQ(drawn(other, in850), letters);

    gdi::SetTextCodePage(CodePage::Ansi1252());
    EXPECT_EQ(drawn(0, in1252), letters) << "the system font, in 1252";
    EXPECT_EQ(drawn(other, in1252), letters);
    EXPECT_EQ(drawn(oem, in850), letters);
    for (int stock : {SYSTEM_FONT, SYSTEM_FIXED_FONT, DEVICE_DEFAULT_FONT, OEM_FIXED_FONT, ANSI_VAR_FONT}) {
        LOGFONT lf;
        ASSERT_EQ(GetObject(GetStockObject(stock), sizeof lf, &lf), int(sizeof lf));
        EXPECT_EQ(lf.lfCharSet, stock == OEM_FIXED_FONT ? OEM_CHARSET : ANSI_CHARSET) << stock;
    }
    gdi::SetTextCodePage(CodePage::Oem850());
    LOGFONT lf;
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfCharSet, OEM_CHARSET);

    DeleteObject(oem);
    DeleteObject(ansi);
    DeleteObject(other);
}

// The public face: the code page chosen by number, a number the platform
// has no table of refused with nothing changed, and a byte read in the
// code page chosen.
TEST_F(FontCharSetTest, SelectedByNumber)
{
    std::string text;
    EXPECT_EQ(gdi::TextCodePageNumber(), 850);
    gdi::AppendTextCharacterUtf8(text, 0x80);
    EXPECT_TRUE(gdi::SelectTextCodePage(1252));
    EXPECT_EQ(gdi::TextCodePageNumber(), 1252);
    EXPECT_FALSE(gdi::SelectTextCodePage(437));
    EXPECT_EQ(gdi::TextCodePageNumber(), 1252);
    gdi::AppendTextCharacterUtf8(text, 0x80);
    gdi::AppendTextCharacterUtf8(text, 0x81);
    EXPECT_EQ(text, "\u00C7\u20AC\uFFFD");
}

} // namespace
