// The raster driver's own clip: a surface DC draws only inside its clip
// rectangle. (The pixel rules every driver shares, lines clipped at the
// picture's edge among them, are in tests/platform/gdi/pixel_rules_test.cpp.)
#include "support/pixel_canvas.h"

#include <win16_gdi/surface_dc.h>

#include <gtest/gtest.h>

namespace {

using Rows = std::vector<std::string>;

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
