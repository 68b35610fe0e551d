// The placeable form of a metafile: 22 bytes in front of the standard
// metafile that tell a reader where the picture lies (a bounding box in
// logical units) and how many of those units make an inch. This is the form
// other programs expect in a .wmf file and on the desktop clipboard.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace gdi {

// The placeable bytes of a metafile, or empty for a handle that is not one.
std::vector<uint8_t> PlaceableMetaFileBytes(HMETAFILE metafile, const RECT& boundingBox, uint16_t unitsPerInch);

// Writes them to a file; false when the handle is not a metafile or the
// file cannot be written whole.
bool WritePlaceableMetaFile(HMETAFILE metafile, const RECT& boundingBox, uint16_t unitsPerInch, const char* path);

} // namespace gdi
