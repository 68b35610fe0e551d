// The bounds DC keeps the box of the pixels a drawing covers, ends of lines
// included, and measures text as a memory DC does.
#include "platform/gdi/bounds/bounds_dc.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    gdi::DrawnBox expected;
};

gdi::DrawnBox Drawn(const std::function<void(HDC)>& draw)
{
    HDC dc = gdi::CreateBoundsDC();
    EXPECT_NE(dc, 0);
    draw(dc);
    gdi::DrawnBox box;
    EXPECT_TRUE(gdi::DrawnBounds(dc, box));
    DeleteDC(dc);
    return box;
}

TEST(BoundsDC, KeepsTheBoxOfEachKindOfCall)
{
    const std::vector<Case> cases = {
        // From the current position (0, 0 at first) to the end point, kept.
        {"a line from the start position", [](HDC dc) { LineTo(dc, 30, -4); }, {0, -4, 30, 0}},
        {"moved, then two lines",
         [](HDC dc) {
             MoveTo(dc, 10, 20);
             LineTo(dc, 15, 25);
             LineTo(dc, 12, 40);
         },
         {10, 20, 15, 40}},
        {"a rectangle leaves out its right and bottom edges",
         [](HDC dc) { Rectangle(dc, -3, 5, 7, 9); },
         {-3, 5, 6, 8}},
        {"a polygon's vertices",
         [](HDC dc) {
             POINT p[3] = {{4, 9}, {-2, 3}, {8, 1}};
             Polygon(dc, p, 3);
         },
         {-2, 1, 8, 9}},
        {"no characters, no box", [](HDC dc) { TextOut(dc, 50, 60, "", 0); }, {}},
        {"pixels and fills are not lines or text",
         [](HDC dc) {
             PatBlt(dc, 0, 0, 100, 100, WHITENESS);
             SetPixel(dc, 3, 3, 0);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gdi::DrawnBox box = Drawn(c.draw);
        EXPECT_EQ(box.left, c.expected.left);
        EXPECT_EQ(box.top, c.expected.top);
        EXPECT_EQ(box.right, c.expected.right);
        EXPECT_EQ(box.bottom, c.expected.bottom);
    }
}

TEST(BoundsDC, TextIsMeasuredAsOnAMemoryDC)
{
    HDC memory = CreateCompatibleDC(0);
    DWORD onMemory = GetTextExtent(memory, "Wide text", 9);
    DeleteDC(memory);
    ASSERT_NE(LOWORD(onMemory), 0);

    HDC dc = gdi::CreateBoundsDC();
    EXPECT_EQ(GetTextExtent(dc, "Wide text", 9), onMemory);
    TextOut(dc, 32760, 100, "Wide text", 9);
    gdi::DrawnBox box;
    ASSERT_TRUE(gdi::DrawnBounds(dc, box));
    DeleteDC(dc);
    // Past what 16 bits hold: the box is not cut to a RECT.
    EXPECT_EQ(box.left, 32760);
    EXPECT_EQ(box.right, 32760 + LOWORD(onMemory) - 1);
    EXPECT_EQ(box.bottom, 100 + HIWORD(onMemory) - 1);
}

TEST(BoundsDC, OtherDCsHaveNoBounds)
{
    HDC memory = CreateCompatibleDC(0);
    gdi::DrawnBox box;
    EXPECT_FALSE(gdi::DrawnBounds(memory, box));
    EXPECT_FALSE(gdi::DrawnBounds(0, box));
    DeleteDC(memory);
}

} // namespace
