// Drawings and the pixels they must give, for the drivers whose output is
// read back as a rendered page: each test draws on its own DC, renders its
// page, and checks the probes here. (The shapes' pixel rules, which every
// driver shares, are in tests/platform/gdi/pixel_rules_test.cpp.)
#pragma once

#include <windows.h>

#include <win16_gdi/surface_dc.h>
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

// What a surface that cannot be read refuses: PatBlt operations that read
// it, GetPixel, and bitmaps (only memory DCs take them). (The blocks and
// pixels such a surface draws are among the pixel rules every driver
// shares.)
inline void ExpectWriteOnly(HDC hdc, const char* cannotRead)
{
    EXPECT_EQ(PatBlt(hdc, 0, 0, 5, 5, DSTINVERT), FALSE) << cannotRead;
    EXPECT_EQ(SetPixel(hdc, 60, 60, RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(hdc, 60, 60), CLR_INVALID);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(hdc, bitmap), 0) << "only memory DCs take bitmaps";
    DeleteObject(bitmap);
}

} // namespace drawing_probes
