// Adler32 gives zlib's adler32() for any length, start and alignment,
// including the longest sums (bytes of 255) across the points where both
// sums are reduced.
#include "platform/gdi/image/adler32.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using gdi::image::Adler32;

TEST(Adler32, SameAsZlibForEveryLengthStartAndAlignment)
{
    // The fixed seed gives the same noise on each run, so a failure can be repeated.
    std::mt19937 random(14);
    std::vector<uint8_t> noise(70000), full(70000, 255);
    for (auto& byte : noise)
        byte = static_cast<uint8_t>(random());
    // 5552 is the most bytes zlib sums before it reduces; 5536 is 346 * 16, and 11072 twice that.
    // The longest length plus the largest offset, 69990 + 9, stays inside the 70000 bytes.
    const std::size_t lengths[] = {0, 1, 15, 16, 17, 31, 5535, 5536, 5537, 5552, 5553, 11072, 65536, 69990};
    // Each half of 0xfff0fff0 is 65520, the largest remainder modulo 65521, so both sums start as
    // high as they can.
    const uint32_t starts[] = {1, 0xfff0fff0, 0x12345678};
    for (const auto* data : {&noise, &full})
        for (std::size_t length : lengths)
            for (std::size_t offset : {0, 3, 9})
                for (uint32_t start : starts) {
                    const uint8_t* at = data->data() + offset;
                    uint32_t expected = static_cast<uint32_t>(adler32(start, at, static_cast<uInt>(length)));
                    EXPECT_EQ(Adler32(start, at, length), expected)
                        << "length " << length << " offset " << offset << " start " << start;
                }
}

TEST(Adler32, PiecesAddUpToTheWhole)
{
    std::vector<uint8_t> data(20000);
    // The i / 300 term shifts the pattern, which would otherwise repeat every 256 bytes.
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 7 + i / 300);
    uint32_t whole = Adler32(1, data.data(), data.size());
    uint32_t pieces = 1;
    // Lengths run 1, 4, 13, 40, 121, 364, 96 and so on. The position advances by the old length
    // before the next is worked out, and min cuts the last piece at the end.
    for (std::size_t at = 0, piece = 1; at < data.size(); at += piece, piece = piece * 3 % 997 + 1)
        pieces = Adler32(pieces, data.data() + at, std::min(piece, data.size() - at));
    EXPECT_EQ(pieces, whole);
    EXPECT_EQ(whole, static_cast<uint32_t>(adler32(1, data.data(), static_cast<uInt>(data.size()))));
}

} // namespace
