// The raster driver's clip: a clipped line keeps the pixels of the whole
// line, and a surface DC draws only inside its clip rectangle. (The pixel
// rules every driver shares are in pixel_rules_test.cpp.)
#include "pixel_canvas.h"

#include "platform/gdi/gdi_host.h"

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;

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
