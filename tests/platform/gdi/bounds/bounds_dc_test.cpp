// The bounds every DC accumulates (SetBoundsRect, GetBoundsRect) and the
// bounds DC, which draws nothing, accumulates from the start and measures
// text as a memory DC does: the box of the pixels a drawing covers, ends of
// lines included.
#include <plotvue_platform/bounds_dc.h>
#include <plotvue_platform/svg_dc.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// One drawing and the box it should leave. The expected box is in device pixels with right and
// bottom counted in, so a lone pixel has left equal to right. An expected value of {} stands for
// the box that gdi::DrawnBox holds by default, which is what a DC with nothing drawn must report.
struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    gdi::DrawnBox expected;
};

// Each drawing gets a fresh bounds DC, so its position starts at 0, 0 and no earlier box leaks in.
// The checks are EXPECT, because gtest's ASSERT macros can't be used in a function that returns a
// value. The box has to be read before DeleteDC ends the handle.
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

// A RECT leaves out its right and bottom edges, unlike a DrawnBox: pixels 0 to 9 read as 0 to 10
// here.
void ExpectRect(const RECT& r, int left, int top, int right, int bottom)
{
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
}

TEST(BoundsDC, KeepsTheBoxOfEachKindOfCall)
{
    const std::vector<Case> cases = {
        // From the current position (0, 0 at first) to the end point, kept.
        {"a line from the start position", [](HDC dc) { LineTo(dc, 30, -4); }, {0, -4, 30, 0}},
        {"moved, then two lines",
         [](HDC dc) {
             // The position before the move, 0, 0, must not enter the box. LineTo carries the
             // position on, so the second line starts at 15, 25 and the union spans x 10 to 15 and
             // y 20 to 40.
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
             // Vertices count as covered pixels, so the largest x and y, 8 and 9, stay in the box,
             // where the rectangle above loses one on each of those sides.
             POINT p[3] = {{4, 9}, {-2, 3}, {8, 1}};
             Polygon(dc, p, 3);
         },
         {-2, 1, 8, 9}},
        {"a polygon of one point is refused and adds nothing",
         [](HDC dc) {
             POINT p[1] = {{4, 9}};
             Polygon(dc, p, 1);
         },
         {}},
        {"no characters, no box", [](HDC dc) { TextOut(dc, 50, 60, "", 0); }, {}},
        {"a block's pixels, whichever way it is given",
         [](HDC dc) {
             // The first block covers x 10 to 14 and y 10 to 12. The second runs left and up from
             // 40, 30, which itself stays out, and covers x 30 to 39 and y 25 to 29. Together they
             // give 10, 10 to 39, 29.
             PatBlt(dc, 10, 10, 5, 3, WHITENESS);
             PatBlt(dc, 40, 30, -10, -5, BLACKNESS);
         },
         {10, 10, 39, 29}},
        {"a block of no width covers nothing", [](HDC dc) { PatBlt(dc, 10, 10, 0, 30, WHITENESS); }, {}},
        {"a pixel", [](HDC dc) { SetPixel(dc, 3, -7, 0); }, {3, -7, 3, -7}},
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
    // The reference extent is measured at run time, because it depends on the font. The width is
    // in the low word and the height in the high word.
    HDC memory = CreateCompatibleDC(0);
    DWORD onMemory = GetTextExtent(memory, "Wide text", 9);
    DeleteDC(memory);
    // With a width of 0 the text would cover no pixel and the sums below would mean nothing, so
    // the test stops here.
    ASSERT_NE(LOWORD(onMemory), 0);

    HDC dc = gdi::CreateBoundsDC();
    EXPECT_EQ(GetTextExtent(dc, "Wide text", 9), onMemory);
    // The start lies 7 short of 32767, the largest 16-bit value, so text wider than 8 pixels runs
    // past it.
    TextOut(dc, 32760, 100, "Wide text", 9);
    gdi::DrawnBox box;
    ASSERT_TRUE(gdi::DrawnBounds(dc, box));
    // Past what 16 bits hold: the box is not cut to a RECT; GetBoundsRect's
    // is.
    EXPECT_EQ(box.left, 32760);
    EXPECT_EQ(box.right, 32760 + LOWORD(onMemory) - 1);
    EXPECT_EQ(box.bottom, 100 + HIWORD(onMemory) - 1);
    RECT r;
    EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_SET | DCB_ENABLE);
    // The right edge stops at 32767, while the bottom still fits and is one more than the
    // inclusive bottom of the box.
    ExpectRect(r, 32760, 100, 32767, 100 + HIWORD(onMemory));
    DeleteDC(dc);
}

// The core accumulates, so a DC of any driver keeps the same bounds of the
// same drawing: a memory DC's bitmap, a metafile's records, an SVG picture.
TEST(BoundsRect, EveryKindOfDCAccumulatesTheSameOnceEnabled)
{
    // Release is kept per kind because a metafile DC is ended by CloseMetaFile, which yields a
    // metafile that must then be deleted, while the others take DeleteDC.
    struct Kind {
        const char* name;
        std::function<HDC()> make;
        std::function<void(HDC)> release;
    };
    auto deleteDC = [](HDC dc) { DeleteDC(dc); };
    const Kind kinds[] = {
        {"memory", [] { return CreateCompatibleDC(0); }, deleteDC},
        {"metafile", [] { return CreateMetaFile(nullptr); }, [](HDC dc) { DeleteMetaFile(CloseMetaFile(dc)); }},
        {"svg picture", [] { return gdi::CreateSvgDC(50, 50); }, deleteDC},
    };
    HDC memory = CreateCompatibleDC(0);
    const DWORD extent = GetTextExtent(memory, "Ab", 2);
    DeleteDC(memory);

    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        HDC dc = kind.make();
        ASSERT_NE(dc, 0);
        // Filled with ones so that the zeros expected for empty bounds can only come from the
        // call.
        RECT r = {1, 1, 1, 1};
        // Off for a new DC: drawing adds nothing.
        Rectangle(dc, 0, 0, 40, 40);
        EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_RESET | DCB_DISABLE);
        ExpectRect(r, 0, 0, 0, 0);

        // The answer is the state before the call, so enabling still reports disabled.
        EXPECT_EQ(SetBoundsRect(dc, nullptr, DCB_ENABLE), DCB_RESET | DCB_DISABLE);
        // Top 2 and right 25 come from the rectangle, left 3 and the bottom from the text. The
        // line ends at 12, 8 inside that. The right edge holds only while "Ab" is at most 22 wide,
        // since 3 + 22 = 25.
        MoveTo(dc, 5, 6);
        LineTo(dc, 12, 8);
        Rectangle(dc, 20, 2, 25, 4);
        TextOut(dc, 3, 30, "Ab", 2);
        EXPECT_EQ(GetBoundsRect(dc, &r, 0), DCB_SET | DCB_ENABLE);
        ExpectRect(r, 3, 2, 25, 30 + HIWORD(extent));

        kind.release(dc);
    }
}

TEST(BoundsRect, FlagsSetResetAndSwitchAccumulation)
{
    HDC dc = CreateCompatibleDC(0);
    RECT r;
    // The steps share one DC and each starts from the bounds the one before left, so their order
    // matters. For the bounds calls the answer describes the state before the step, for drawing
    // calls it is TRUE.
    struct Step {
        const char* name;
        std::function<UINT()> call;
        UINT answer;     // what the call returns
        RECT after;      // GetBoundsRect's rectangle after it
        UINT stateAfter; // and its state
    };
    const RECT small = {5, 5, 8, 9}, corner = {0, 0, 2, 2}, far = {20, 20, 30, 30}, none = {0, 0, 0, 0};
    // clang-format off
    const std::vector<Step> steps = {
        {"enable", [&] { return SetBoundsRect(dc, nullptr, DCB_ENABLE); }, DCB_RESET | DCB_DISABLE, none,
         DCB_RESET | DCB_ENABLE},
        {"a line", [&] { return UINT(LineTo(dc, 10, 10)); }, TRUE, {0, 0, 11, 11}, DCB_SET | DCB_ENABLE},
        {"read and reset", [&] { return GetBoundsRect(dc, &r, DCB_RESET); }, DCB_SET | DCB_ENABLE, none,
         DCB_RESET | DCB_ENABLE},
        {"accumulate a rectangle", [&] { return SetBoundsRect(dc, &small, DCB_ACCUMULATE); },
         DCB_RESET | DCB_ENABLE, small, DCB_SET | DCB_ENABLE},
        {"accumulate another: the union", [&] { return SetBoundsRect(dc, &corner, DCB_ACCUMULATE); },
         DCB_SET | DCB_ENABLE, {0, 0, 8, 9}, DCB_SET | DCB_ENABLE},
        {"set: reset, then accumulate", [&] { return SetBoundsRect(dc, &far, DCB_SET); }, DCB_SET | DCB_ENABLE,
         far, DCB_SET | DCB_ENABLE},
        {"disable", [&] { return SetBoundsRect(dc, nullptr, DCB_DISABLE); }, DCB_SET | DCB_ENABLE, far,
         DCB_SET | DCB_DISABLE},
        {"drawing while disabled adds nothing", [&] { return UINT(Rectangle(dc, 100, 100, 200, 200)); }, TRUE, far,
         DCB_SET | DCB_DISABLE},
        {"accumulating by hand still works", [&] { return SetBoundsRect(dc, &corner, DCB_ACCUMULATE); },
         DCB_SET | DCB_DISABLE, {0, 0, 30, 30}, DCB_SET | DCB_DISABLE},
        {"reset", [&] { return SetBoundsRect(dc, nullptr, DCB_RESET); }, DCB_SET | DCB_DISABLE, none,
         DCB_RESET | DCB_DISABLE},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.call(), step.answer);
        // Read with flags 0, which leaves the bounds alone for the next step. Passing DCB_RESET
        // here would empty them.
        RECT now = {1, 1, 1, 1};
        EXPECT_EQ(GetBoundsRect(dc, &now, 0), step.stateAfter);
        ExpectRect(now, step.after.left, step.after.top, step.after.right, step.after.bottom);
    }
    DeleteDC(dc);

    // A null DC answers 0, which is distinct from the states above, as those carry at least an
    // enable or disable flag.
    EXPECT_EQ(SetBoundsRect(0, nullptr, DCB_ENABLE), 0u);
    EXPECT_EQ(GetBoundsRect(0, &r, 0), 0u);
    gdi::DrawnBox box;
    EXPECT_FALSE(gdi::DrawnBounds(0, box));
}

// Kept in device pixels, given and read back in logical coordinates.
TEST(BoundsRect, LogicalCoordinatesThroughTheMapping)
{
    HDC dc = gdi::CreateBoundsDC();
    // Logical 100, 50 now falls on device 0, 0. The rectangle covers device pixels 0 to 9 each
    // way, and its exclusive edge 10 reads back as 100 + 10 = 110.
    SetWindowOrg(dc, 100, 50);
    Rectangle(dc, 100, 50, 110, 60);
    gdi::DrawnBox box;
    ASSERT_TRUE(gdi::DrawnBounds(dc, box));
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 9);
    EXPECT_EQ(box.bottom, 9);
    RECT r;
    // The reset matters: the next drawing should give the same device box, so a leftover one would
    // let the checks pass with nothing drawn.
    GetBoundsRect(dc, &r, DCB_RESET);
    ExpectRect(r, 100, 50, 110, 60);

    // Two logical units to the pixel, y upwards.
    SetWindowOrg(dc, 0, 0);
    // The mode has to change before the extents, which MM_TEXT ignores.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 2, -2);
    SetViewportExt(dc, 1, 1);
    // 20 / 2 and -20 / -2 both give device 10, an edge left out, so the box ends at 9.
    Rectangle(dc, 0, 0, 20, -20);
    ASSERT_TRUE(gdi::DrawnBounds(dc, box));
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 9);
    EXPECT_EQ(box.bottom, 9);
    GetBoundsRect(dc, &r, DCB_RESET);
    // Device y 0 to 10 is logical 0 to -20. The rectangle comes back ordered, with the smaller
    // number as top although y points upwards.
    ExpectRect(r, 0, -20, 20, 0);
    // Top and bottom are given in the opposite order. In device pixels this is x 2 to 5 and y 2 to
    // 6. Even coordinates divide by 2 exactly, so the round trip loses nothing and only the order
    // of top and bottom changes.
    const RECT given = {4, -4, 10, -12};
    SetBoundsRect(dc, &given, DCB_ACCUMULATE);
    GetBoundsRect(dc, &r, 0);
    ExpectRect(r, 4, -12, 10, -4);
    DeleteDC(dc);
}

} // namespace
