/*
 * Holds a picture in one of two forms: a byte per pixel into a small palette, or 32-bit pixels. An
 * indexed surface starts out pending, which means that every pixel has palette entry 0 and the
 * index bytes have not been written yet; settle() writes them before the first partial drawing.
 * Drawing calls ask paletteIndex() for their colour, and when the palette has no room left they go
 * through toRgb32() and carry on in 32 bits. No drawing call turns a surface back.
 */
#include <win16_gdi/raster_surface.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace gdi {

namespace {

// Fills n pixels: a few by hand, then by doubling copies, which the C
// library does with wide stores.
void FillPixels(uint32_t* row, std::size_t n, uint32_t pixel)
{
    std::size_t done = std::min<std::size_t>(n, 16);
    std::fill(row, row + done, pixel);
    // Each round copies what is already filled, so source and target never overlap. For n = 40: 16
    // pixels by hand, then 16, then the last 8.
    while (done < n) {
        std::size_t chunk = std::min(done, n - done);
        std::memcpy(row + done, row, chunk * sizeof(uint32_t));
        done += chunk;
    }
}

// Maps the whole pages of a block about to be written in one call, rather
// than a page fault for each page the first write touches; a kernel that
// cannot (before Linux 5.14) leaves them to the faults as before.
void Populate(void* data, std::size_t size)
{
#ifdef MADV_POPULATE_WRITE
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // The start is rounded up and the end down, so that only pages wholly inside the block are
    // touched. With pages of 4096, a block of 10000 bytes at 5000 gives 8192 to 12288, a single
    // page; a block without a whole page gives end <= first.
    uintptr_t first = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
    uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(page - 1);
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

// Sets n > 0 bytes: a short span (those of glyphs and wide pens) by two
// stores that may overlap, rather than a call.
void FillBytes(uint8_t* span, std::size_t n, uint8_t value)
{
    if (n > 16) {
        std::memset(span, value, n);
    } else if (n >= 8) {
        const uint64_t word = 0x0101010101010101ull * value;
        std::memcpy(span, &word, 8);
        // The second store ends exactly at the span's end: for n = 11 the two cover bytes 0 to 7
        // and 3 to 10.
        std::memcpy(span + n - 8, &word, 8);
    } else if (n >= 4) {
        const uint32_t word = 0x01010101u * value;
        std::memcpy(span, &word, 4);
        std::memcpy(span + n - 4, &word, 4);
    } else {
        // Covers lengths 1 to 3 without a branch: n = 3 writes bytes 0, 1 and 2, n = 1 writes byte
        // 0 three times.
        span[0] = value;
        span[n / 2] = value;
        span[n - 1] = value;
    }
}

} // namespace

RasterSurface::RasterSurface(int width, int height, uint32_t fill, Form form)
    : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0), indexed_(form == Form::Indexed)
{
    if (indexed_) {
        indices_.resize(count());
        // Room for the 32-bit form, so that turning into it never fails
        // half-way through a drawing; the pages stay untouched until then.
        pixels_.reserve(count());
        // The fill colour must be entry 0, the one that pending pixels stand for.
        palette_.push_back(fill);
        pending_ = true;
    } else {
        pixels_.assign(count(), fill);
    }
}

RasterSurface::RasterSurface(const RasterSurface& other)
    : width_(other.width_), height_(other.height_), indexed_(other.indexed_), pending_(other.pending_),
      pixels_(other.pixels_), indices_(other.indices_), palette_(other.palette_), lastIndex_(other.lastIndex_)
{
    // Copying a vector does not copy its spare capacity, so the room that toRgb32() counts on is
    // reserved anew.
    if (indexed_)
        pixels_.reserve(count());
}

RasterSurface& RasterSurface::operator=(const RasterSurface& other)
{
    // Built by the copy constructor for the sake of that reserved room.
    if (this != &other)
        *this = RasterSurface(other);
    return *this;
}

void RasterSurface::resize(int width, int height, uint32_t fill)
{
    width_ = width > 0 ? width : 0;
    height_ = height > 0 ? height : 0;
    if (indexed_) {
        // The old picture is dropped, not rescaled; clearing first spares copying its bytes if the
        // vector has to grow.
        indices_.clear();
        indices_.resize(count());
        pixels_.reserve(count());
        palette_.assign(1, fill);
        lastIndex_ = 0;
        pending_ = true;
    } else {
        pixels_.assign(count(), fill);
    }
}

void RasterSurface::settle() const
{
    // Zero bytes name palette entry 0, so this writes out what pending already meant. It must run
    // before any single index is written or the bytes are handed out, but a pending fill that is
    // replaced by another never pays for it.
    if (pending_) {
        Populate(indices_.data(), indices_.size());
        std::memset(indices_.data(), 0, indices_.size());
        pending_ = false;
    }
}

void RasterSurface::toRgb32() const
{
    if (!indexed_)
        return;
    pixels_.resize(count()); // within the room reserved when the size was set
    // While pending, the index bytes hold nothing meaningful and must not be read.
    if (pending_) {
        if (!pixels_.empty())
            FillPixels(pixels_.data(), pixels_.size(), palette_[0]);
    } else {
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = palette_[indices_[i]];
    }
    // Pointers got earlier from indices() are dead from here on.
    indices_.clear();
    indices_.shrink_to_fit();
    pending_ = false;
    indexed_ = false;
}

uint32_t* RasterSurface::data()
{
    toRgb32();
    return pixels_.data();
}

const uint32_t* RasterSurface::data() const
{
    // Even this const call changes the form for good, so a reader content with indices should ask
    // indexed() first.
    toRgb32();
    return pixels_.data();
}

const uint8_t* RasterSurface::indices() const
{
    settle();
    return indices_.data();
}

int RasterSurface::paletteIndex(uint32_t argb)
{
    // Runs of one colour end here. lastIndex_ must therefore name an existing entry at all times,
    // which is why whatever shortens the palette also sets it to 0.
    if (palette_[static_cast<std::size_t>(lastIndex_)] == argb)
        return lastIndex_;
    // A reduced picture's greys come in any order: a colour's slot
    // remembers where it was found (checked, so a stale slot is harmless).
    uint8_t& slot = recent_[(argb * 2654435761u) >> 22];
    // The size is checked first because fill() and resize() cut the palette to one entry, while
    // the slots keep their old, larger numbers.
    if (slot < palette_.size() && palette_[slot] == argb)
        return lastIndex_ = slot;
    auto found = std::find(palette_.begin(), palette_.end(), argb);
    if (found != palette_.end()) {
        lastIndex_ = static_cast<int>(found - palette_.begin());
        slot = static_cast<uint8_t>(lastIndex_);
        return lastIndex_;
    }
    // Callers take -1 as the sign to turn to 32 bits; the surface itself is unchanged so far.
    if (palette_.size() == kMaxPaletteSize)
        return -1;
    palette_.push_back(argb);
    lastIndex_ = static_cast<int>(palette_.size() - 1);
    slot = static_cast<uint8_t>(lastIndex_);
    return lastIndex_;
}

uint32_t RasterSurface::pixel(int x, int y) const
{
    if (!indexed_)
        return pixels_[index(x, y)];
    return palette_[pending_ ? 0 : indices_[index(x, y)]];
}

void RasterSurface::setPixelSlowly(int x, int y, uint32_t argb)
{
    if (indexed_) {
        int i = paletteIndex(argb);
        if (i >= 0) {
            settle();
            indices_[index(x, y)] = static_cast<uint8_t>(i);
            return;
        }
        toRgb32();
    }
    pixels_[index(x, y)] = argb;
}

namespace {

template <class Pixel>
void StepPixels(Pixel* pixels, std::ptrdiff_t at, std::ptrdiff_t majorDelta, std::ptrdiff_t minorDelta, int64_t n,
                int64_t remainder, int64_t twoMinor, int64_t twoMajor, Pixel value)
{
    // Bresenham's steps, at most one minor step per pixel, so twoMinor must not exceed twoMajor.
    // With twoMinor 4, twoMajor 10 and remainder 5, five pixels get the minor offsets 0, 0, 1, 1,
    // 2.
    for (int64_t i = 0; i < n; ++i) {
        pixels[at] = value;
        at += majorDelta;
        remainder += twoMinor;
        if (remainder >= twoMajor) {
            remainder -= twoMajor;
            at += minorDelta;
        }
    }
}

} // namespace

void RasterSurface::lineRun(int x, int y, bool xMajor, int majorStep, int minorStep, int64_t n, int64_t remainder,
                            int64_t twoMinor, int64_t twoMajor, uint32_t argb)
{
    if (n <= 0)
        return;
    // Signed, so that steps up or to the left become negative offsets: in a surface 100 wide, one
    // step up is -100. Nothing here clips, so the whole run must lie inside the surface.
    const std::ptrdiff_t stride = width_;
    const std::ptrdiff_t majorDelta = xMajor ? majorStep : majorStep * stride;
    const std::ptrdiff_t minorDelta = xMajor ? minorStep * stride : minorStep;
    const auto at = static_cast<std::ptrdiff_t>(index(x, y));
    if (indexed_) {
        int i = paletteIndex(argb);
        if (i >= 0) {
            settle();
            StepPixels(indices_.data(), at, majorDelta, minorDelta, n, remainder, twoMinor, twoMajor,
                       static_cast<uint8_t>(i));
            return;
        }
        toRgb32();
    }
    StepPixels(pixels_.data(), at, majorDelta, minorDelta, n, remainder, twoMinor, twoMajor, argb);
}

void RasterSurface::fillSpan(int y, int x0, int x1, uint32_t argb)
{
    // FillBytes needs at least one byte, so empty and reversed spans end here.
    if (x0 >= x1)
        return;
    // Glyphs are many short spans of the colour last drawn in.
    if (indexed_ && !pending_ && palette_[static_cast<std::size_t>(lastIndex_)] == argb)
        FillBytes(indices_.data() + index(x0, y), static_cast<std::size_t>(x1 - x0), static_cast<uint8_t>(lastIndex_));
    else
        fillSpanSlowly(y, x0, x1, argb);
}

void RasterSurface::fillSpanSlowly(int y, int x0, int x1, uint32_t argb)
{
    if (indexed_) {
        int i = paletteIndex(argb);
        if (i >= 0) {
            settle();
            FillBytes(indices_.data() + index(x0, y), static_cast<std::size_t>(x1 - x0), static_cast<uint8_t>(i));
            return;
        }
        toRgb32();
    }
    FillPixels(pixels_.data() + index(x0, y), static_cast<std::size_t>(x1 - x0), argb);
}

void RasterSurface::fillRect(int left, int top, int right, int bottom, uint32_t argb)
{
    if (left >= right || top >= bottom)
        return;
    // Covering everything lets fill() merely mark an indexed surface as pending, and frees its
    // palette for new colours.
    if (left == 0 && top == 0 && right == width_ && bottom == height_) {
        fill(argb);
        return;
    }
    // The first row is drawn before the form is asked for, because this call may settle the
    // indices or turn the surface to 32 bits. The rows below are then copies of it.
    fillSpan(top, left, right, argb);
    std::size_t n = static_cast<std::size_t>(right - left);
    if (indexed_) {
        const uint8_t* first = indices_.data() + index(left, top);
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(indices_.data() + index(left, y), first, n);
    } else {
        const uint32_t* first = pixels_.data() + index(left, top);
        for (int y = top + 1; y < bottom; ++y)
            std::memcpy(pixels_.data() + index(left, y), first, n * sizeof(uint32_t));
    }
}

void RasterSurface::fill(uint32_t argb)
{
    if (indexed_) {
        // No pixel keeps an older colour, so the old entries can go.
        palette_.assign(1, argb);
        lastIndex_ = 0;
        pending_ = true;
    } else if (!pixels_.empty()) {
        FillPixels(pixels_.data(), pixels_.size(), argb);
    }
}

void RasterSurface::writeRow(int y, int x, const uint32_t* pixels, int n)
{
    if (n <= 0)
        return;
    if (indexed_) {
        settle();
        int k = 0;
        for (; k < n; ++k) {
            int i = paletteIndex(pixels[k]);
            if (i < 0)
                break;
            indices_[index(x + k, y)] = static_cast<uint8_t>(i);
        }
        if (k == n)
            return;
        // The k pixels already stored as indices are converted along with the rest of the surface,
        // and only the others are copied. If the seventh of 10 finds no room, k is 6 and 4 pixels
        // remain.
        toRgb32();
        pixels += k;
        x += k;
        n -= k;
    }
    std::memcpy(pixels_.data() + index(x, y), pixels, static_cast<std::size_t>(n) * sizeof(uint32_t));
}

} // namespace gdi
