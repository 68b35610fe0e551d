// The metafiles that CloseMetaFile, GetMetaFile, CopyMetaFile and
// SetMetaFileBits hand out: the recorded bytes (header, records, META_EOF)
// behind a handle of kind MetaFile. The clipboard bridge and the converter
// reach the bytes of a handle here.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <vector>

namespace gdi {

// Takes the bytes of a standard metafile; 0 when no handle is left.
HMETAFILE AddMetaFile(std::vector<uint8_t> bytes);

// The bytes behind a metafile handle, or nullptr for any other handle.
const std::vector<uint8_t>* MetaFileBytes(HMETAFILE metafile);

// Frees the handle and its bytes; false when it is not a metafile.
bool RemoveMetaFile(HMETAFILE metafile);

// Frees every metafile.
void RemoveAllMetaFiles();

// Whether the bytes begin with a header we can play: type 1 or 2, nine
// header words, version 0x0100 or 0x0300.
bool HasMetaHeader(std::span<const uint8_t> bytes);

// The bytes of a standard metafile from a file's or a memory block's
// contents: a placeable header in front is dropped; empty when what remains
// does not start with a metafile header.
std::vector<uint8_t> StandardMetaFileBytes(std::span<const uint8_t> contents);

} // namespace gdi
