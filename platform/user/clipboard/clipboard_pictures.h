// What the desktop is offered of the clipboard: copies of its pictures, taken
// when it is closed, so that the desktop can still read them after the
// clipboard has freed its own handles.
#pragma once

#include <win16_gdi/raster_surface.h>
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/clipboard/metafile_extent.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace user {

struct ClipboardPictures {
    // The pixels of the CF_BITMAP bitmap.
    std::shared_ptr<const gdi::RasterSurface> bitmap;
    // The standard bytes of the CF_METAFILEPICT metafile, and the size it
    // draws at (nothing when its records give none).
    std::vector<uint8_t> metafile;
    std::optional<PictureSize> metafileSize;

    bool empty() const { return !bitmap && metafile.empty(); }
};

ClipboardPictures TakePictures(const std::vector<ClipboardEntry>& entries);

} // namespace user
