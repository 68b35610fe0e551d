// A bitmap's pixels as the bytes of an image file, beside the Windows API.
// PNG: a palette of 1 to 8 bits a pixel for pictures of at most 256
// colours, else 8-bit RGB. BMP: 24-bit, BITMAPINFOHEADER, rows bottom-up,
// each padded to 4 bytes. Both record 96 dpi.
#pragma once

#include <windows.h>

#include <string>

namespace gdi {

enum class ImageFormat { Png, Bmp };

// The file of a bitmap made by CreateCompatibleBitmap or CreateBitmap,
// width x height pixels: the bitmap as it is at its own size, else brought
// to that size by area averaging (every new pixel the mean of the old ones
// under it, each weighted by how much of it the new pixel covers). False,
// with out empty and the reason in error, for a handle that is not a
// bitmap or a file that cannot be made.
bool EncodeBitmapImage(HBITMAP bitmap, ImageFormat format, int width, int height, std::string& out, std::string& error);

} // namespace gdi
