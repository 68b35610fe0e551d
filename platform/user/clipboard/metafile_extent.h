// The size a metafile picture draws itself at: the window extent its records
// set (as a metafile made for the clipboard sets it to the size of the
// window it was drawn from).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace user {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The first SetWindowExt of the metafile (standard or placeable bytes),
// both values taken as lengths; nothing when it sets none, or a zero one.
std::optional<PictureSize> MetaFileWindowExtent(std::span<const uint8_t> metafile);

} // namespace user
