/*
 * Turns bitmaps into PNG or BMP bytes in a string, whole or in horizontal bands. A whole bitmap is
 * resampled when the size asked for differs and goes straight to an encoder. BandedImage feeds
 * bands, top first, to one resampler and encodes the reduced picture once the last row is in.
 * EncodeBandedBitmapImage keeps the full size and lets the encoder pull bands from a callback.
 */
#include <plotvue_platform/bitmap_image.h>

#include <win16_gdi/surface_dc.h>
#include "platform/gdi/image/area_resampler.h"
#include <win16_gdi/image_writer.h>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace gdi {

bool EncodeBitmapImage(HBITMAP bitmap, ImageFormat format, int width, int height, std::string& out, std::string& error)
{
    // Both are encoded straight into `out`.
    image::WriteResult result;
    std::shared_ptr<RasterSurface> pixels = BitmapSurface(bitmap);
    // A size that is not positive gives an empty surface here, which the encoder then refuses with
    // its own error.
    if (pixels && (width != pixels->width() || height != pixels->height()))
        pixels = std::make_shared<RasterSurface>(image::ResampleByArea(*pixels, width, height));
    if (!pixels)
        result.error = "the bitmap has no pixels";
    else
        result = format == ImageFormat::Png ? image::EncodePng(*pixels, out) : image::EncodeBmp(*pixels, out);
    if (!result) {
        out.clear();
        error = result.error;
        return false;
    }
    return true;
}

struct BandedImage::State {
    State(int fullWidth, int fullHeight, int width, int height)
        : fullWidth(fullWidth), fullHeight(fullHeight), resampler(fullWidth, fullHeight, width, height)
    {
        // The rows under a row of the reduced picture, while they are few
        // (a reduction of thousands to one is rounded exactly instead).
        resampler.keepRows(std::size_t(16) * 1024 * 1024);
    }
    int fullWidth, fullHeight;
    int rows = 0; // added so far
    image::AreaResampler resampler;
};

BandedImage::BandedImage(int fullWidth, int fullHeight, int width, int height)
    : state_(std::make_unique<State>(fullWidth, fullHeight, width, height))
{
}

BandedImage::~BandedImage() = default;

bool BandedImage::add(HBITMAP band)
{
    std::shared_ptr<RasterSurface> pixels = BitmapSurface(band);
    // The width is tested before a row is added, so a refused band leaves the count and the
    // resampler as they were.
    if (!pixels || pixels->width() != state_->fullWidth)
        return false;
    const std::size_t width = static_cast<std::size_t>(pixels->width());
    // The row count runs on across bands, and rows past the full height are dropped: with 100 rows
    // in bands of 64, the second band gives 36.
    for (int y = 0; y < pixels->height() && state_->rows < state_->fullHeight; ++y, ++state_->rows) {
        if (pixels->indexed())
            state_->resampler.addRow(pixels->indices() + static_cast<std::size_t>(y) * width, pixels->palette());
        else
            state_->resampler.addRow(pixels->data() + static_cast<std::size_t>(y) * width);
    }
    return true;
}

bool BandedImage::encode(ImageFormat format, std::string& out, std::string& error)
{
    if (state_->rows < state_->fullHeight) {
        error = "the picture is not drawn whole";
        return false;
    }
    const RasterSurface& pixels = state_->resampler.result();
    image::WriteResult result =
        format == ImageFormat::Png ? image::EncodePng(pixels, out) : image::EncodeBmp(pixels, out);
    if (!result) {
        out.clear();
        error = result.error;
        return false;
    }
    return true;
}

// The PNG encoder runs `bands` at least twice (colours first, then rows), so `draw` must give the
// same pixels for the same `top` each time. `bandRows` must be above zero, since `top` advances by
// it.
bool EncodeBandedBitmapImage(ImageFormat format, int width, int height, int bandRows,
                             const std::function<HBITMAP(int top, int rows)>& draw, std::string& out,
                             std::string& error)
{
    image::Bands bands = [&](const image::BandVisitor& visit) {
        for (int top = 0; top < height; top += bandRows) {
            HBITMAP band = draw(top, std::min(bandRows, height - top));
            std::shared_ptr<RasterSurface> pixels = BitmapSurface(band);
            if (!pixels || pixels->width() != width) {
                // The bitmap from `draw` is owned here and deleted on both paths, after its pixels
                // were visited or refused.
                if (band)
                    DeleteObject(band);
                return false;
            }
            visit(*pixels);
            DeleteObject(band);
        }
        return true;
    };
    image::WriteResult result = format == ImageFormat::Png ? image::EncodePngBands(width, height, bands, out)
                                                           : image::EncodeBmpBands(width, height, bands, out);
    if (!result) {
        out.clear();
        error = result.error;
        return false;
    }
    return true;
}

// Rows a band may have within maxPixels, rounded down to a multiple of 8 and held between 8 and
// 32768. Width 1000 with 100000 pixels gives 100, so 96; width 200000 with 1000000 gives 5, raised
// to 8 although that exceeds the limit.
int BandRows(int width, long maxPixels)
{
    long rows = width > 0 ? maxPixels / width : 8;
    return static_cast<int>(std::max(8L, std::min(rows, 32768L) & ~7L));
}

} // namespace gdi
