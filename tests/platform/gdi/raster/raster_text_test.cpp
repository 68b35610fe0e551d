// Text: the system font's metrics, GetTextExtent and TextOut agreeing with
// each other, bytes without a character, fonts under a mapping, the test
// font.
#include "support/pixel_canvas.h"

#include "platform/gdi/testing/fixed_metrics_font.h"
#include "platform/gdi/text/font_file.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Differs from the white background and from the black and red text drawn below, so a count of
// grey pixels tells how much of a canvas stayed untouched.
const COLORREF kGrey = RGB(200, 200, 200);

int Width(HDC dc, const std::string& s)
{
    // GetTextExtent packs the width in the low word and the height in the high word, both in
    // logical units, so a mapping set on the DC changes what these helpers return.
    return LOWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size())));
}
int Height(HDC dc, const std::string& s)
{
    return HIWORD(GetTextExtent(dc, s.data(), static_cast<int>(s.size())));
}

TEST(RasterText, TheSystemFontFileIsThere)
{
    // Without it text would still measure (with fallback widths) but draw nothing.
    ASSERT_NE(gdi::text::FontFile::System(), nullptr) << gdi::text::FontFile::SystemRequest().name();
}

TEST(RasterText, ExtentsAreSixteenHighAndTheSumOfTheAdvances)
{
    HDC dc = CreateCompatibleDC(0);
    // Control bytes and bytes above 0x7F are among the samples because the sum must hold for
    // default glyphs as much as for ordinary letters.
    const std::string samples[] = {"Test",        "Hello, world", "iiii", "WWW", " ", "caf\xE9 \x80 \x93quoted\x94",
                                   "\x01\x81\x7F"};
    for (const std::string& s : samples) {
        SCOPED_TRACE(s);
        EXPECT_EQ(Height(dc, s), 16);
        // The characters measured one by one must add up to the string's width: kerning, or
        // rounding done once per string, would break this.
        int sum = 0;
        for (char c : s)
            sum += Width(dc, std::string(1, c));
        EXPECT_EQ(Width(dc, s), sum);
        EXPECT_GT(Width(dc, s), 0);
    }
    EXPECT_LT(Width(dc, "iiii"), Width(dc, "WWWW")) << "proportional";
    EXPECT_EQ(GetTextExtent(dc, "Test", 0), 0u) << "no characters, no extent";
    EXPECT_EQ(GetTextExtent(dc, "Test", -1), 0u);
    EXPECT_EQ(GetTextExtent(dc, nullptr, 4), 0u);
    // "Test" in the system font: close to the era's 16-pixel system font.
    EXPECT_GE(Width(dc, "Test"), 26);
    EXPECT_LE(Width(dc, "Test"), 40);
    DeleteDC(dc);
}

TEST(RasterText, BytesWithoutACharacterDrawTheDefaultGlyph)
{
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(Width(dc, "\x01"), Width(dc, "\x7F"));
    // Without this the equality above would also hold if both bytes were skipped at zero width.
    EXPECT_NE(Width(dc, "\x01"), 0);
    // And so do the bytes Windows-1252 leaves unassigned, in an ANSI font.
    HFONT ansi = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    // The ANSI charset makes 0x81 an unassigned byte, while the system font reads it as a letter,
    // so the checks below need this font selected.
    SelectObject(dc, ansi);
    EXPECT_EQ(Width(dc, "\x81"), Width(dc, "\x8D"));
    EXPECT_EQ(Width(dc, "\x81"), Width(dc, "\x01"));
    // 0x80 is the euro sign in Windows-1252, so it keeps a glyph of its own, with another width
    // than the default glyph's.
    EXPECT_NE(Width(dc, "\x80"), Width(dc, "\x81"));
    // A font must not be deleted while a DC has it selected, so the stock font goes back in first.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(ansi);
    DeleteDC(dc);
}

TEST(RasterText, OpaqueTextFillsExactlyItsExtent)
{
    PixelCanvas canvas(80, 30);
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(canvas.dc, grey);
    PatBlt(canvas.dc, 0, 0, 80, 30, PATCOPY);
    SetBkColor(canvas.dc, RGB(255, 255, 255));
    const char* text = "Hig";
    int w = Width(canvas.dc, text);
    ASSERT_TRUE(TextOut(canvas.dc, 5, 3, text, 3));
    // Inside the extent: only background and text; around it: untouched.
    int inside = canvas.count(RGB(255, 255, 255), 5, 3, 5 + w, 19) + canvas.count(RGB(0, 0, 0), 5, 3, 5 + w, 19);
    // The extent is w by 16 pixels from (5, 3), which puts its bottom edge at 19. White and black
    // together cover it only if no pixel in it stayed grey or was blended.
    EXPECT_EQ(inside, w * 16);
    // A blank background alone would pass the sum above; this shows that glyphs were drawn too.
    EXPECT_GT(canvas.count(RGB(0, 0, 0), 5, 3, 5 + w, 19), 20);
    EXPECT_EQ(canvas.count(kGrey, 0, 0, 80, 30), 80 * 30 - w * 16);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

TEST(RasterText, TransparentTextDrawsOnlyItsGlyphsInsideTheCell)
{
    PixelCanvas canvas(80, 30);
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(canvas.dc, grey);
    PatBlt(canvas.dc, 0, 0, 80, 30, PATCOPY);
    // Both setters return the previous value, so these lines also check a new DC's defaults:
    // opaque background and black text.
    EXPECT_EQ(SetBkMode(canvas.dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetTextColor(canvas.dc, RGB(255, 0, 0)), RGB(0, 0, 0));
    const char* text = "Hjg";
    int w = Width(canvas.dc, text);
    TextOut(canvas.dc, 5, 3, text, 3);
    int red = canvas.count(RGB(255, 0, 0), 0, 0, 80, 30);
    EXPECT_GT(red, 20);
    EXPECT_EQ(canvas.count(kGrey, 0, 0, 80, 30) + red, 80 * 30) << "monochrome glyphs: no blended pixels";
    EXPECT_EQ(canvas.count(RGB(255, 0, 0), 5, 3, 5 + w, 19), red) << "every glyph pixel inside the cells";
    // The cell's top-left corner is at (5, 3): capitals reach near its top,
    // descenders near its bottom.
    EXPECT_GT(canvas.count(RGB(255, 0, 0), 5, 3, 5 + w, 6), 0);
    EXPECT_GT(canvas.count(RGB(255, 0, 0), 5, 16, 5 + w, 19), 0);
    SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(grey);
}

TEST(RasterText, CreatedFontsScaleWithTheMappingAndStockFontsDoNot)
{
    HDC dc = CreateCompatibleDC(0);
    HFONT big = CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    HFONT small = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    HFONT byEm = CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    int system16 = Width(dc, "Test");
    SelectObject(dc, big);
    int width32 = Width(dc, "Test");
    EXPECT_EQ(Height(dc, "Test"), 32);
    EXPECT_GT(width32, system16 * 3 / 2);
    SelectObject(dc, small);
    EXPECT_EQ(Width(dc, "Test"), system16) << "a 16-unit font is the system font's size";
    SelectObject(dc, byEm);
    EXPECT_EQ(Height(dc, "Test"), 16) << "character height 14 is the 16-pixel cell";

    // At two device pixels per unit: the created 16-unit font is 32 pixels
    // high, measured back as 16 units; the stock font stays 16 pixels, 8 units.
    SetMapMode(dc, MM_ISOTROPIC);
    // In MM_ISOTROPIC the window extent must be set before the viewport extent, because setting
    // the latter is what fits both axes to one scale.
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 200, 200);
    SelectObject(dc, small);
    EXPECT_EQ(Height(dc, "Test"), 16);
    // The glyphs are now those of the 32-pixel font, so the width in units is half of width32,
    // rounded up: 61 pixels would read as 31 units.
    EXPECT_EQ(Width(dc, "Test"), (width32 + 1) / 2);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(Height(dc, "Test"), 8);
    EXPECT_EQ(Width(dc, "Test"), (system16 + 1) / 2);
    DeleteDC(dc);
    DeleteObject(big);
    DeleteObject(small);
    DeleteObject(byEm);
}

TEST(RasterText, TheFixedMetricsTestFont)
{
    PixelCanvas canvas(60, 20);
    HFONT font = gdi::testing::CreateFixedMetricsFont(7, 16);
    ASSERT_NE(font, 0);
    SelectObject(canvas.dc, font);
    EXPECT_EQ(GetTextExtent(canvas.dc, "abc", 3), DWORD(MAKELONG(21, 16)));
    EXPECT_EQ(GetTextExtent(canvas.dc, "WWWWW", 5), DWORD(MAKELONG(35, 16)));
    SetBkColor(canvas.dc, RGB(255, 0, 0));
    // Three blanks draw background and no ink, so red must fill exactly 21 by 16 pixels: columns 2
    // to 22 and rows 2 to 17.
    TextOut(canvas.dc, 2, 2, "   ", 3);
    EXPECT_EQ(canvas.count(RGB(255, 0, 0), 2, 2, 23, 18), 21 * 16);
    EXPECT_EQ(canvas.count(RGB(255, 0, 0), 0, 0, 60, 20), 21 * 16);
    TextOut(canvas.dc, 30, 2, "abc", 3);
    EXPECT_GT(canvas.count(RGB(0, 0, 0), 30, 2, 60, 18), 20);
    EXPECT_EQ(gdi::testing::CreateFixedMetricsFont(0, 16), 0);
    SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(font));
}

} // namespace
