// Resampling by area averaging: every new pixel is the mean of the old ones
// under it, weighted by their exact coverage.
#include "platform/gdi/image/area_resampler.h"

#include <gtest/gtest.h>

#include <cstdint>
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
