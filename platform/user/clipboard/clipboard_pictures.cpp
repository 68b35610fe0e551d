/*
 * Walks the clipboard's entries and copies out the bitmap and the metafile bytes, passing over
 * other formats. Each picture is left empty when its handle yields nothing, so one bad entry does
 * not spoil the other.
 */
#include "platform/user/clipboard/clipboard_pictures.h"

#include <win16_gdi/surface_dc.h>
#include <win16_gdi/metafile_store.h>

namespace user {
namespace {

std::vector<uint8_t> MetaFileOfPicture(HANDLE block)
{
    HMETAFILE metafile = 0;
    if (auto* picture = reinterpret_cast<LPMETAFILEPICT>(GlobalLock(block))) {
        metafile = picture->hMF;
        GlobalUnlock(block);
    }
    const std::vector<uint8_t>* bytes = gdi::MetaFileBytes(metafile);
    return bytes ? *bytes : std::vector<uint8_t>{};
}

} // namespace

ClipboardPictures TakePictures(const std::vector<ClipboardEntry>& entries)
{
    ClipboardPictures pictures;
    for (const ClipboardEntry& entry : entries) {
        if (entry.format == CF_BITMAP) {
            // A bitmap without area leaves the pointer null and so does not count as a picture.
            if (auto surface = gdi::BitmapSurface(entry.data); surface && surface->width() > 0 && surface->height() > 0)
                pictures.bitmap = std::make_shared<const gdi::RasterSurface>(*surface);
        } else if (entry.format == CF_METAFILEPICT) {
            pictures.metafile = MetaFileOfPicture(entry.data);
            // A metafile that gives no extent still keeps its bytes; only the size stays unset.
            if (!pictures.metafile.empty())
                pictures.metafileSize = MetaFileWindowExtent(pictures.metafile);
        }
    }
    return pictures;
}

} // namespace user
