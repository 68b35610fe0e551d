// A bitmap: its pixels (a RasterSurface, indexed until it holds more than
// 256 colours) and the format it was created with (1 bit per pixel for monochrome bitmaps, 32
// otherwise). Drawing into a monochrome bitmap stores only black or white.
#pragma once

#include "platform/gdi/core/objects/gdi_object.h"
#include <win16_gdi/raster_surface.h>

#include <memory>
#include <utility>

namespace gdi {

class Bitmap final : public GdiObject {
public:
    static constexpr ObjectType kType = ObjectType::Bitmap;

    Bitmap(std::shared_ptr<RasterSurface> surface, int bitsPixel)
        : GdiObject(kType), surface_(std::move(surface)), bitsPixel_(bitsPixel)
    {
    }

    const std::shared_ptr<RasterSurface>& surface() const { return surface_; }
    int width() const { return surface_->width(); }
    int height() const { return surface_->height(); }
    int bitsPixel() const { return bitsPixel_; }
    bool isMonochrome() const { return bitsPixel_ == 1; }

    // Bytes per row as GetBitmapBits and BITMAP report them: rows padded
    // to a 16-bit boundary.
    int widthBytes() const { return ((width() * bitsPixel_ + 15) / 16) * 2; }

    // The DC that has it selected, if any: a bitmap is in one DC at a time.
    HDC selectedIn() const { return selectedIn_; }
    void setSelectedIn(HDC dc) { selectedIn_ = dc; }

private:
    std::shared_ptr<RasterSurface> surface_;
    int bitsPixel_;
    HDC selectedIn_ = 0;
};

} // namespace gdi
