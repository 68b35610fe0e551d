// The indexed and the 32-bit form of a surface hold the same pixels and
// encode to the same PNG and BMP bytes, whatever is drawn: fills that reset
// the palette, more colours than a palette holds, rows copied in.
#include <win16_gdi/image_writer.h>
#include <win16_gdi/raster_surface.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using gdi::RasterSurface;

constexpr int kWidth = 37, kHeight = 11;

uint32_t Colour(int i)
{
    return 0xFF000000u | static_cast<uint32_t>(i * 0x010203 + 0x405060);
}

// A one-pixel line from (x0, y0) to (x1, y1), the end left out, as the
// painter hands a line wholly inside the surface to lineRun().
void Line(RasterSurface& s, int x0, int y0, int x1, int y1, uint32_t colour)
{
    int dx = x1 - x0, dy = y1 - y0, adx = std::abs(dx), ady = std::abs(dy);
    bool xMajor = adx >= ady;
    int major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1, minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    s.lineRun(x0, y0, xMajor, majorStep, minorStep, major, major, 2 * minor, 2 * major, colour);
}

void LinesEveryWay(RasterSurface& s, uint32_t colour)
{
    Line(s, 0, 0, 36, 10, colour);
    Line(s, 36, 0, 0, 10, colour);
    Line(s, 5, 10, 9, 0, colour);
    Line(s, 30, 0, 25, 10, colour);
    Line(s, 36, 5, 0, 5, colour);
    Line(s, 3, 0, 3, 10, colour);
}

struct Drawing {
    const char* name;
    std::function<void(RasterSurface&)> draw;
    bool staysIndexed;
};

const std::vector<Drawing>& Drawings()
{
    static const std::vector<Drawing> drawings = {
        {"never drawn on", [](RasterSurface&) {}, true},
        {"whole fill, then shapes",
         [](RasterSurface& s) {
             s.fillRect(0, 0, kWidth, kHeight, 0xFFFFFFFFu);
             s.fillRect(3, 2, 20, 9, Colour(1));
             s.fillSpan(5, 0, kWidth, Colour(2));
             s.setPixel(36, 10, Colour(3));
         },
         true},
        // The first colour is drawn over everywhere: the PNG palette must
        // not keep it, and must list the rest in the order they appear.
        {"overdrawn colour and a late whole fill",
         [](RasterSurface& s) {
             s.fillRect(1, 1, 30, 10, Colour(4));
             s.fill(Colour(5));
             s.fillRect(10, 0, 12, kHeight, Colour(6));
             s.fillSpan(0, 0, 3, Colour(7));
         },
         true},
        // Palette entries added in another order than the picture shows
        // them, two of them the same colour but for the alpha byte.
        {"entries out of order, one colour twice",
         [](RasterSurface& s) {
             s.fillSpan(5, 0, 10, 0x7F112233u);
             s.fillSpan(2, 4, 8, 0xFF112233u);
             s.fillSpan(1, 30, 33, Colour(8));
             s.setPixel(0, 9, Colour(9));
             s.fillSpan(9, 0, 2, Colour(10));
         },
         true},
        // Two colours, one bit a pixel, the fill's entry not the first seen.
        {"two colours, the later entry first",
         [](RasterSurface& s) {
             s.fillSpan(0, 0, kWidth, Colour(11));
             s.fillRect(9, 3, 30, 8, Colour(11));
         },
         true},
        // Ten colours pack 4 bits a pixel, a hundred 8.
        {"ten colours in stripes",
         [](RasterSurface& s) {
             for (int x = 0; x < kWidth; ++x)
                 s.fillRect(x, x % 3, x + 1, kHeight, Colour(x / 4));
         },
         true},
        {"a hundred colours",
         [](RasterSurface& s) {
             for (int i = 0; i < 100; ++i)
                 s.fillSpan(i % kHeight, i % 29, i % 29 + 8, Colour(i));
         },
         true},
        {"more colours than a palette",
         [](RasterSurface& s) {
             s.fillRect(2, 2, 9, 9, Colour(9));
             for (int i = 0; i < 300; ++i)
                 s.setPixel(i % kWidth, i / kWidth, Colour(i + 10));
             s.fillRect(20, 5, 30, 8, Colour(1));
         },
         false},
        // Short spans, as glyphs draw them, of every length to past 16.
        {"spans of every length",
         [](RasterSurface& s) {
             for (int n = 1; n <= 20; ++n)
                 s.fillSpan(n % kHeight, n, n + n, Colour(n % 3));
         },
         true},
        {"lines every way",
         [](RasterSurface& s) {
             LinesEveryWay(s, Colour(1));
             LinesEveryWay(s, Colour(2));
         },
         true},
        // The line's colour is the 257th: the surface turns 32-bit first.
        {"lines past a palette's worth",
         [](RasterSurface& s) {
             for (int i = 0; i < 255; ++i)
                 s.setPixel(i % kWidth, i / kWidth, Colour(i + 10));
             LinesEveryWay(s, Colour(1));
             LinesEveryWay(s, Colour(2));
         },
         false},
        {"copied rows past a palette's worth",
         [](RasterSurface& s) {
             std::vector<uint32_t> row(kWidth);
             for (int y = 0; y < kHeight; ++y) {
                 for (int x = 0; x < kWidth; ++x)
                     row[static_cast<std::size_t>(x)] = Colour(y * kWidth + x);
                 s.writeRow(y, 0, row.data(), kWidth);
             }
         },
         false},
    };
    return drawings;
}

TEST(RasterSurfaceForm, IndexedHoldsAndEncodesAsThe32BitForm)
{
    for (const Drawing& d : Drawings()) {
        SCOPED_TRACE(d.name);
        RasterSurface rgb(kWidth, kHeight, 0xFF000000u, RasterSurface::Form::Rgb32);
        RasterSurface indexed(kWidth, kHeight, 0xFF000000u, RasterSurface::Form::Indexed);
        d.draw(rgb);
        d.draw(indexed);
        EXPECT_EQ(indexed.indexed(), d.staysIndexed);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                ASSERT_EQ(indexed.pixel(x, y), rgb.pixel(x, y)) << x << "," << y;

        std::vector<uint8_t> expected, actual;
        ASSERT_TRUE(gdi::image::EncodePng(rgb, expected));
        ASSERT_TRUE(gdi::image::EncodePng(indexed, actual));
        EXPECT_EQ(actual, expected) << "PNG";
        std::string pngString;
        ASSERT_TRUE(gdi::image::EncodePng(indexed, pngString));
        EXPECT_TRUE(pngString == std::string(expected.begin(), expected.end())) << "PNG into a string";
        ASSERT_TRUE(gdi::image::EncodeBmp(rgb, expected));
        ASSERT_TRUE(gdi::image::EncodeBmp(indexed, actual));
        EXPECT_EQ(actual, expected) << "BMP";
        std::string asString;
        ASSERT_TRUE(gdi::image::EncodeBmp(indexed, asString));
        EXPECT_TRUE(asString == std::string(expected.begin(), expected.end())) << "BMP into a string";

        // Asking for the 32-bit pixels turns the surface over with its values.
        const uint32_t* pixels = indexed.data();
        EXPECT_FALSE(indexed.indexed());
        EXPECT_TRUE(std::equal(pixels, pixels + kWidth * kHeight, rgb.data()));
    }
}

TEST(RasterSurfaceForm, CopyAndResizeKeepTheForm)
{
    RasterSurface s(4, 3, 0xFF000000u, RasterSurface::Form::Indexed);
    s.fillRect(1, 1, 3, 2, 0xFF112233u);
    RasterSurface copy = s;
    s.fillRect(0, 0, 4, 3, 0xFFFFFFFFu); // the copy has bytes of its own
    EXPECT_TRUE(copy.indexed());
    EXPECT_EQ(copy.pixel(1, 1), 0xFF112233u);
    EXPECT_EQ(copy.pixel(0, 0), 0xFF000000u);

    copy.resize(2, 2, 0xFF445566u);
    EXPECT_TRUE(copy.indexed());
    EXPECT_EQ(copy.width(), 2);
    EXPECT_EQ(copy.pixel(1, 1), 0xFF445566u);
}

} // namespace

namespace {

// Each step i of a line is the pixel at minor offset
// floor((2 i minor + major) / (2 major)); nothing else is drawn.
TEST(RasterSurfaceForm, LineRunSetsThePixelsOfItsSteps)
{
    const int lines[][4] = {{0, 0, 36, 10}, {36, 0, 0, 10}, {5, 10, 9, 0},  {30, 0, 25, 10},
                            {36, 5, 0, 5},  {3, 0, 3, 10},  {0, 10, 10, 0}, {1, 1, 2, 2}};
    for (auto form : {RasterSurface::Form::Indexed, RasterSurface::Form::Rgb32})
        for (const auto& l : lines) {
            SCOPED_TRACE(testing::Message() << l[0] << "," << l[1] << " to " << l[2] << "," << l[3]);
            RasterSurface s(kWidth, kHeight, 0xFF000000u, form);
            Line(s, l[0], l[1], l[2], l[3], Colour(1));
            std::vector<bool> expected(kWidth * kHeight, false);
            int dx = l[2] - l[0], dy = l[3] - l[1];
            bool xMajor = std::abs(dx) >= std::abs(dy);
            int major = std::max(std::abs(dx), std::abs(dy)), minor = std::min(std::abs(dx), std::abs(dy));
            for (int i = 0; i < major; ++i) {
                int along = i * ((xMajor ? dx : dy) < 0 ? -1 : 1);
                int across = (2 * i * minor + major) / (2 * major) * ((xMajor ? dy : dx) < 0 ? -1 : 1);
                int x = l[0] + (xMajor ? along : across), y = l[1] + (xMajor ? across : along);
                expected[static_cast<std::size_t>(y * kWidth + x)] = true;
            }
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    ASSERT_EQ(s.pixel(x, y),
                              expected[static_cast<std::size_t>(y * kWidth + x)] ? Colour(1) : 0xFF000000u)
                        << x << "," << y;
        }
}

} // namespace
