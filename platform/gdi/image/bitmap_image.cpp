/*
 * Encodes a bitmap handle's pixels as PNG or BMP, resampling them first if another size is asked
 * for.
 */
#include <plotvue_platform/bitmap_image.h>

#include "platform/gdi/gdi_host.h"
#include "platform/gdi/image/area_resampler.h"
#include "platform/gdi/image/image_writer.h"

#include <cstdint>
#include <memory>

namespace gdi {

bool EncodeBitmapImage(HBITMAP bitmap, ImageFormat format, int width, int height, std::string& out, std::string& error)
{
    // Both are encoded straight into `out`.
    image::WriteResult result;
    std::shared_ptr<RasterSurface> pixels = BitmapSurface(bitmap);
    // A width or height that is not positive gives an empty surface here, which the encoder then
    // rejects with its own message.
    if (pixels && (width != pixels->width() || height != pixels->height()))
        pixels = std::make_shared<RasterSurface>(image::ResampleByArea(*pixels, width, height));
    if (!pixels)
        result.error = "the bitmap has no pixels";
    else
        result = format == ImageFormat::Png ? image::EncodePng(*pixels, out) : image::EncodeBmp(*pixels, out);
    if (!result) {
        // A failure leaves no partial output; `error` is written only in this case.
        out.clear();
        error = result.error;
        return false;
    }
    return true;
}

} // namespace gdi
