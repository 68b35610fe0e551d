// RleDeflate makes zlib's own stream (level 6, Z_RLE, 32 KiB window,
// memLevel 8) for data handed over in rows, or declines where zlib would
// store a block.
#include "platform/gdi/image/rle_deflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using gdi::image::RleDeflate;

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& data)
{
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, 15, 8, Z_RLE), Z_OK);
    std::vector<uint8_t> out(deflateBound(&z, data.size()) + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

bool Rle(const std::vector<uint8_t>& data, std::size_t piece, std::vector<uint8_t>& out)
{
    RleDeflate deflate(out);
    for (std::size_t at = 0; at < data.size(); at += piece)
        if (!deflate.add(data.data() + at, std::min(piece, data.size() - at)))
            return false;
    return deflate.finish();
}

// Runs of a few values, of lengths from 1 to past the longest match.
std::vector<uint8_t> Runs(std::size_t size, int values, int longest, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    while (data.size() < size) {
        uint8_t value = static_cast<uint8_t>(random() % static_cast<unsigned>(values));
        std::size_t run = 1 + random() % static_cast<unsigned>(longest);
        data.insert(data.end(), std::min(run, size - data.size()), value);
    }
    return data;
}

struct Case {
    const char* name;
    std::function<std::vector<uint8_t>()> data;
    std::size_t piece; // bytes handed over at a time
};

TEST(RleDeflate, SameBytesAsZlib)
{
    const std::vector<Case> cases = {
        {"nothing", [] { return std::vector<uint8_t>(); }, 100},
        {"one byte", [] { return std::vector<uint8_t>{7}; }, 100},
        {"a run of exactly three after the first", [] { return std::vector<uint8_t>(4, 9); }, 1},
        {"one run far past 258", [] { return std::vector<uint8_t>(100000, 0); }, 281},
        {"picture-like rows", [] { return Runs(200000, 4, 600, 1); }, 281},
        // Every run goes on across the pieces, longest matches too.
        {"picture-like rows a byte at a time", [] { return Runs(30000, 3, 700, 6); }, 1},
        // Mostly literals: blocks end on the symbol count, the dynamic
        // code lengths reach their limits, and most trees overflow 15 bits.
        {"many short runs", [] { return Runs(300000, 200, 3, 2); }, 1001},
        {"skewed literals",
         [] {
             std::vector<uint8_t> d = Runs(150000, 2, 4, 3);
             std::mt19937 random(4);
             for (std::size_t i = 0; i < d.size(); i += 1 + random() % 50)
                 d[i] = static_cast<uint8_t>(random());
             return d;
         },
         64},
        // Literal counts that each pass the two before together: the plain
        // Huffman code would be 17 bits long, past DEFLATE's 15.
        {"codes cut to 15 bits",
         [] {
             // No byte twice in a row, so that every byte is a literal.
             std::vector<int> left = {1, 1};
             while (left.size() < 17)
                 left.push_back(left[left.size() - 1] + left[left.size() - 2] + 1);
             std::vector<uint8_t> d;
             for (int last = -1;;) {
                 int pick = -1;
                 for (int v = 0; v < 17; ++v)
                     if (v != last && left[v] > 0 && (pick < 0 || left[v] > left[pick]))
                         pick = v;
                 if (pick < 0)
                     break;
                 left[pick]--;
                 d.push_back(static_cast<uint8_t>(pick));
                 last = pick;
             }
             return d;
         },
         281},
        // 16,383 symbols exactly twice: the last block is empty.
        {"whole blocks and an empty last one",
         [] {
             std::vector<uint8_t> d;
             for (int i = 0; d.size() < 2 * 16383; ++i)
                 d.push_back(static_cast<uint8_t>(i % 2));
             return d;
         },
         777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> data = c.data(), ours;
        ASSERT_TRUE(Rle(data, c.piece, ours));
        EXPECT_TRUE(ours == Zlib(data));
        // The same however the data is handed over.
        std::vector<uint8_t> whole;
        ASSERT_TRUE(Rle(data, data.size() + 1, whole));
        EXPECT_TRUE(whole == ours);
    }
}

TEST(RleDeflate, DeclinesWhatZlibWouldStore)
{
    std::mt19937 random(5);
    std::vector<uint8_t> noise(50000), out;
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    EXPECT_FALSE(Rle(noise, 281, out));
}

} // namespace
