/*
 * Turns copied pictures into the bytes of image files. Bitmaps go straight to an encoder; metafile
 * bytes are first put in the metafile store under a temporary handle, which is then either written
 * out with a placeable header or played into an SVG or raster device context. A failure at any
 * step gives an empty vector.
 */
#include "platform/user/clipboard/picture_encoding.h"

#include <win16_gdi/surface_dc.h>
#include <win16_gdi/image_writer.h>
#include <win16_gdi/metafile_store.h>
#include <plotvue_platform/placeable_metafile.h>
#include <plotvue_platform/svg_dc.h>

#include <windows.h>

#include <memory>

namespace user {
namespace {

// A metafile handle of our own for the copied bytes, for as long as one
// encoding needs it.
class TemporaryMetaFile {
public:
    // The store gets its own copy, so the span need not outlive the constructor.
    explicit TemporaryMetaFile(std::span<const uint8_t> bytes)
        : handle_(gdi::AddMetaFile(std::vector<uint8_t>(bytes.begin(), bytes.end())))
    {
    }
    ~TemporaryMetaFile()
    {
        if (handle_)
            gdi::RemoveMetaFile(handle_);
    }
    // A copy would remove the same handle a second time.
    TemporaryMetaFile(const TemporaryMetaFile&) = delete;
    TemporaryMetaFile& operator=(const TemporaryMetaFile&) = delete;

    HMETAFILE handle() const { return handle_; }

private:
    HMETAFILE handle_;
};

} // namespace

std::vector<uint8_t> BitmapAsPng(const gdi::RasterSurface& bitmap)
{
    std::vector<uint8_t> png;
    // Whatever a failed encoder has written is dropped, so a caller never gets half a picture.
    if (!gdi::image::EncodePng(bitmap, png))
        png.clear();
    return png;
}

std::vector<uint8_t> BitmapAsBmp(const gdi::RasterSurface& bitmap)
{
    std::vector<uint8_t> bmp;
    if (!gdi::image::EncodeBmp(bitmap, bmp))
        bmp.clear();
    return bmp;
}

std::vector<uint8_t> MetaFileAsPlaceable(std::span<const uint8_t> metafile, PictureSize size)
{
    TemporaryMetaFile temporary(metafile);
    if (!temporary.handle())
        return {};
    // Sizes from MetaFileWindowExtent are 1 to 32767 and pass the cast unchanged; 32768 would turn
    // into -32768.
    RECT box{0, 0, static_cast<int16_t>(size.width), static_cast<int16_t>(size.height)};
    return gdi::PlaceableMetaFileBytes(temporary.handle(), box, kPictureUnitsPerInch);
}

std::vector<uint8_t> MetaFileAsSvg(std::span<const uint8_t> metafile, PictureSize size)
{
    TemporaryMetaFile temporary(metafile);
    if (!temporary.handle())
        return {};
    HDC hdc = gdi::CreateSvgDC(size.width, size.height);
    if (!hdc)
        return {};
    PlayMetaFile(hdc, temporary.handle());
    std::vector<unsigned char> svg;
    // The SVG must be collected while its device context still exists.
    bool finished = gdi::FinishSvgDC(hdc, svg);
    DeleteDC(hdc);
    return finished ? std::vector<uint8_t>(svg.begin(), svg.end()) : std::vector<uint8_t>{};
}

std::vector<uint8_t> MetaFileAsPng(std::span<const uint8_t> metafile, PictureSize size)
{
    // Widened before multiplying, so large sides cannot overflow an int. 4096 by 4096 is exactly
    // the limit and passes; 4097 by 4096 does not.
    if (static_cast<long long>(size.width) * size.height > kMaxPicturePixels)
        return {};
    TemporaryMetaFile temporary(metafile);
    if (!temporary.handle())
        return {};
    // The shared pointer keeps the pixels alive after DeleteDC, for the encoder to read.
    auto surface = std::make_shared<gdi::RasterSurface>(size.width, size.height, 0xFFFFFFFFu);
    HDC hdc = gdi::CreateSurfaceDC(surface, nullptr);
    if (!hdc)
        return {};
    PlayMetaFile(hdc, temporary.handle());
    DeleteDC(hdc);
    return BitmapAsPng(*surface);
}

} // namespace user
