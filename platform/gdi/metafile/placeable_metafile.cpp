#include <plotvue_platform/placeable_metafile.h>

#include "platform/gdi/metafile/metafile_file.h"
#include <win16_gdi/metafile_store.h>
#include <win16_gdi/metafile_record_function.h>

namespace gdi {

std::vector<uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, const RECT& boundingBox, uint16_t unitsPerInch)
{
    const std::vector<uint8_t>* standard = MetaFileBytes(metafile);
    if (standard == nullptr)
        return {};
    uint16_t header[11] = {
        static_cast<uint16_t>(kPlaceableKey & 0xFFFF),
        static_cast<uint16_t>(kPlaceableKey >> 16),
        0, // no handle: the picture is stored, not in memory
        static_cast<uint16_t>(boundingBox.left),
        static_cast<uint16_t>(boundingBox.top),
        static_cast<uint16_t>(boundingBox.right),
        static_cast<uint16_t>(boundingBox.bottom),
        unitsPerInch,
        0, // reserved
        0,
        0, // checksum, below
    };
    // The checksum is the XOR of the ten words before it; header[10] starts at zero, so it can be
    // gathered in place.
    for (int i = 0; i < 10; ++i)
        header[10] ^= header[i];
    std::vector<uint8_t> bytes;
    bytes.reserve(kPlaceableHeaderBytes + standard->size());
    for (uint16_t w : header) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    bytes.insert(bytes.end(), standard->begin(), standard->end());
    return bytes;
}

bool WritePlaceableMetaFile(HMETAFILE metafile, const RECT& boundingBox, uint16_t unitsPerInch, const char* path)
{
    std::vector<uint8_t> bytes = PlaceableMetaFileBytes(metafile, boundingBox, unitsPerInch);
    return !bytes.empty() && WriteMetaFileContents(path, bytes);
}

} // namespace gdi
