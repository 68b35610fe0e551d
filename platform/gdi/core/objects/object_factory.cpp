/*
 * Builds GDI objects from their logical descriptions and reads those descriptions, or a bitmap's
 * bits, back out. The Make functions refuse what they cannot represent with a 0 handle and hand
 * ownership of the new object to the object table through AddObject. DescribeObject and
 * CopyBitmapBits look the handle up there and copy into the caller's buffer, answering the number
 * of bytes. MakeBitmap and CopyBitmapBits share one row layout, set by widthBytes(), and must
 * change together.
 */
#include "platform/gdi/core/objects/object_factory.h"

#include "platform/gdi/core/objects/bitmap.h"
#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/objects/font.h"
#include "platform/gdi/core/objects/object_table.h"
#include "platform/gdi/core/objects/pen.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace gdi {

namespace {

int CopyOut(const void* source, int size, int count, void* buffer)
{
    // Without a buffer the answer is the size needed, whatever count says.
    if (buffer == nullptr)
        return size;
    if (count <= 0)
        return 0;
    int n = std::min(size, count);
    std::memcpy(buffer, source, static_cast<std::size_t>(n));
    return n;
}

bool MonoIsWhite(uint32_t argb)
{
    uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    // The weights add up to 100, so the threshold is a brightness of 128: grey 128 gives 12800 and
    // is white, grey 127 gives 12700 and is black.
    return r * 30 + g * 59 + b * 11 >= 128 * 100;
}

} // namespace

HPEN MakePen(const LOGPEN& logPen)
{
    LOGPEN lp = logPen;
    if (lp.lopnStyle > PS_INSIDEFRAME)
        return 0;
    // Only the RGB bytes are kept; the top byte of a COLORREF can hold palette flags.
    lp.lopnColor &= 0x00FFFFFF;
    lp.lopnWidth.y = 0;
    if (lp.lopnWidth.x < 0)
        lp.lopnWidth.x = static_cast<int16_t>(-lp.lopnWidth.x);
    return AddObject(std::make_unique<Pen>(lp));
}

HBRUSH MakeBrush(const LOGBRUSH& logBrush)
{
    LOGBRUSH lb = logBrush;
    if (lb.lbStyle > BS_HATCHED)
        return 0; // pattern brushes are not supported
    lb.lbColor &= 0x00FFFFFF;
    return AddObject(std::make_unique<Brush>(lb));
}

HFONT MakeFont(const LOGFONT& logFont)
{
    LOGFONT lf = logFont;
    // The caller's name may fill the whole array without a terminator.
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return AddObject(std::make_unique<Font>(lf));
}

HBITMAP MakeBitmap(int width, int height, int planes, int bitsPixel, const void* bits)
{
    if (width < 0 || height < 0 || planes != 1 || (bitsPixel != 1 && bitsPixel != 32))
        return 0;
    // This follows the format check, so an empty size with unsupported planes or depth is still
    // refused.
    if (width == 0 || height == 0) {
        // Windows answers a 1x1 monochrome bitmap for an empty size.
        width = height = 1;
        bitsPixel = 1;
        bits = nullptr;
    }
    if (static_cast<long>(width) * height > kMaxBitmapPixels)
        return 0;
    std::shared_ptr<RasterSurface> surface;
    try {
        surface = std::make_shared<RasterSurface>(width, height, 0xFF000000u, RasterSurface::Form::Indexed);
    } catch (const std::bad_alloc&) {
        return 0;
    }
    auto bitmap = std::make_unique<Bitmap>(surface, bitsPixel);
    if (bits) {
        const auto* src = static_cast<const uint8_t*>(bits);
        // Rows are padded to 16 bits: 10 monochrome pixels take (10 + 15) / 16 * 2 = 2 bytes.
        int stride = bitmap->widthBytes();
        for (int y = 0; y < height; ++y) {
            const uint8_t* row = src + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
            for (int x = 0; x < width; ++x) {
                uint32_t argb;
                // The leftmost pixel is the highest bit: x = 10 reads row[1] shifted right by 5.
                // At 32 bits the bytes are blue, green, red, and the fourth is ignored in favour
                // of full alpha.
                if (bitsPixel == 1)
                    argb = (row[x >> 3] >> (7 - (x & 7))) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
                else
                    argb =
                        0xFF000000u | (uint32_t(row[x * 4 + 2]) << 16) | (uint32_t(row[x * 4 + 1]) << 8) | row[x * 4];
                surface->setPixel(x, y, argb);
            }
        }
    }
    return AddObject(std::move(bitmap));
}

int DescribeObject(HGDIOBJ handle, int count, void* buffer)
{
    GdiObject* object = FindObject(handle);
    if (!object)
        return 0;
    switch (object->type()) {
    case ObjectType::Pen: return CopyOut(&static_cast<Pen*>(object)->logPen(), sizeof(LOGPEN), count, buffer);
    case ObjectType::Brush: return CopyOut(&static_cast<Brush*>(object)->logBrush(), sizeof(LOGBRUSH), count, buffer);
    case ObjectType::Font: return CopyOut(&static_cast<Font*>(object)->logFont(), sizeof(LOGFONT), count, buffer);
    case ObjectType::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        BITMAP bm;
        bm.bmType = 0;
        bm.bmWidth = static_cast<int16_t>(bitmap->width());
        bm.bmHeight = static_cast<int16_t>(bitmap->height());
        bm.bmWidthBytes = static_cast<int16_t>(bitmap->widthBytes());
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<BYTE>(bitmap->bitsPixel());
        bm.bmBits = nullptr;
        return CopyOut(&bm, sizeof bm, count, buffer);
    }
    case ObjectType::Palette: {
        // A palette is described by a 16-bit entry count alone, fixed here at 20.
        int16_t entries = 20;
        return CopyOut(&entries, sizeof entries, count, buffer);
    }
    }
    return 0;
}

LONG CopyBitmapBits(HBITMAP handle, LONG count, void* buffer)
{
    Bitmap* bitmap = FindObjectAs<Bitmap>(handle);
    if (!bitmap || buffer == nullptr || count <= 0)
        return 0;
    const RasterSurface& surface = *bitmap->surface();
    long stride = bitmap->widthBytes();
    // A count that ends inside a row is honoured, as the loop goes byte by byte.
    long total = std::min<long>(count, stride * surface.height());
    auto* out = static_cast<uint8_t*>(buffer);
    std::memset(out, 0, static_cast<std::size_t>(total));
    for (long offset = 0; offset < total; ++offset) {
        // For 20 monochrome pixels the stride is 4, so offset 5 is byte 1 of row 1, pixels 8 to
        // 15.
        int y = static_cast<int>(offset / stride);
        int byteInRow = static_cast<int>(offset % stride);
        if (bitmap->bitsPixel() == 1) {
            uint8_t value = 0;
            for (int bit = 0; bit < 8; ++bit) {
                int x = byteInRow * 8 + bit;
                // Padding bits past the width stay 0 and are not looked up in the surface.
                if (x < surface.width() && MonoIsWhite(surface.pixel(x, y)))
                    value |= static_cast<uint8_t>(0x80 >> bit);
            }
            out[offset] = value;
        } else {
            int x = byteInRow / 4;
            uint32_t argb = surface.pixel(x, y);
            switch (byteInRow % 4) {
            case 0: out[offset] = static_cast<uint8_t>(argb); break;
            case 1: out[offset] = static_cast<uint8_t>(argb >> 8); break;
            case 2: out[offset] = static_cast<uint8_t>(argb >> 16); break;
            default: out[offset] = 0xFF; break;
            }
        }
    }
    return static_cast<LONG>(total);
}

} // namespace gdi
