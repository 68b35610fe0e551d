// Drawings that show the GDI pixel rules, and the pixels they must give,
// for the drivers whose output is read back as a rendered page: each test
// draws on its own DC, renders its page, and checks the probes here.
#pragma once

#include <windows.h>

#include "platform/gdi/gdi_host.h"
#include "support/pdf_tools.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace drawing_probes {

constexpr int kWhite = 255, kBlack = 0, kGrey = 128;

struct Probe {
    int x, y, expected;
    const char* what;
};

inline void ExpectPixels(const pdf_tools::Gray& image, const std::vector<Probe>& probes)
{
    if (image.width == 0)
        return;
    for (const Probe& p : probes)
        EXPECT_EQ(image.at(p.x, p.y), p.expected) << p.what << " at (" << p.x << "," << p.y << ")";
}

inline std::vector<Probe> operator+(std::vector<Probe> a, const std::vector<Probe>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Rectangles with and without border and fill, and a horizontal and a
// vertical line; leaves the black pen and the null brush selected.
inline void DrawRectanglesAndLines(HDC hdc, HBRUSH grey)
{
    SelectObject(hdc, grey);
    Rectangle(hdc, 10, 10, 50, 30); // black border, grey inside
    SelectObject(hdc, GetStockObject(NULL_PEN));
    Rectangle(hdc, 60, 10, 100, 30); // no border
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    Rectangle(hdc, 110, 10, 150, 30); // no fill
    Rectangle(hdc, 160, 30, 190, 10); // corners given the other way round

    MoveTo(hdc, 10, 50);
    LineTo(hdc, 60, 50);
    MoveTo(hdc, 70, 40);
    LineTo(hdc, 70, 60);
}

inline std::vector<Probe> RectangleAndLineProbes()
{
    return {
        {10, 10, kBlack, "border top-left"},
        {49, 29, kBlack, "border bottom-right, inside"},
        {49, 10, kBlack, "border right column"},
        {50, 10, kWhite, "right edge left out"},
        {10, 30, kWhite, "bottom edge left out"},
        {9, 10, kWhite, "left of the rectangle"},
        {11, 11, kGrey, "inside"},
        {48, 28, kGrey, "inside at the far corner"},
        {60, 10, kGrey, "NULL_PEN: fill reaches the corner"},
        {99, 29, kGrey, "NULL_PEN: last inside pixel"},
        {100, 29, kWhite, "NULL_PEN: right edge left out"},
        {110, 10, kBlack, "NULL_BRUSH: border"},
        {130, 20, kWhite, "NULL_BRUSH: not filled"},
        {160, 10, kBlack, "swapped corners: border"},
        {189, 29, kBlack, "swapped corners: far border"},
        {190, 29, kWhite, "swapped corners: edge left out"},
        {10, 50, kBlack, "line start"},
        {59, 50, kBlack, "line before its end"},
        {60, 50, kWhite, "line end point left out"},
        {35, 49, kWhite, "line is one pixel thick (above)"},
        {35, 51, kWhite, "line is one pixel thick (below)"},
        {70, 40, kBlack, "vertical line start"},
        {70, 59, kBlack, "vertical line before its end"},
        {70, 60, kWhite, "vertical end point left out"},
    };
}

// A five-pointed star crosses itself: its centre is outside under the
// alternate rule and inside under the winding rule. Draws one star under
// each, filled grey without border; leaves the null pen, the grey brush and
// the winding rule selected.
inline void DrawStars(HDC hdc, HBRUSH grey)
{
    POINT star[5] = {{40, 80}, {60, 140}, {10, 100}, {70, 100}, {20, 140}};
    POINT star2[5];
    for (int i = 0; i < 5; ++i)
        star2[i] = {static_cast<int16_t>(star[i].x + 100), star[i].y};
    SelectObject(hdc, grey);
    SelectObject(hdc, GetStockObject(NULL_PEN));
    Polygon(hdc, star, 5);
    SetPolyFillMode(hdc, WINDING);
    Polygon(hdc, star2, 5);
}

inline std::vector<Probe> StarProbes()
{
    return {
        {40, 112, kWhite, "ALTERNATE: the star's centre is a hole"},
        {40, 90, kGrey, "ALTERNATE: a point of the star"},
        {140, 112, kGrey, "WINDING: the star's centre is filled"},
    };
}

// "Hi" in white over a black block: at (20,110) on a grey opaque
// background, at (20,155) transparent.
inline void DrawOpaqueAndTransparentText(HDC hdc)
{
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, 0, 100, 200, 200);
    SetBkColor(hdc, RGB(kGrey, kGrey, kGrey));
    SetTextColor(hdc, RGB(255, 255, 255));
    TextOut(hdc, 20, 110, "Hi", 2); // OPAQUE, the default
    SetBkMode(hdc, TRANSPARENT);
    TextOut(hdc, 20, 155, "Hi", 2);
}

// The opaque text's background fills its extent (w by h) and no more; the
// transparent text's ink lies inside its extent, at least minInk pixels.
inline void ExpectTextInItsExtent(const pdf_tools::Gray& image, int w, int h, int minInk)
{
    ExpectPixels(image, {
        {20, 110, kGrey, "opaque background, top-left"},
        {20 + w - 1, 110 + h - 1, kGrey, "opaque background, bottom-right"},
        {20 + w, 110, kBlack, "right of the extent"},
        {20, 110 + h, kBlack, "below the extent"},
        {20, 155, kBlack, "transparent: background kept"},
    });
    if (image.width == 0)
        return;
    int ink = 0, outside = 0;
    for (int y = 150; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.at(x, y) != kWhite)
                continue;
            bool inside = x >= 20 && x < 20 + w && y >= 155 && y < 155 + h;
            (inside ? ink : outside)++;
        }
    }
    EXPECT_GT(ink, minInk);
    EXPECT_EQ(outside, 0);
}

// An 8 by 4 black raster source with a white pixel at (2,1).
inline std::shared_ptr<gdi::RasterSurface> BlackSourceWithWhitePixel()
{
    auto source = std::make_shared<gdi::RasterSurface>(8, 4, 0xFF000000u);
    source->setPixel(2, 1, 0xFFFFFFFFu);
    return source;
}

// A block copied from that source, PatBlt's blackness and whiteness, a set
// pixel; and what a surface that cannot be read refuses.
inline void DrawBlocksAndPixels(HDC hdc, const char* cannotRead)
{
    HDC memory = gdi::CreateSurfaceDC(BlackSourceWithWhitePixel(), nullptr);
    ASSERT_NE(memory, 0);
    EXPECT_EQ(BitBlt(hdc, 100, 100, 8, 4, memory, 0, 0, SRCCOPY), TRUE);
    DeleteDC(memory);

    EXPECT_EQ(PatBlt(hdc, 10, 10, 30, 20, BLACKNESS), TRUE);
    EXPECT_EQ(PatBlt(hdc, 20, 15, 10, 5, WHITENESS), TRUE);
    EXPECT_EQ(PatBlt(hdc, 0, 0, 5, 5, DSTINVERT), FALSE) << cannotRead;
    EXPECT_EQ(SetPixel(hdc, 60, 60, RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 60, 60), CLR_INVALID);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(hdc, bitmap), 0) << "only memory DCs take bitmaps";
    DeleteObject(bitmap);
}

// (Poppler resamples images onto its own grid, so only the block's place
// and size are checked, not single pixels.)
inline std::vector<Probe> BlockAndPixelProbes()
{
    return {
        {100, 100, kBlack, "copied block, top-left"},
        {106, 103, kBlack, "copied block, near its bottom-right"},
        {110, 100, kWhite, "right of the block"},
        {100, 105, kWhite, "below the block"},
        {99, 100, kWhite, "left of the block"},
        {10, 10, kBlack, "BLACKNESS"},
        {39, 29, kBlack, "BLACKNESS, last pixel"},
        {40, 29, kWhite, "BLACKNESS, right edge left out"},
        {20, 15, kWhite, "WHITENESS over it"},
        {30, 15, kBlack, "WHITENESS, right edge left out"},
        {60, 60, kBlack, "SetPixel"},
        {61, 60, kWhite, "SetPixel is one pixel"},
    };
}

} // namespace drawing_probes
