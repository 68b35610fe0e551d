// GDI's pixel rules in the raster driver: lines without their end point,
// rectangles that leave out the right and bottom edges, polygons filled by
// the alternate or winding rule, all through the mapping and the clip.
#include "support/pixel_canvas.h"

#include "platform/gdi/gdi_host.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;
const COLORREF kGrey = RGB(200, 200, 200);
const std::map<COLORREF, char> kColours = {{kGrey, 'g'}, {RGB(255, 0, 0), 'r'}};

TEST(RasterRules, LineToLeavesOutItsEndPoint)
{
    struct Case {
        const char* name;
        int x0, y0, x1, y1;
        Rows expected;
    };
    const Case cases[] = {
        {"right", 1, 1, 5, 1, {"......", ".####.", "......"}},
        {"left", 5, 1, 1, 1, {"......", "..####", "......"}},
        {"down", 2, 0, 2, 3, {"..#...", "..#...", "..#...", "......"}},
        {"diagonal", 0, 0, 3, 3, {"#.....", ".#....", "..#...", "......"}},
        {"shallow, half-way steps round away from the start", 0, 0, 4, 2, {"#.....", ".##...", "...#..", "......"}},
        {"a point", 2, 1, 2, 1, {"......", "......", "......"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(6, 4);
        MoveTo(canvas.dc, c.x0, c.y0);
        EXPECT_TRUE(LineTo(canvas.dc, c.x1, c.y1));
        EXPECT_EQ(canvas.rows(0, 0, 6, static_cast<int>(c.expected.size())), c.expected);
        EXPECT_EQ(GetCurrentPosition(canvas.dc), DWORD(MAKELONG(c.x1, c.y1)));
    }
}

TEST(RasterRules, ClippedLinesKeepThePixelsOfTheWholeLine)
{
    // The same long line drawn whole on a big canvas and clipped on a small one.
    PixelCanvas big(2100, 1100), small(20, 20);
    SetViewportOrg(big.dc, 1000, 500);
    MoveTo(big.dc, -1000, -497);
    LineTo(big.dc, 1000, 511);
    MoveTo(small.dc, -1000, -497);
    LineTo(small.dc, 1000, 511);
    SetViewportOrg(big.dc, 0, 0);
    EXPECT_EQ(small.rows(0, 0, 20, 20), big.rows(1000, 500, 1020, 520));
    EXPECT_GT(small.count(RGB(0, 0, 0), 0, 0, 20, 20), 10);

    // Lines of every direction that leave the small canvas across a side,
    // a corner, or run along its last row and column.
    const int lines[][4] = {{-5, 3, 25, 17},  {25, 17, -5, 3},  {-5, -3, 25, 30}, {3, -10, 12, 40},
                            {12, 40, 3, -10}, {25, -2, -5, 22}, {-2, 25, 22, -5}, {0, 19, 30, 20},
                            {19, 0, 20, 30},  {2, 5, 17, 14},   {14, 17, 5, 2},   {-1, -1, 21, 21}};
    for (const auto& l : lines) {
        SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
        PixelCanvas whole(60, 70), clipped(20, 20);
        SetViewportOrg(whole.dc, 20, 20);
        MoveTo(whole.dc, l[0], l[1]);
        LineTo(whole.dc, l[2], l[3]);
        MoveTo(clipped.dc, l[0], l[1]);
        LineTo(clipped.dc, l[2], l[3]);
        SetViewportOrg(whole.dc, 0, 0);
        EXPECT_EQ(clipped.rows(0, 0, 20, 20), whole.rows(20, 20, 40, 40));
    }

    // Far beyond 16 bits once mapped: nothing stalls, nothing is out of bounds.
    SetMapMode(small.dc, MM_ANISOTROPIC);
    SetWindowExt(small.dc, 1, 1);
    SetViewportExt(small.dc, 30000, 30000);
    MoveTo(small.dc, -30000, -30000);
    EXPECT_TRUE(LineTo(small.dc, 30000, 30000));
}

TEST(RasterRules, RectangleBordersWithThePenAndFillsWithTheBrush)
{
    struct Case {
        const char* name;
        int pen, brush; // stock pen, or -1 for a grey brush
        int l, t, r, b;
        Rows expected;
    };
    const Case cases[] = {
        {"pen and brush", BLACK_PEN, -1, 1, 1, 6, 5, {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
        {"corners given the other way round", BLACK_PEN, -1, 6, 5, 1, 1,
         {"........", ".#####..", ".#ggg#..", ".#ggg#..", ".#####..", "........"}},
        {"NULL_PEN fills the same area", NULL_PEN, -1, 1, 1, 6, 5,
         {"........", ".ggggg..", ".ggggg..", ".ggggg..", ".ggggg..", "........"}},
        {"NULL_BRUSH fills nothing", BLACK_PEN, NULL_BRUSH, 1, 1, 6, 5,
         {"........", ".#####..", ".#...#..", ".#...#..", ".#####..", "........"}},
        {"one pixel high", BLACK_PEN, -1, 1, 1, 6, 2, {"........", ".#####..", "........"}},
        {"empty", BLACK_PEN, -1, 1, 1, 1, 5, {"........", "........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelCanvas canvas(8, 6);
        HBRUSH grey = CreateSolidBrush(kGrey);
        SelectObject(canvas.dc, GetStockObject(c.pen));
        SelectObject(canvas.dc, c.brush < 0 ? grey : GetStockObject(c.brush));
        EXPECT_TRUE(Rectangle(canvas.dc, c.l, c.t, c.r, c.b));
        EXPECT_EQ(canvas.rows(0, 0, 8, static_cast<int>(c.expected.size()), kColours), c.expected);
        SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(grey);
    }
}

TEST(RasterRules, WidePensAndMappedCoordinates)
{
    PixelCanvas canvas(10, 8);
    HPEN red = CreatePen(PS_SOLID, 2, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(canvas.dc, red);
    Rectangle(canvas.dc, 0, 0, 7, 6);
    const Rows wide = {"rrrrrrr...", "rrrrrrr...", "rr...rr...", "rr...rr...", "rrrrrrr...", "rrrrrrr...", ".........."};
    EXPECT_EQ(canvas.rows(0, 0, 10, 7, kColours), wide);
    SelectObject(canvas.dc, old);
    DeleteObject(red);

    // Scaled by 2 and moved by the origins: (1,1)-(3,3) covers pixels 3..6, 2..5.
    PatBlt(canvas.dc, 0, 0, 10, 8, WHITENESS);
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExt(canvas.dc, 1, 1);
    SetViewportExt(canvas.dc, 2, 2);
    SetViewportOrg(canvas.dc, 1, 0);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(canvas.dc, 1, 1, 3, 3);
    SetMapMode(canvas.dc, MM_TEXT);
    SetViewportOrg(canvas.dc, 0, 0);
    const Rows mapped = {"..........", "..........", "...####...", "...####...", "...####...", "...####...", ".........."};
    EXPECT_EQ(canvas.rows(0, 0, 10, 7), mapped);
}

TEST(RasterRules, PolygonClosesFillsAndBorders)
{
    POINT diamond[4] = {{4, 0}, {8, 4}, {4, 8}, {0, 4}};
    PixelCanvas canvas(10, 10);
    HBRUSH grey = CreateSolidBrush(kGrey);
    SelectObject(canvas.dc, grey);
    EXPECT_TRUE(Polygon(canvas.dc, diamond, 4));
    const Rows bordered = {
        "....#.....", "...#g#....", "..#ggg#...", ".#ggggg#..", "#ggggggg#.",
        ".#ggggg#..", "..#ggg#...", "...#g#....", "....#.....", "..........",
    };
    EXPECT_EQ(canvas.rows(0, 0, 10, 10, kColours), bordered);

    // Without a pen: the fill alone, without the right and bottom edges.
    PatBlt(canvas.dc, 0, 0, 10, 10, WHITENESS);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    Polygon(canvas.dc, diamond, 4);
    const Rows filled = {
        "..........", "...gg.....", "..gggg....", ".gggggg...", "gggggggg..",
        ".gggggg...", "..gggg....", "...gg.....", "..........", "..........",
    };
    EXPECT_EQ(canvas.rows(0, 0, 10, 10, kColours), filled);

    // NULL_BRUSH: only the closed border, the last side included.
    PatBlt(canvas.dc, 0, 0, 10, 10, WHITENESS);
    SelectObject(canvas.dc, GetStockObject(BLACK_PEN));
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    POINT triangle[3] = {{0, 0}, {6, 0}, {0, 6}};
    Polygon(canvas.dc, triangle, 3);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 0, 0, 10, 10), 18);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc, 0, 5), RGB(0, 0, 0)) << "the closing side";
    DeleteObject(grey);
}

TEST(RasterRules, AlternateAndWindingFillRules)
{
    // The same square traced twice: covered twice, so the alternate rule
    // leaves it empty and the winding rule fills it.
    POINT twice[8] = {{1, 1}, {7, 1}, {7, 7}, {1, 7}, {1, 1}, {7, 1}, {7, 7}, {1, 7}};
    PixelCanvas canvas(8, 8);
    SelectObject(canvas.dc, GetStockObject(NULL_PEN));
    SelectObject(canvas.dc, GetStockObject(BLACK_BRUSH));
    Polygon(canvas.dc, twice, 8);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 0, 0, 8, 8), 0);
    EXPECT_EQ(SetPolyFillMode(canvas.dc, WINDING), ALTERNATE);
    Polygon(canvas.dc, twice, 8);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 0, 0, 8, 8), 36);
    EXPECT_EQ(canvas.count(RGB(0, 0, 0), 1, 1, 7, 7), 36);
}

TEST(RasterRules, ASurfaceDcDrawsOnlyInsideItsClip)
{
    auto surface = std::make_shared<gdi::RasterSurface>(6, 4);
    RECT clip{2, 1, 5, 3};
    HDC dc = gdi::CreateSurfaceDC(surface, &clip);
    ASSERT_NE(dc, 0);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 6, 4, BLACKNESS));
    MoveTo(dc, 0, 3);
    LineTo(dc, 6, 3);
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF(CLR_INVALID)) << "outside the clip";
    EXPECT_EQ(SetPixel(dc, 5, 1, 0), COLORREF(CLR_INVALID));
    Rows seen;
    for (int y = 0; y < 4; ++y) {
        std::string row;
        for (int x = 0; x < 6; ++x)
            row += surface->pixel(x, y) == 0xFF000000u ? '#' : '.';
        seen.push_back(row);
    }
    EXPECT_EQ(seen, (Rows{"......", "..###.", "..###.", "......"}));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
    EXPECT_EQ(SelectObject(dc, bitmap), 0) << "only memory DCs hold bitmaps";
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 6);
    EXPECT_TRUE(DeleteDC(dc));
    DeleteObject(bitmap);
    EXPECT_EQ(gdi::CreateSurfaceDC(nullptr, nullptr), 0);
}

} // namespace
