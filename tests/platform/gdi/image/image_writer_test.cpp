// Writing pixels as PNG and BMP, read back byte by byte.
#include <windows.h>

#include <win16_gdi/image_writer.h>

#include <plotvue_platform/bitmap_image.h>

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

gdi::RasterSurface Sample()
{
    gdi::RasterSurface s(3, 2);
    s.setPixel(0, 0, 0xFFFF0000u); // red
    s.setPixel(1, 0, 0xFF00FF00u); // green
    s.setPixel(2, 0, 0xFF0000FFu); // blue
    s.setPixel(0, 1, 0xFF000000u);
    s.setPixel(1, 1, 0xFF102030u);
    return s; // (2,1) white
}

std::string TempPath(const char* name)
{
    return std::string(::testing::TempDir()) + "/" + std::to_string(getpid()) + name;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint32_t Le32(const std::vector<uint8_t>& b, std::size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

TEST(ImageWriter, PngHoldsThePixels)
{
    std::string path = TempPath("sample.png");
    gdi::image::WriteResult result = gdi::image::WritePng(Sample(), path.c_str());
    ASSERT_TRUE(result) << result.error;

    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const std::vector<uint8_t> expected = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0x10, 0x20, 0x30, 255, 255, 255};
    EXPECT_EQ(rgb, expected);

    std::vector<uint8_t> memory;
    ASSERT_TRUE(gdi::image::EncodePng(Sample(), memory));
    EXPECT_EQ(memory, ReadFile(path));
    std::remove(path.c_str());
}

// Reads a PNG back: its header's colour type and bit depth, and its pixels
// as RGB whatever the encoding.
struct DecodedPng {
    int colourType = -1;
    int bitDepth = 0;
    std::vector<uint8_t> rgb;
};

DecodedPng Decode(const std::vector<uint8_t>& bytes)
{
    DecodedPng result;
    if (bytes.size() < 26)
        return result;
    result.bitDepth = bytes[24];
    result.colourType = bytes[25];
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return result;
    image.format = PNG_FORMAT_RGB;
    result.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, result.rgb.data(), 0, nullptr))
        result.rgb.clear();
    return result;
}

// Pictures of few colours take a palette of as few bits as hold them; more
// than 256 colours stay RGB. Widths that end mid-byte check the packing.
// The larger pictures' image data passes 16 KiB, where a palette picture's
// rows go to zlib directly rather than through libpng (with 256 colours in
// turn, zlib stores blocks uncompressed). An indexed surface's
// rows are packed from its palette entries: with opaque colours drawn over
// a fill of the first, each entry is the colour's index in the picture;
// with two alpha values a colour has two entries, looked up.
TEST(ImageWriter, PngTakesThePaletteTheColoursFitIn)
{
    struct Case {
        int colours;
        int colourType;
        int bitDepth;
    };
    struct Surface {
        const char* name;
        gdi::RasterSurface::Form form;
        bool twoAlphas;
    };
    const Surface surfaces[] = {{"32-bit", gdi::RasterSurface::Form::Rgb32, true},
                                {"indexed, entries looked up", gdi::RasterSurface::Form::Indexed, true},
                                {"indexed, entries are indices", gdi::RasterSurface::Form::Indexed, false}};
    for (const Surface& surface : surfaces)
        for (int large = 0; large < 2; ++large) {
            for (Case c : {Case{1, 3, 1}, Case{2, 3, 1}, Case{3, 3, 2}, Case{4, 3, 2}, Case{5, 3, 4}, Case{16, 3, 4},
                           Case{17, 3, 8}, Case{256, 3, 8}, Case{257, 2, 8}, Case{3000, 2, 8}}) {
                SCOPED_TRACE(testing::Message()
                             << c.colours << (large ? " colours, large, " : " colours, ") << surface.name);
                const int width = large ? 613 : 13, height = large ? 230 : 2 + 2 * c.colours / width;
                auto colour = [](uint32_t k) { return (k * 0x010307u) ^ 0x00A05000u; };
                gdi::RasterSurface s(width, height, 0xFF000000u | colour(0), surface.form);
                std::vector<uint8_t> expected;
                for (int i = 0; i < width * height; ++i) {
                    // Colours 0..n-1 in turn, two pixels each, runs crossing rows;
                    // the alpha byte is not part of the colour.
                    uint32_t rgb = colour(static_cast<uint32_t>((i / 2) % c.colours));
                    uint32_t alpha = surface.twoAlphas && i % 2 == 0 ? 0x7F000000u : 0xFF000000u;
                    s.setPixel(i % width, i / width, alpha | rgb);
                    expected.insert(expected.end(), {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)});
                }
                std::vector<uint8_t> bytes;
                ASSERT_TRUE(gdi::image::EncodePng(s, bytes));
                DecodedPng png = Decode(bytes);
                EXPECT_EQ(png.colourType, c.colourType);
                EXPECT_EQ(png.bitDepth, c.bitDepth);
                EXPECT_EQ(png.rgb, expected);
            }
        }
}

// zlib's working memory for the larger palette pictures is a block each
// thread keeps for its next picture: pictures written at the same time in
// several threads, each thread writing several in turn, give each its own
// pixels and the same bytes as when written alone.
TEST(ImageWriter, PngsWrittenAtOnceInSeveralThreadsKeepTheirPixels)
{
    constexpr int kThreads = 4, kPictures = 3;
    auto picture = [](int n) {
        gdi::RasterSurface s(640, 240, 0xFFFFFFFFu); // rows past 16 KiB at 2 bits a pixel
        for (int y = 0; y < s.height(); ++y)
            for (int x = (y * 7 + n * 13) % 23; x < s.width(); x += 5 + n)
                s.setPixel(x, y, (x + y + n) % 3 ? 0xFF000000u : 0xFF2040C0u);
        return s;
    };
    std::vector<std::vector<uint8_t>> alone(kThreads * kPictures);
    for (int n = 0; n < kThreads * kPictures; ++n)
        ASSERT_TRUE(gdi::image::EncodePng(picture(n), alone[n]));

    std::vector<std::vector<uint8_t>> together(kThreads * kPictures);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int k = 0; k < kPictures; ++k)
                gdi::image::EncodePng(picture(t * kPictures + k), together[t * kPictures + k]);
        });
    for (std::thread& thread : threads)
        thread.join();
    for (int n = 0; n < kThreads * kPictures; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(together[n], alone[n]);
        DecodedPng png = Decode(alone[n]);
        ASSERT_EQ(png.bitDepth, 2);
        gdi::RasterSurface s = picture(n);
        bool same = png.rgb.size() == 3u * s.width() * s.height();
        for (int i = 0; same && i < s.width() * s.height(); ++i) {
            uint32_t pixel = s.pixel(i % s.width(), i / s.width());
            same = png.rgb[3 * i] == uint8_t(pixel >> 16) && png.rgb[3 * i + 1] == uint8_t(pixel >> 8) &&
                   png.rgb[3 * i + 2] == uint8_t(pixel);
        }
        EXPECT_TRUE(same);
    }
}

uint32_t Be32(const std::vector<uint8_t>& b, std::size_t at)
{
    return (uint32_t(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// The resolution is 96 dpi, as in the BMP header: a pHYs chunk of 3780
// pixels a metre both ways, unit metre, ahead of the image data (where
// the format wants it), in palette and RGB pictures alike.
TEST(ImageWriter, PngRecordsNinetySixDotsAnInch)
{
    gdi::RasterSurface rgb(20, 20);
    for (int i = 0; i < 400; ++i)
        rgb.setPixel(i % 20, i / 20, 0xFF000000u | uint32_t(i * 97));
    for (const gdi::RasterSurface& surface : {Sample(), rgb}) {
        std::vector<uint8_t> b;
        ASSERT_TRUE(gdi::image::EncodePng(surface, b));
        std::vector<std::string> chunks;
        std::vector<uint8_t> phys;
        for (std::size_t at = 8; at + 12 <= b.size();) {
            uint32_t length = Be32(b, at);
            std::string type(b.begin() + at + 4, b.begin() + at + 8);
            ASSERT_LE(at + 12 + length, b.size());
            chunks.push_back(type);
            if (type == "pHYs")
                phys.assign(b.begin() + at + 8, b.begin() + at + 8 + length);
            at += 12 + length;
        }
        const std::vector<uint8_t> expected = {0, 0, 0x0E, 0xC4, 0, 0, 0x0E, 0xC4, 1};
        EXPECT_EQ(phys, expected);
        auto physAt = std::find(chunks.begin(), chunks.end(), "pHYs");
        auto idatAt = std::find(chunks.begin(), chunks.end(), "IDAT");
        EXPECT_LT(physAt, idatAt);
        EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "pHYs"), 1);
    }
}

TEST(ImageWriter, BmpIs24BitBottomUpWithPaddedRows)
{
    std::vector<uint8_t> b;
    ASSERT_TRUE(gdi::image::EncodeBmp(Sample(), b));
    ASSERT_EQ(b.size(), 54u + 2 * 12); // rows of 9 bytes padded to 12
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(Le32(b, 2), b.size());
    EXPECT_EQ(Le32(b, 10), 54u);
    EXPECT_EQ(Le32(b, 14), 40u);
    EXPECT_EQ(Le32(b, 18), 3u);
    EXPECT_EQ(Le32(b, 22), 2u);
    EXPECT_EQ(b[26] | (b[27] << 8), 1);
    EXPECT_EQ(b[28] | (b[29] << 8), 24);
    EXPECT_EQ(Le32(b, 30), 0u);
    EXPECT_EQ(Le32(b, 34), 24u);
    // The bottom row comes first, as B, G, R, then three bytes of padding.
    const std::vector<uint8_t> bottom = {0, 0, 0, 0x30, 0x20, 0x10, 255, 255, 255, 0, 0, 0};
    const std::vector<uint8_t> top = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 54, b.begin() + 66), bottom);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 66, b.end()), top);

    std::string path = TempPath("sample.bmp");
    ASSERT_TRUE(gdi::image::WriteBmp(Sample(), path.c_str()));
    EXPECT_EQ(ReadFile(path), b);
    std::remove(path.c_str());
}

TEST(ImageWriter, FailuresAreReportedNotThrown)
{
    const char* nowhere = "/nonexistent-directory/picture";
    for (auto write : {+[](const char* p) { return gdi::image::WritePng(Sample(), p); },
                       +[](const char* p) { return gdi::image::WriteBmp(Sample(), p); }}) {
        gdi::image::WriteResult result = write(nowhere);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find("/nonexistent-directory/picture"), std::string::npos) << result.error;
        EXPECT_FALSE(write(nullptr));
    }
    gdi::RasterSurface empty(0, 0);
    std::vector<uint8_t> out;
    EXPECT_FALSE(gdi::image::EncodePng(empty, out));
    EXPECT_FALSE(gdi::image::EncodeBmp(empty, out));
    EXPECT_FALSE(gdi::image::WritePng(HBITMAP(0), "x.png"));
    EXPECT_FALSE(gdi::image::WriteBmp(GetStockObject(BLACK_PEN), "x.bmp"));

    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    std::string path = TempPath("bitmap.png");
    EXPECT_TRUE(gdi::image::WritePng(bitmap, path.c_str()));
    std::remove(path.c_str());
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A bitmap handle's file at a size: its pixels as they are at its own
// size, area-averaged at another; anything but a bitmap is refused with
// nothing in the output.
TEST(BitmapImage, TheBitmapAtItsOwnSizeOrResampled)
{
    HDC dc = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 2);
    HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 4, 2, WHITENESS);
    PatBlt(dc, 0, 0, 2, 2, BLACKNESS);
    SelectObject(dc, old);
    DeleteDC(dc);

    struct Case {
        int width, height;
        std::vector<uint8_t> rgb;
    };
    const uint8_t k = 0, w = 255;
    const Case cases[] = {
        {4, 2, {k, k, k, k, k, k, w, w, w, w, w, w, k, k, k, k, k, k, w, w, w, w, w, w}},
        {2, 1, {k, k, k, w, w, w}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        std::string out, error;
        ASSERT_TRUE(gdi::EncodeBitmapImage(bitmap, gdi::ImageFormat::Png, c.width, c.height, out, error)) << error;
        EXPECT_EQ(Decode(std::vector<uint8_t>(out.begin(), out.end())).rgb, c.rgb);
    }
    std::string out = "stale", error;
    ASSERT_TRUE(gdi::EncodeBitmapImage(bitmap, gdi::ImageFormat::Bmp, 3, 5, out, error)) << error;
    std::vector<uint8_t> bmp(out.begin(), out.end());
    ASSERT_GT(bmp.size(), 26u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(Le32(bmp, 18), 3u);
    EXPECT_EQ(Le32(bmp, 22), 5u);
    DeleteObject(bitmap);

    out = "stale";
    EXPECT_FALSE(gdi::EncodeBitmapImage(GetStockObject(BLACK_PEN), gdi::ImageFormat::Png, 4, 2, out, error));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(error.empty());
}

} // namespace
