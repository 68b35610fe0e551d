/*
 * Builds uncompressed 24-bit BMP files in memory: 54 bytes of headers, then the rows bottom-up,
 * each padded to four bytes. A whole surface is laid out in one go by a helper shared by the
 * vector and string versions. The banded version lets that helper make the headers for a single
 * row, then enlarges the string, corrects the fields that depend on the height and copies each
 * band into place as it is drawn. Writing to disk starts only after encoding has succeeded.
 */
#include <win16_gdi/image_writer.h>

#include <win16_gdi/surface_dc.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace gdi::image {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMetre = 3780; // 96 dpi

// Stores the low byte first, as BMP requires, whatever the machine's byte order or the alignment
// of `at`. Through Put32, 0x12345678 becomes 78 56 34 12.
void Put16(uint8_t* out, std::size_t at, uint32_t v)
{
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, std::size_t at, uint32_t v)
{
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}

// The file into any container of bytes.
template <class Bytes>
WriteResult EncodeBmpInto(const RasterSurface& surface, Bytes& bytes)
{
    WriteResult result;
    int width = surface.width(), height = surface.height();
    if (width <= 0 || height <= 0) {
        result.error = "the picture is empty";
        return result;
    }
    // Rounds the row up to a multiple of four: width 5 takes 15 bytes and becomes 16, width 4
    // stays at 12. In 64 bits even the largest int width and height do not wrap, so the size test
    // below sees the true figure.
    uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t(3);
    uint64_t imageBytes = rowBytes * static_cast<uint64_t>(height);
    uint64_t fileBytes = kFileHeaderSize + kInfoHeaderSize + imageBytes;
    if (fileBytes > 0xFFFFFFFFu) {
        result.error = "the picture is too large for BMP";
        return result;
    }
    try {
        // Replaces what the container held and zeroes it all, so the reserved header fields, the
        // colour counts and the row padding need no writes later.
        bytes.assign(static_cast<std::size_t>(fileBytes), 0);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        return result;
    }
    uint8_t* out = reinterpret_cast<uint8_t*>(bytes.data());
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(fileBytes));
    Put32(out, 10, kFileHeaderSize + kInfoHeaderSize);
    std::size_t h = kFileHeaderSize;
    Put32(out, h + 0, kInfoHeaderSize);
    Put32(out, h + 4, static_cast<uint32_t>(width));
    Put32(out, h + 8, static_cast<uint32_t>(height)); // positive: bottom-up
    Put16(out, h + 12, 1);                            // planes
    Put16(out, h + 14, 24);                           // bits per pixel
    Put32(out, h + 16, 0);                            // BI_RGB
    Put32(out, h + 20, static_cast<uint32_t>(imageBytes));
    Put32(out, h + 24, kPixelsPerMetre);
    Put32(out, h + 28, kPixelsPerMetre);
    std::size_t bits = kFileHeaderSize + kInfoHeaderSize;
    if (surface.indexed()) {
        const std::vector<uint32_t>& palette = surface.palette();
        for (int y = 0; y < height; ++y) {
            // The top row goes last in the file: with height 3, y = 0 lands in file row 2.
            uint8_t* row = out + bits + static_cast<std::size_t>(height - 1 - y) * rowBytes;
            const uint8_t* src = surface.indices() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = 0; x < width; ++x) {
                // Each index must lie within the palette; the lookup does not test it. The low
                // byte of a pixel is blue, which is the order BMP stores.
                uint32_t pixel = palette[src[x]];
                row[x * 3 + 0] = static_cast<uint8_t>(pixel);
                row[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(pixel >> 16);
            }
        }
        result.ok = true;
        return result;
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* row = out + bits + static_cast<std::size_t>(height - 1 - y) * rowBytes;
        const uint32_t* src = surface.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            row[x * 3 + 0] = static_cast<uint8_t>(src[x]);
            row[x * 3 + 1] = static_cast<uint8_t>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<uint8_t>(src[x] >> 16);
        }
    }
    result.ok = true;
    return result;
}

} // namespace

WriteResult EncodeBmpBands(int width, int height, const Bands& bands, std::string& out)
{
    // The header of a whole picture of this size (its rows white until
    // the bands are written over them), then each band's rows in place.
    WriteResult result = EncodeBmpInto(RasterSurface(width, std::min(height, 1)), out);
    if (!result)
        return result;
    // The headers succeeded, but the picture has not; cleared so that each early return below
    // reports failure.
    result.ok = false;
    const uint64_t rowBytes = (static_cast<uint64_t>(width) * 3 + 3) & ~uint64_t(3);
    const uint64_t fileBytes = kFileHeaderSize + kInfoHeaderSize + rowBytes * static_cast<uint64_t>(height);
    if (fileBytes > 0xFFFFFFFFu) {
        out.clear();
        result.error = "the picture is too large for BMP";
        return result;
    }
    try {
        // The added bytes are zero, which leaves the padding of the new rows already correct.
        out.resize(static_cast<std::size_t>(fileBytes), 0);
    } catch (const std::bad_alloc&) {
        out.clear();
        result.error = "out of memory";
        return result;
    }
    // Taken after the resize, which may move the string's storage. The band visitor writes through
    // this pointer, so `out` must keep its size until the bands are done.
    uint8_t* bytes = reinterpret_cast<uint8_t*>(out.data());
    // The three fields the one-row header got wrong for the full picture: file size, height
    // (offset 22) and image size (offset 34). The rest depend on the width alone or are fixed.
    Put32(bytes, 2, static_cast<uint32_t>(fileBytes));
    Put32(bytes, kFileHeaderSize + 8, static_cast<uint32_t>(height));
    Put32(bytes, kFileHeaderSize + 20, static_cast<uint32_t>(rowBytes * static_cast<uint64_t>(height)));
    // Counts picture rows across bands, whereas y restarts in each one. With height 100 and bands
    // of 48, the second band starts at top = 48, which is file row 51.
    int top = 0;
    bool drawn = bands([&](const RasterSurface& band) {
        for (int y = 0; y < band.height() && top < height; ++y, ++top) {
            uint8_t* row =
                bytes + kFileHeaderSize + kInfoHeaderSize + static_cast<std::size_t>(height - 1 - top) * rowBytes;
            // A band wider than the picture is cut at its right edge; a narrower one leaves the
            // rest of its rows unwritten.
            for (int x = 0; x < width && x < band.width(); ++x) {
                const uint32_t pixel = band.pixel(x, y);
                row[x * 3 + 0] = static_cast<uint8_t>(pixel);
                row[x * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(pixel >> 16);
            }
        }
    });
    // Bands that end early count as a failure even when the callback reports success, so a partly
    // filled picture is not returned.
    if (!drawn || top < height) {
        out.clear();
        result.error = "cannot draw the picture";
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult EncodeBmp(const RasterSurface& surface, std::vector<uint8_t>& out)
{
    return EncodeBmpInto(surface, out);
}

WriteResult EncodeBmp(const RasterSurface& surface, std::string& out)
{
    return EncodeBmpInto(surface, out);
}

WriteResult WriteBmp(const RasterSurface& surface, const char* path)
{
    std::vector<uint8_t> bytes;
    // Encoded before the file is opened, so a picture that cannot be encoded neither creates a
    // file nor empties an existing one.
    WriteResult result = EncodeBmp(surface, bytes);
    if (!result)
        return result;
    result.ok = false;
    if (path == nullptr) {
        result.error = "no file name";
        return result;
    }
    std::FILE* file = std::fopen(path, "wb");
    if (!file) {
        result.error = std::string("cannot create ") + path + ": " + std::strerror(errno);
        return result;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved at once, because fclose may change errno.
    int writeErrno = errno;
    bool closed = std::fclose(file) == 0;
    // Buffered bytes may reach the disk only in fclose, so its failure counts as a failed write
    // too. The message takes the errno of whichever call failed first.
    if (!written || !closed) {
        result.error = std::string("cannot write ") + path + ": " + std::strerror(written ? errno : writeErrno);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult WriteBmp(HBITMAP bitmap, const char* path)
{
    std::shared_ptr<RasterSurface> surface = BitmapSurface(bitmap);
    if (!surface)
        return WriteResult{false, "not a bitmap"};
    return WriteBmp(*surface, path);
}

} // namespace gdi::image
