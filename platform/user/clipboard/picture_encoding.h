// The bytes the desktop is given for a clipboard picture, in the forms other
// programs read: a bitmap as PNG or BMP; a metafile as a placeable .wmf (96
// units per inch, its window extent as the bounding box), drawn as SVG, or
// played into a bitmap of its window extent on white as PNG. Empty when the
// picture cannot be given in that form.
#pragma once

#include <win16_gdi/raster_surface.h>
#include "platform/user/clipboard/metafile_extent.h"

#include <cstdint>
#include <span>
#include <vector>

namespace user {

// Units per inch of the placeable metafiles: the screen's pixels.
constexpr uint16_t kPictureUnitsPerInch = 96;
// The largest metafile picture given as pixels; a bigger extent would take
// more memory than a paste is worth.
constexpr long long kMaxPicturePixels = 16LL << 20;

std::vector<uint8_t> BitmapAsPng(const gdi::RasterSurface& bitmap);
std::vector<uint8_t> BitmapAsBmp(const gdi::RasterSurface& bitmap);

std::vector<uint8_t> MetaFileAsPlaceable(std::span<const uint8_t> metafile, PictureSize size);
std::vector<uint8_t> MetaFileAsSvg(std::span<const uint8_t> metafile, PictureSize size);
std::vector<uint8_t> MetaFileAsPng(std::span<const uint8_t> metafile, PictureSize size);

} // namespace user
