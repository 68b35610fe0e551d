// Memory DCs and bitmaps: the default 1x1 monochrome bitmap, block
// transfers, pixels, bitmap bits and device capabilities.
#include "support/pixel_canvas.h"

#include <win16_gdi/surface_dc.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Rows = std::vector<std::string>;

// A DC with no bitmap selected still takes drawing, but holds one pixel that can only be black or
// white. SetPixel therefore returns the colour that was stored, not the one asked for: 250, 240,
// 230 comes back as pure white.
TEST(RasterMemoryDc, WithoutABitmapItDrawsIntoOneMonochromePixel)
{
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 1);
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(250, 240, 230)), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(SetPixel(dc, 0, 0, RGB(200, 0, 0)), RGB(0, 0, 0)) << "dark red is nearer black";
    // Column 1 already lies outside a surface one pixel wide, so there is no colour to return.
    EXPECT_EQ(GetPixel(dc, 1, 0), COLORREF(CLR_INVALID));
    // Shapes and text larger than the bitmap are clipped, and the calls still report success.
    EXPECT_TRUE(Rectangle(dc, -5, -5, 5, 5));
    EXPECT_TRUE(TextOut(dc, 0, 0, "Hello", 5));
    DeleteDC(dc);
}

TEST(RasterMemoryDc, PatBltFillsWithWhiteBlackOrTheBrush)
{
    PixelCanvas canvas(6, 3);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(canvas.dc, red);
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 2, 3, BLACKNESS));
    // Starting at 4 with width -2, the block covers columns 2 and 3, so column 4 stays white in
    // the rows below.
    EXPECT_TRUE(PatBlt(canvas.dc, 4, 0, -2, 2, PATCOPY)) << "a negative width reaches left";
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 1, 1, WHITENESS));
    EXPECT_FALSE(PatBlt(canvas.dc, 0, 0, 1, 1, SRCCOPY)) << "needs a source";
    EXPECT_EQ(canvas.rows(0, 0, 6, 3, {{RGB(255, 0, 0), 'r'}}), (Rows{".#rr..", "##rr..", "##...."}));
    // With a null brush PATCOPY succeeds but paints nothing. Selecting the stock brush also takes
    // the red one out of the DC before it is deleted.
    SelectObject(canvas.dc, GetStockObject(NULL_BRUSH));
    EXPECT_TRUE(PatBlt(canvas.dc, 0, 0, 6, 3, PATCOPY));
    EXPECT_EQ(GetPixel(canvas.dc, 5, 2), RGB(255, 255, 255));
    DeleteObject(red);
}

TEST(RasterMemoryDc, BitBltCopiesBlocksBetweenAndWithinDcs)
{
    // The source's two black corners show where a block lands: copied to x = 1, (0,0) arrives at
    // (1,0) and (3,3) at (4,3).
    PixelCanvas source(4, 4), target(6, 4);
    SetPixel(source.dc, 0, 0, 0);
    SetPixel(source.dc, 3, 3, 0);
    EXPECT_TRUE(BitBlt(target.dc, 1, 0, 4, 4, source.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(target.rows(0, 0, 6, 4), (Rows{".#....", "......", "......", "....#."}));
    // Overlapping blocks of one bitmap copy as a whole.
    EXPECT_TRUE(BitBlt(target.dc, 2, 0, 4, 4, target.dc, 1, 0, SRCCOPY));
    // Columns 1 to 4 moved to 2 to 5. Column 1 is outside the destination and keeps its black
    // pixel. A plain left-to-right copy within the bitmap would have smeared that pixel along the
    // whole row.
    EXPECT_EQ(target.rows(0, 0, 6, 4), (Rows{".##...", "......", "......", ".....#"}));
    // Parts of the block outside the source stay as they were.
    EXPECT_TRUE(BitBlt(target.dc, 0, 0, 6, 4, source.dc, 2, 2, SRCCOPY));
    // From (2,2) the source has only 2x2 pixels left, so only the target's top-left 2x2 changes:
    // (1,0) turns white and (1,1) takes the black corner, while (2,0) survives.
    EXPECT_EQ(target.rows(0, 0, 6, 4), (Rows{"..#...", ".#....", "......", ".....#"}));
    EXPECT_TRUE(BitBlt(target.dc, 0, 0, 2, 2, 0, 0, 0, WHITENESS)) << "no source needed";
    EXPECT_FALSE(BitBlt(target.dc, 0, 0, 2, 2, 0, 0, 0, SRCCOPY));
}

TEST(RasterMemoryDc, BitmapBitsAndDescriptionFollowTheWin16Layout)
{
    // 10x2 monochrome: rows of 2 bytes (padded to 16 bits), leftmost pixel in bit 7, 1 white.
    const uint8_t mono[4] = {0xA0, 0x40, 0xFF, 0xC0};
    // 0xA0 is 1010 0000, so pixels 0 and 2 of the first row are white. Pixels 8 and 9 come from
    // the top two bits of the second byte, 0x40: black, then white.
    HBITMAP bitmap = CreateBitmap(10, 2, 1, 1, reinterpret_cast<LPCSTR>(mono));
    ASSERT_NE(bitmap, 0);
    BITMAP bm{};
    ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 10);
    EXPECT_EQ(bm.bmHeight, 2);
    EXPECT_EQ(bm.bmWidthBytes, 2);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    uint8_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(bitmap, sizeof back, reinterpret_cast<LPSTR>(back)), 4);
    EXPECT_EQ(std::memcmp(back, mono, 4), 0);
    // Surface pixels read as 0xAARRGGBB and are opaque even for a monochrome bitmap.
    EXPECT_EQ(gdi::BitmapSurface(bitmap)->pixel(0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(gdi::BitmapSurface(bitmap)->pixel(1, 0), 0xFF000000u);
    DeleteObject(bitmap);

    // 32-bit: B, G, R, 0xFF per pixel; a short buffer gets only what fits.
    PixelCanvas canvas(3, 1);
    // Pixel 1 starts at byte 4, and its blue, 0x33, comes first.
    SetPixel(canvas.dc, 1, 0, RGB(0x11, 0x22, 0x33));
    ASSERT_EQ(GetObject(canvas.bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidthBytes, 12);
    EXPECT_EQ(bm.bmBitsPixel, 32);
    uint8_t bits[12] = {};
    EXPECT_EQ(GetBitmapBits(canvas.bitmap, 12, reinterpret_cast<LPSTR>(bits)), 12);
    EXPECT_EQ(bits[4], 0x33);
    EXPECT_EQ(bits[5], 0x22);
    EXPECT_EQ(bits[6], 0x11);
    EXPECT_EQ(bits[7], 0xFF);
    // The count returned is the smaller of the size asked for and the bitmap's 12 bytes.
    EXPECT_EQ(GetBitmapBits(canvas.bitmap, 5, reinterpret_cast<LPSTR>(bits)), 5);
    EXPECT_EQ(GetBitmapBits(canvas.bitmap, 100, reinterpret_cast<LPSTR>(bits)), 12);

    // An empty size gives a 1x1 monochrome bitmap, as in Windows.
    HBITMAP empty = CreateCompatibleBitmap(canvas.dc, 0, 5);
    ASSERT_EQ(GetObject(empty, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    DeleteObject(empty);
}

TEST(RasterMemoryDc, DeviceCapsDescribeTheSelectedBitmap)
{
    PixelCanvas canvas(320, 200);
    struct Case {
        int index, value;
    };
    // The millimetre sizes follow from 96 dots per inch and are cut off, not rounded: 320 * 25.4 /
    // 96 = 84.67 gives 84, and 200 gives 52.9, so 52. An unknown index answers 0.
    const Case cases[] = {{HORZRES, 320},
                          {VERTRES, 200},
                          {BITSPIXEL, 32},
                          {PLANES, 1},
                          {LOGPIXELSX, 96},
                          {LOGPIXELSY, 96},
                          {TECHNOLOGY, DT_RASDISPLAY},
                          {HORZSIZE, 84},
                          {VERTSIZE, 52},
                          {999, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(GetDeviceCaps(canvas.dc, c.index), c.value) << c.index;
}

TEST(RasterMemoryDc, TheClipboardSequenceLeavesAWhiteBitmapWithTheDrawing)
{
    HDC window = CreateCompatibleDC(0);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, 40, 30);
    // The previous bitmap is kept so that it can be selected back, which releases the new one
    // before its DC is deleted.
    HGDIOBJ old = SelectObject(memory, bitmap);
    PatBlt(memory, 0, 0, 40, 30, WHITENESS);
    SetWindowOrg(memory, 0, 0);
    MoveTo(memory, 0, 10);
    // LineTo leaves out its end point, so going to 40 blackens columns 0 to 39, the full width.
    LineTo(memory, 40, 10);
    EXPECT_EQ(SelectObject(memory, old), bitmap);
    DeleteDC(memory);
    DeleteDC(window);
    // The bitmap outlives both DCs, and its pixels stay readable until DeleteObject.
    auto pixels = gdi::BitmapSurface(bitmap);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->pixel(39, 10), 0xFF000000u);
    EXPECT_EQ(pixels->pixel(39, 29), 0xFFFFFFFFu);
    // A handle that is no bitmap has no surface.
    EXPECT_EQ(gdi::BitmapSurface(GetStockObject(BLACK_PEN)), nullptr);
    EXPECT_TRUE(DeleteObject(bitmap));
}

} // namespace
