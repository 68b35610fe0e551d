// Icons: an RT_GROUP_ICON directory naming RT_ICON images, each a DIB
// (BITMAPINFOHEADER of doubled height, colour table, XOR bits, AND mask) as in
// an .ico file. Decoded into 32-bit ARGB pixels, top row first; pixels the
// AND mask leaves transparent have alpha 0 (and value 0).
#pragma once

#include "platform/kernel/resources/resource_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kernel {

struct IconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels; // width * height, 0xAARRGGBB, row 0 at the top

    uint32_t pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// One icon image's DIB (the data of an RT_ICON resource, or an image inside
// an .ico file). Supports 1, 4 and 8 bits per pixel with a colour table, and
// 24 and 32 bits; uncompressed only. Sizes up to 256 x 256.
std::optional<IconImage> DecodeIconDib(std::span<const uint8_t> dib);

// The image of the named RT_GROUP_ICON that is closest to the wanted size
// (the largest when wantedSize is 0), decoded.
std::optional<IconImage> LoadIconImage(const ResourceTable& table, const ResourceId& groupName, int wantedSize = 32);

// The image of an .ico file closest to the wanted size, decoded.
std::optional<IconImage> DecodeIcoFile(std::span<const uint8_t> ico, int wantedSize = 32);

} // namespace kernel
