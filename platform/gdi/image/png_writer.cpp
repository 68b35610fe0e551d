#include "platform/gdi/image/image_writer.h"

#include "platform/gdi/gdi_host.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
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

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// One pass of libpng over the rows. Drawings are mostly flat colour, for
// which run-length matching with the Sub filter compresses well and fast.
bool Encode(const std::vector<uint8_t>& rgb, int width, int height, std::vector<png_bytep>& rows,
            std::vector<uint8_t>& out, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot encode PNG: out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode PNG";
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_compression_strategy(png, 3 /* Z_RLE */);
    png_set_compression_level(png, 6);
    for (int y = 0; y < height; ++y)
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgb.data()) + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

WriteResult EncodePng(const RasterSurface& surface, std::vector<uint8_t>& out)
{
    WriteResult result;
    std::vector<uint8_t> rgb;
    out.clear();
    if (!ToRgb(surface, rgb, result))
        return result;
    std::vector<png_bytep> rows(static_cast<std::size_t>(surface.height()));
    out.reserve(rgb.size() / 8);
    if (!Encode(rgb, surface.width(), surface.height(), rows, out, result.error)) {
        out.clear();
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult WritePng(const RasterSurface& surface, const char* path)
{
    if (path == nullptr)
        return WriteResult{false, "no file name"};
    std::vector<uint8_t> bytes;
    WriteResult result = EncodePng(surface, bytes);
    if (!result)
        return result;
    FILE* file = std::fopen(path, "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        return WriteResult{false, std::string("cannot write ") + path + ": " + std::strerror(errno)};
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
