// GDI in a process whose fontconfig has no font at all (this test's
// configuration: an empty folder): lines and shapes are drawn as ever,
// text measures with the fallback metrics and is not drawn, and every
// measuring and drawing of text is counted, with one call of the handler.
#include "support/pixel_canvas.h"

#include "platform/gdi/text/font_file.h"
#include <win16_gdi/text_without_font.h>

#include <plotvue_platform/system_font.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> told;

void Tell(const char* wanted)
{
    told.push_back(wanted);
}

TEST(NoFont, ShapesAreDrawnAndTextIsCountedNotDrawn)
{
    gdi::text::SetNoFontHandler(Tell);
    PixelCanvas canvas(80, 40);
    EXPECT_EQ(gdi::TextWithoutFont(), 0u);
    Rectangle(canvas.dc, 2, 2, 30, 20);
    MoveTo(canvas.dc, 40, 5);
    LineTo(canvas.dc, 70, 5);
    EXPECT_FALSE(gdi::SystemFontLookedUp()) << "no text yet, no lookup";
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 0, 0, 80, 40), 2 * 28 + 2 * 16 + 30);

    DWORD extent = GetTextExtent(canvas.dc, "Node", 4);
    EXPECT_EQ(HIWORD(extent), 16) << "the system font's cell";
    EXPECT_GT(LOWORD(extent), 0);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextOut(canvas.dc, 4, 22, "Node", 4);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 0, 21, 80, 40), 0) << "no text drawn";
    EXPECT_EQ(gdi::TextWithoutFont(), 2u);
    EXPECT_EQ(told, std::vector<std::string>{"DejaVu Sans Bold"});

    gdi::SystemFontFound found = gdi::FindSystemFont();
    EXPECT_EQ(found.wanted, "DejaVu Sans Bold");
    EXPECT_EQ(found.drawn, "");
    EXPECT_EQ(gdi::text::FontFile::System(), nullptr);
    EXPECT_EQ(gdi::text::FontFile::Sans(), nullptr);
    gdi::text::SetNoFontHandler(nullptr);
}

} // namespace
