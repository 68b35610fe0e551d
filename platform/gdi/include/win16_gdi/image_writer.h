// Writing pixels as PNG (through libpng: a palette of 1 to 8 bits a pixel
// for pictures of at most 256 colours, else 8-bit RGB) or BMP (24-bit,
// BITMAPINFOHEADER, rows bottom-up, each padded to 4 bytes). Both record
// 96 dpi (3780 pixels a metre: PNG's pHYs chunk, BMP's header). Failures come
// back as a false result with a message; nothing throws. A file that fails
// half-way may be left behind: removing it is the caller's business.
#pragma once

#include <win16_gdi/raster_surface.h>

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gdi::image {

struct WriteResult {
    bool ok = false;
    std::string error; // why it failed, for the user
    explicit operator bool() const { return ok; }
};

WriteResult WritePng(const RasterSurface& surface, const char* path);
WriteResult EncodePng(const RasterSurface& surface, std::vector<uint8_t>& out);
// The same into a string, for a caller that keeps its output as one.
WriteResult EncodePng(const RasterSurface& surface, std::string& out);
WriteResult WriteBmp(const RasterSurface& surface, const char* path);
// The whole .bmp file in memory; its bytes from offset 14 on are a
// packed DIB (BITMAPINFOHEADER and bits).
WriteResult EncodeBmp(const RasterSurface& surface, std::vector<uint8_t>& out);
// The same into a string, for a caller that keeps its output as one (a
// picture of a few megabytes, not copied again).
WriteResult EncodeBmp(const RasterSurface& surface, std::string& out);

// A picture that comes in bands of rows: `bands` hands each band to its
// visitor, top first, every time it is called (false when it could not
// make one). The files have the bytes of the picture encoded whole; only a
// band at a time is held (and a PNG's compressed rows, or the BMP file).
// A PNG takes one pass over the bands for its colours, one for its rows,
// and one more when its rows are left to libpng.
using BandVisitor = std::function<void(const RasterSurface& band)>;
using Bands = std::function<bool(const BandVisitor& visit)>;
WriteResult EncodePngBands(int width, int height, const Bands& bands, std::string& out);
WriteResult EncodeBmpBands(int width, int height, const Bands& bands, std::string& out);

// The same for the pixels of a bitmap handle (fails for anything else).
WriteResult WritePng(HBITMAP bitmap, const char* path);
WriteResult WriteBmp(HBITMAP bitmap, const char* path);

} // namespace gdi::image
