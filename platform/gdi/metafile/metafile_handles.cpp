// The Windows API of metafile handles: files, copies, memory blocks.
#include <windows.h>

#include "platform/gdi/metafile/metafile_file.h"
#include <win16_gdi/metafile_store.h>
#include <win16_gdi/metafile_record_function.h>

#include <cstring>

namespace {

// A copy of the bytes with the header's type word set.
std::vector<uint8_t> WithType(const std::vector<uint8_t>& bytes, uint16_t type)
{
    std::vector<uint8_t> copy = bytes;
    if (copy.size() >= 2) {
        copy[0] = static_cast<uint8_t>(type & 0xFF);
        copy[1] = static_cast<uint8_t>(type >> 8);
    }
    return copy;
}

} // namespace

BOOL DeleteMetaFile(HMETAFILE hMF)
{
    return gdi::RemoveMetaFile(hMF) ? TRUE : FALSE;
}

HMETAFILE CopyMetaFile(HMETAFILE hSrcMetaFile, LPCSTR lpFilename)
{
    const std::vector<uint8_t>* bytes = gdi::MetaFileBytes(hSrcMetaFile);
    if (bytes == nullptr)
        return 0;
    if (lpFilename == nullptr)
        return gdi::AddMetaFile(WithType(*bytes, gdi::kMemoryMetaFile));
    std::vector<uint8_t> disk = WithType(*bytes, gdi::kDiskMetaFile);
    if (!gdi::WriteMetaFileContents(lpFilename, disk))
        return 0;
    return gdi::AddMetaFile(std::move(disk));
}

HMETAFILE GetMetaFile(LPCSTR lpFilename)
{
    std::optional<std::vector<uint8_t>> contents = gdi::ReadMetaFileContents(lpFilename);
    if (!contents)
        return 0;
    std::vector<uint8_t> bytes = gdi::StandardMetaFileBytes(*contents);
    if (bytes.empty())
        return 0;
    return gdi::AddMetaFile(std::move(bytes));
}

HANDLE GetMetaFileBits(HMETAFILE hMF)
{
    // The bytes move into a global block; the metafile handle is gone then.
    const std::vector<uint8_t>* bytes = gdi::MetaFileBytes(hMF);
    if (bytes == nullptr)
        return 0;
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(bytes->size()));
    LPSTR p = block ? GlobalLock(block) : nullptr;
    if (p == nullptr) {
        if (block)
            GlobalFree(block);
        return 0;
    }
    std::memcpy(p, bytes->data(), bytes->size());
    GlobalUnlock(block);
    gdi::RemoveMetaFile(hMF);
    return block;
}

HMETAFILE SetMetaFileBits(HANDLE hMem)
{
    // The block becomes the metafile and is freed; a block that does not
    // hold a metafile, or that its owner still has locked, stays as it was.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(GlobalLock(hMem));
    if (p == nullptr)
        return 0;
    std::vector<uint8_t> bytes = gdi::StandardMetaFileBytes({p, GlobalSize(hMem)});
    bool stillLocked = GlobalUnlock(hMem);
    if (bytes.empty() || stillLocked)
        return 0;
    HMETAFILE metafile = gdi::AddMetaFile(std::move(bytes));
    if (metafile != 0)
        GlobalFree(hMem);
    return metafile;
}
