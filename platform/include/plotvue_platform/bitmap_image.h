// A bitmap's pixels as the bytes of an image file, beside the Windows API.
// PNG: a palette of 1 to 8 bits a pixel for pictures of at most 256
// colours, else 8-bit RGB. BMP: 24-bit, BITMAPINFOHEADER, rows bottom-up,
// each padded to 4 bytes. Both record 96 dpi.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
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

// A picture too large to be drawn whole, drawn in bands of rows at its own
// size (bitmaps of the picture's width, each drawn with the window origin
// at its top) and averaged band by band into a picture of width x height,
// as EncodeBitmapImage averages a whole bitmap: the same pixels. Only the
// reduced picture and the rows under one of its rows are held.
class BandedImage {
public:
    BandedImage(int fullWidth, int fullHeight, int width, int height);
    ~BandedImage();
    BandedImage(const BandedImage&) = delete;
    BandedImage& operator=(const BandedImage&) = delete;

    // The next band, from the top: every row of the bitmap. False for a
    // handle that is not a bitmap of the full width.
    bool add(HBITMAP band);
    // Once every row was added: the file.
    bool encode(ImageFormat format, std::string& out, std::string& error);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The file of a picture too large to be drawn whole, at its own size:
// drawn band after band, each a bitmap of the picture's width and at most
// bandRows rows that draw(top, rows) makes (0 when it cannot), and written
// row by row, with the bytes of the picture drawn whole. A PNG draws every
// band two or three times (its colours first, then its rows); only a band
// is held, and the PNG's compressed rows or the BMP file.
bool EncodeBandedBitmapImage(ImageFormat format, int width, int height, int bandRows,
                             const std::function<HBITMAP(int top, int rows)>& draw, std::string& out,
                             std::string& error);

// The height of the bands that a picture of this size is drawn in, so that
// one band holds at most about maxPixels pixels (a multiple of 8 rows, at
// least 8, so that brush patterns keep their place).
int BandRows(int width, long maxPixels);

} // namespace gdi
