#include "platform/gdi/image/image_writer.h"

#include "platform/gdi/gdi_host.h"

#include <png.h>

#include <cstring>
#include <new>

namespace gdi::image {

namespace {

bool ToRgb(const RasterSurface& surface, std::vector<uint8_t>& rgb, WriteResult& result)
{
    if (surface.width() <= 0 || surface.height() <= 0) {
        result.error = "the picture is empty";
        return false;
    }
    try {
        rgb.resize(static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height()) * 3);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        return false;
    }
    std::size_t i = 0;
    const uint32_t* p = surface.data();
    std::size_t count = static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height());
    for (std::size_t k = 0; k < count; ++k) {
        rgb[i++] = static_cast<uint8_t>(p[k] >> 16);
        rgb[i++] = static_cast<uint8_t>(p[k] >> 8);
        rgb[i++] = static_cast<uint8_t>(p[k]);
    }
    return true;
}

void Describe(png_image& image, int width, int height)
{
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
}

} // namespace

WriteResult WritePng(const RasterSurface& surface, const char* path)
{
    WriteResult result;
    std::vector<uint8_t> rgb;
    if (path == nullptr) {
        result.error = "no file name";
        return result;
    }
    if (!ToRgb(surface, rgb, result))
        return result;
    png_image image;
    Describe(image, surface.width(), surface.height());
    if (!png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr)) {
        result.error = std::string("cannot write ") + path + ": " + image.message;
        png_image_free(&image);
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult EncodePng(const RasterSurface& surface, std::vector<uint8_t>& out)
{
    WriteResult result;
    std::vector<uint8_t> rgb;
    if (!ToRgb(surface, rgb, result))
        return result;
    png_image image;
    Describe(image, surface.width(), surface.height());
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr)) {
        result.error = std::string("cannot encode PNG: ") + image.message;
        png_image_free(&image);
        return result;
    }
    out.resize(size);
    Describe(image, surface.width(), surface.height());
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgb.data(), 0, nullptr)) {
        result.error = std::string("cannot encode PNG: ") + image.message;
        png_image_free(&image);
        out.clear();
        return result;
    }
    out.resize(size);
    result.ok = true;
    return result;
}

WriteResult WritePng(HBITMAP bitmap, const char* path)
{
    std::shared_ptr<RasterSurface> surface = BitmapSurface(bitmap);
    if (!surface)
        return WriteResult{false, "not a bitmap"};
    return WritePng(*surface, path);
}

} // namespace gdi::image
