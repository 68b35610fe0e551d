// A pixel buffer: rows top to bottom, each pixel 0xFFRRGGBB. It is held in
// one of two forms:
//
// - 32-bit: the pixels themselves in native byte order (the layout of Qt's
//   QImage::Format_RGB32 and cairo's CAIRO_FORMAT_RGB24), stride = width * 4.
//   Windows' backing stores are made so.
// - indexed: one byte a pixel, an index into a palette of at most 256 pixel
//   values. A drawing has a handful of colours, so a bitmap is made so: a
//   quarter of the memory to touch, and the PNG encoder finds its colours
//   without looking at every pixel. A whole-surface fill only resets the
//   palette; the bytes are written once, when first drawn on or read.
//
// An indexed surface reserves the address space of its 32-bit form when it
// is made (untouched, so it costs no memory until used): being made is what
// can fail for want of memory, never the turning over later.
//
// The form never shows in the pixel values. An indexed surface that is asked
// for a 257th colour, or for its 32-bit data(), turns into a 32-bit one for
// good (data() const too: the values stay the same, so it is logically
// const; GDI runs on one thread).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace gdi {

class RasterSurface {
public:
    enum class Form { Rgb32, Indexed };
    static constexpr int kMaxPaletteSize = 256;

    RasterSurface(int width, int height, uint32_t fill = 0xFFFFFFFF, Form form = Form::Rgb32);
    // A copy keeps the form, and the room for the 32-bit one.
    RasterSurface(const RasterSurface& other);
    RasterSurface& operator=(const RasterSurface& other);
    RasterSurface(RasterSurface&&) = default;
    RasterSurface& operator=(RasterSurface&&) = default;

    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    bool indexed() const { return indexed_; }

    // The 32-bit pixels (an indexed surface becomes 32-bit first).
    uint32_t* data();
    const uint32_t* data() const;

    // The indexed form, while indexed(): one byte a pixel, stride = width.
    const uint8_t* indices() const;
    const std::vector<uint32_t>& palette() const { return palette_; }

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    uint32_t pixel(int x, int y) const;
    void setPixel(int x, int y, uint32_t argb)
    {
        // A line is drawn pixel by pixel in one colour: that case is quick.
        if (indexed_ && !pending_ && palette_[static_cast<std::size_t>(lastIndex_)] == argb)
            indices_[index(x, y)] = static_cast<uint8_t>(lastIndex_);
        else
            setPixelSlowly(x, y, argb);
    }

    // The pixels of a one-pixel line of one colour, every one inside the
    // surface (the caller clips): n of them from (x, y), each one step on
    // along the major axis from the one before, and one minor step more
    // where remainder, raised by twoMinor each step, reaches twoMajor.
    void lineRun(int x, int y, bool xMajor, int majorStep, int minorStep, int64_t n, int64_t remainder,
                 int64_t twoMinor, int64_t twoMajor, uint32_t argb);
    // Drawing, on pixels inside the surface (the caller clips): the pixels
    // x0..x1-1 of row y, the half-open rectangle, and every pixel.
    void fillSpan(int y, int x0, int x1, uint32_t argb);
    void fillRect(int left, int top, int right, int bottom, uint32_t argb);
    void fill(uint32_t argb);
    // n 32-bit pixels into row y from x on.
    void writeRow(int y, int x, const uint32_t* pixels, int n);

    // Changes the size; the contents are lost and refilled. The form stays.
    void resize(int width, int height, uint32_t fill = 0xFFFFFFFF);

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
    // Storage whose growth leaves the new elements unwritten: the pages of a
    // fresh surface are touched only by its one fill.
    template <class T>
    struct Uninitialized : std::allocator<T> {
        template <class U>
        struct rebind {
            using other = Uninitialized<U>;
        };
        Uninitialized() = default;
        template <class U>
        Uninitialized(const Uninitialized<U>&)
        {
        }
        template <class U>
        void construct(U* p)
        {
            ::new (static_cast<void*>(p)) U;
        }
        template <class U, class... Args>
        void construct(U* p, Args&&... args)
        {
            ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
        }
    };

    std::size_t count() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
    }
    // The palette index of a pixel value, added if new; -1 when the palette
    // is full (the caller then makes the surface 32-bit).
    int paletteIndex(uint32_t argb);
    void setPixelSlowly(int x, int y, uint32_t argb);
    // fillSpan() in another colour, or before the first drawing.
    [[gnu::noinline]] void fillSpanSlowly(int y, int x0, int x1, uint32_t argb);
    // Writes the pending whole-surface fill into the bytes.
    void settle() const;
    // The indexed form becomes the 32-bit one.
    void toRgb32() const;

    int width_;
    int height_;
    mutable bool indexed_;
    mutable bool pending_ = false; // indexed: every pixel is palette_[0], the bytes not yet written
    mutable std::vector<uint32_t, Uninitialized<uint32_t>> pixels_;
    mutable std::vector<uint8_t, Uninitialized<uint8_t>> indices_;
    std::vector<uint32_t> palette_;
    int lastIndex_ = 0;         // paletteIndex()'s last answer, tried first
    uint8_t recent_[1024] = {}; // paletteIndex()'s answers, by a hash of the colour
};

} // namespace gdi
