// A 32-bit pixel buffer: rows top to bottom, each pixel 0xFFRRGGBB in native
// byte order (the layout of Qt's QImage::Format_RGB32 and cairo's
// CAIRO_FORMAT_RGB24), stride = width * 4 bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

class RasterSurface {
public:
    RasterSurface(int width, int height, uint32_t fill = 0xFFFFFFFF)
        : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0),
          pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill)
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, uint32_t argb) { pixels_[index(x, y)] = argb; }

    // Changes the size; the contents are lost and refilled.
    void resize(int width, int height, uint32_t fill = 0xFFFFFFFF)
    {
        width_ = width > 0 ? width : 0;
        height_ = height > 0 ? height : 0;
        pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill);
    }

    static uint32_t fromColorRef(uint32_t colorref)
    {
        uint32_t r = colorref & 0xFF, g = (colorref >> 8) & 0xFF, b = (colorref >> 16) & 0xFF;
        return 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    static uint32_t toColorRef(uint32_t argb)
    {
        uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
        return r | (g << 8) | (b << 16);
    }

private:
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

} // namespace gdi
