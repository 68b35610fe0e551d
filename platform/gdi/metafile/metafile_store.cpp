#include <win16_gdi/metafile_store.h>

#include <win16_gdi/metafile_record_function.h>
#include "platform/kernel/handle_table.h"

namespace gdi {
namespace {

struct MetaFileData {
    std::vector<uint8_t> bytes;
};

kernel::HandleTable<MetaFileData>& Store()
{
    static kernel::HandleTable<MetaFileData> store(kernel::HandleKind::MetaFile);
    return store;
}

uint16_t WordAt(std::span<const uint8_t> bytes, std::size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

} // namespace

HMETAFILE AddMetaFile(std::vector<uint8_t> bytes)
{
    return Store().add(std::make_unique<MetaFileData>(MetaFileData{std::move(bytes)}));
}

// The pointer leads to the stored bytes themselves, so it must not be used once RemoveMetaFile or
// RemoveAllMetaFiles has freed them.
const std::vector<uint8_t>* MetaFileBytes(HMETAFILE metafile)
{
    if (kernel::KindOf(metafile) != kernel::HandleKind::MetaFile)
        return nullptr;
    MetaFileData* data = Store().find(metafile);
    return data ? &data->bytes : nullptr;
}

bool RemoveMetaFile(HMETAFILE metafile)
{
    if (kernel::KindOf(metafile) != kernel::HandleKind::MetaFile)
        return false;
    return Store().remove(metafile);
}

void RemoveAllMetaFiles()
{
    Store().clear();
}

bool HasMetaHeader(std::span<const uint8_t> bytes)
{
    // WordAt does not check its offsets, so the 18 bytes of a header must be known to be there
    // first.
    if (bytes.size() < kMetaHeaderWords * 2u)
        return false;
    uint16_t type = WordAt(bytes, 0);
    uint16_t headerSize = WordAt(bytes, 2);
    uint16_t version = WordAt(bytes, 4);
    return (type == kMemoryMetaFile || type == kDiskMetaFile) && headerSize == kMetaHeaderWords &&
           (version == kMetaVersion300 || version == kMetaVersion100);
}

std::vector<uint8_t> StandardMetaFileBytes(std::span<const uint8_t> contents)
{
    // The bytes D7 CD C6 9A read as the words 0xCDD7 and 0x9AC6, which join to the key 0x9AC6CDD7.
    if (contents.size() >= kPlaceableHeaderBytes &&
        (WordAt(contents, 0) | (static_cast<uint32_t>(WordAt(contents, 2)) << 16)) == kPlaceableKey)
        contents = contents.subspan(kPlaceableHeaderBytes);
    if (!HasMetaHeader(contents))
        return {};
    return std::vector<uint8_t>(contents.begin(), contents.end());
}

} // namespace gdi
