// Resampling by area averaging: every new pixel is the mean of the old ones
// under it, weighted by their exact coverage.
#include "platform/gdi/image/area_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u;

// Expects a level of 0 to 255; a larger one would spill into the neighbouring channel.
uint32_t Grey(uint32_t level)
{
    return 0xFF000000u | level << 16 | level << 8 | level;
}

// A surface from rows of '#' (black) and '.' (white).
gdi::RasterSurface Picture(const std::vector<std::string>& rows)
{
    gdi::RasterSurface s(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            s.setPixel(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? kBlack : kWhite);
    return s;
}

// Copies width * height pixels in one stretch, so it relies on the rows lying back to back from
// data(), top row first. The expected lists below are in that order.
std::vector<uint32_t> Pixels(const gdi::RasterSurface& s)
{
    return std::vector<uint32_t>(s.data(), s.data() + static_cast<std::size_t>(s.width()) * s.height());
}

// White counts 255 and black 0, and means round to nearest. A halved line gives 127.5, so 128; a
// third covered gives 255 * 2/3 = 170; one dot in sixteen gives 255 * 15/16 = 239.06, so 239. From
// 3 to 2, each new pixel spans one black and half a white: 127.5 / 1.5 = 85.
TEST(AreaResampler, EachNewPixelIsTheCoverageWeightedMean)
{
    // clang-format off
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int width, height;
        std::vector<uint32_t> expected;
    } cases[] = {
        {"the same size is the same picture", {"#.", ".#"}, 2, 2, {kBlack, kWhite, kWhite, kBlack}},
        {"a one-pixel line halved stays as grey", {".#..", ".#..", ".#..", ".#.."}, 2, 2,
         {Grey(128), kWhite, Grey(128), kWhite}},
        {"a line reduced to a third covers a third of its pixel", {"#.....", "#.....", "#....."}, 2, 1,
         {Grey(170), kWhite}},
        {"across and down at once: a dot in a 4x4 block is a sixteenth", {"....", ".#..", "....", "...."}, 1, 1,
         {Grey(239)}},
        {"enlarged, pixels become blocks, blended where a new pixel straddles two", {"#."}, 3, 1,
         {kBlack, Grey(128), kWhite}},
        {"enlarged twice, every old pixel is a 2x2 block", {"#.", ".."}, 4, 4,
         {kBlack, kBlack, kWhite, kWhite, kBlack, kBlack, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
          kWhite, kWhite, kWhite}},
        {"a ratio that is no fraction of a whole: 3 to 2", {"#.#"}, 2, 1, {Grey(85), Grey(85)}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gdi::RasterSurface out = gdi::image::ResampleByArea(Picture(c.rows), c.width, c.height);
        // Sizes are settled first, since the pixel list alone could not tell a 2x1 result from a
        // 1x2 one.
        ASSERT_EQ(out.width(), c.width);
        ASSERT_EQ(out.height(), c.height);
        EXPECT_EQ(Pixels(out), c.expected);
    }
}

// The three channels are averaged apart, and a flat colour stays exactly
// that colour at any ratio (the weights of a new pixel add up to one).
TEST(AreaResampler, ChannelsApartAndFlatColoursExact)
{
    gdi::RasterSurface two(2, 1);
    // Red averages 255 and 0 to 127.5, rounded up to 0x80; blue averages 0 and 254 to exactly
    // 0x7F. Neither may leak into the other or into green.
    two.setPixel(0, 0, 0xFFFF0000u);
    two.setPixel(1, 0, 0xFF0000FEu);
    EXPECT_EQ(gdi::image::ResampleByArea(two, 1, 1).pixel(0, 0), 0xFF80007Fu);

    gdi::RasterSurface flat(321, 520, 0xFF123456u);
    // These ratios do not divide evenly, apart from 1x1, so pixel edges fall inside old pixels and
    // rounding errors in the weights would shift the colour. 1000x7 enlarges across while it
    // reduces down; 320x521 changes each side by one.
    for (auto [w, h] : {std::pair{79, 128}, std::pair{1, 1}, std::pair{1000, 7}, std::pair{320, 521}}) {
        gdi::RasterSurface out = gdi::image::ResampleByArea(flat, w, h);
        ASSERT_EQ(out.width(), w);
        for (uint32_t p : Pixels(out))
            ASSERT_EQ(p, 0xFF123456u) << w << "x" << h;
    }
}

// The plain formula, in floating point: for each new pixel the weights
// (coverage / the new pixel's length) times each channel, summed across each
// old row and then down, rounded to the nearest. The resampler sums in
// integers and must give these very pixels.
std::vector<uint32_t> Reference(const gdi::RasterSurface& source, int width, int height)
{
    auto axis = [](int from, int to, int d, std::vector<std::pair<int, double>>& under) {
        under.clear();
        int64_t start = int64_t(d) * from, end = start + from;
        for (int i = static_cast<int>(start / to); i <= static_cast<int>((end - 1) / to); ++i)
            under.emplace_back(
                i, static_cast<double>(std::min(end, int64_t(i + 1) * to) - std::max(start, int64_t(i) * to)) /
                       static_cast<double>(from));
    };
    std::vector<uint32_t> out;
    std::vector<std::pair<int, double>> across, down;
    for (int y = 0; y < height; ++y) {
        axis(source.height(), height, y, down);
        for (int x = 0; x < width; ++x) {
            axis(source.width(), width, x, across);
            uint32_t pixel = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                double sum = 0;
                for (auto [row, wy] : down) {
                    double r = 0;
                    for (auto [column, w] : across)
                        r += w * ((source.pixel(column, row) >> shift) & 0xFF);
                    sum += wy * r;
                }
                pixel |= static_cast<uint32_t>(std::clamp(std::lround(sum), 0L, 255L)) << shift;
            }
            out.push_back(pixel);
        }
    }
    return out;
}

// Drawings of a few colours (lines, blocks, runs of rows alike) and noise of
// many, in both of a surface's forms, reduced and enlarged by ratios that are
// no fraction of a whole, among them ones whose means often lie at halfway.
TEST(AreaResampler, ThePixelsOfThePlainFormula)
{
    std::mt19937 random(19);
    const uint32_t few[] = {kWhite, kBlack, 0xFF0000FFu, 0xFF808080u, 0xFFFF8000u};
    struct Case {
        int width, height, toWidth, toHeight;
        bool noise;
    } cases[] = {
        {97, 61, 32, 20, false}, {97, 61, 13, 9, false}, {40, 30, 20, 15, false}, {40, 30, 30, 40, false},
        {33, 17, 64, 35, false}, {256, 10, 3, 1, false}, {7, 5, 256, 200, false}, {50, 50, 16, 16, true},
        {45, 27, 30, 18, true},  {1, 1, 5, 3, false},    {120, 3, 119, 2, true},
    };
    for (const Case& c : cases) {
        for (bool indexed : {false, true}) {
            SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " + std::to_string(c.toWidth) +
                         "x" + std::to_string(c.toHeight) + (c.noise ? " noise" : "") +
                         (indexed ? " indexed" : " 32-bit"));
            gdi::RasterSurface s(c.width, c.height, kWhite,
                                 indexed && !c.noise ? gdi::RasterSurface::Form::Indexed
                                                     : gdi::RasterSurface::Form::Rgb32);
            for (int y = 0; y < c.height; ++y) {
                // Runs of like rows, as a drawing has.
                if (y > 0 && random() % 3 == 0) {
                    for (int x = 0; x < c.width; ++x)
                        s.setPixel(x, y, s.pixel(x, y - 1));
                    continue;
                }
                for (int x = 0; x < c.width; ++x) {
                    uint32_t colour = c.noise             ? 0xFF000000u | (random() & 0xFFFFFFu)
                                      : random() % 4 == 0 ? few[random() % 5]
                                      : x > 0             ? s.pixel(x - 1, y)
                                                          : kWhite;
                    s.setPixel(x, y, colour);
                }
            }
            std::vector<uint32_t> expected = Reference(s, c.toWidth, c.toHeight);
            gdi::RasterSurface out = gdi::image::ResampleByArea(s, c.toWidth, c.toHeight);
            ASSERT_EQ(out.width(), c.toWidth);
            EXPECT_TRUE(Pixels(out) == expected);
        }
    }
}

TEST(AreaResampler, EmptySizesGiveAnEmptySurface)
{
    gdi::RasterSurface s(4, 4);
    for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 3}}) {
        gdi::RasterSurface out = gdi::image::ResampleByArea(s, w, h);
        // The product is 0 when either side is, so the test does not fix which. For -1 by 3 it
        // also means that the negative width is not carried over into a surface with height.
        EXPECT_EQ(out.width() * out.height(), 0);
    }
    // An empty source has nothing to average, so even a valid target size gives an empty result.
    EXPECT_EQ(gdi::image::ResampleByArea(gdi::RasterSurface(0, 0), 3, 3).width(), 0);
}

} // namespace
