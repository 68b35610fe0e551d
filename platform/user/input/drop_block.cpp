/*
 * Packs dropped file names, a point and a flag into one global memory block, and reads such a
 * block back. MakeDropBlock writes the layout in a single pass and hands the handle to its caller,
 * who then owns it. DropBlockReader keeps the block locked for its whole lifetime, because the
 * names it returns are views into that memory.
 */
#include "platform/user/input/drop_block.h"

#include <cstring>

namespace user {

namespace {

constexpr WORD kHeaderSize = 8;
// With at most 0xFFFE names, the count itself can never equal the 0xFFFF that asks for it.
constexpr std::size_t kMostFiles = 0xFFFE; // 0xFFFF asks for the count

void PutWord(char* at, WORD value)
{
    std::memcpy(at, &value, sizeof value);
}

WORD GetWord(const char* at)
{
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

} // namespace

// Names must not be empty, since the reader takes an empty one as the end of the list.
HDROP MakeDropBlock(const std::vector<std::string>& files, POINT point, bool nonClient)
{
    std::size_t count = files.size() < kMostFiles ? files.size() : kMostFiles;
    // The extra byte is the NUL that closes the list. Names "A" and "BC" need 8 + 1 + 2 + 3 = 14
    // bytes.
    std::size_t size = kHeaderSize + 1;
    for (std::size_t i = 0; i < count; ++i)
        size += files[i].size() + 1;
    if (size > 0xFFFFFFFFu)
        return 0;
    HDROP hDrop = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, static_cast<DWORD>(size));
    char* block = hDrop ? GlobalLock(hDrop) : nullptr;
    if (!block) {
        if (hDrop)
            GlobalFree(hDrop);
        return 0;
    }
    PutWord(block, kHeaderSize);
    PutWord(block + 2, static_cast<WORD>(point.x));
    PutWord(block + 4, static_cast<WORD>(point.y));
    PutWord(block + 6, nonClient ? 1 : 0);
    char* at = block + kHeaderSize;
    for (std::size_t i = 0; i < count; ++i) {
        std::memcpy(at, files[i].data(), files[i].size());
        at += files[i].size() + 1; // the block is zeroed: the NUL is there
    }
    GlobalUnlock(hDrop);
    return hDrop;
}

DropBlockReader::DropBlockReader(HDROP hDrop) : hDrop_(hDrop)
{
    DWORD size = hDrop ? GlobalSize(hDrop) : 0;
    if (size < kHeaderSize + 1)
        return;
    data_ = GlobalLock(hDrop);
    if (!data_)
        return;
    WORD offset = GetWord(data_);
    // An offset below 8 would read header fields as names; one at or past the size would start
    // outside the block.
    if (offset < kHeaderSize || offset >= size)
        return;
    point_ = {static_cast<int16_t>(GetWord(data_ + 2)), static_cast<int16_t>(GetWord(data_ + 4))};
    nonClient_ = GetWord(data_ + 6) != 0;
    const char* at = data_ + offset;
    const char* end = data_ + size;
    while (at < end && *at && files_.size() < kMostFiles) {
        const void* nul = std::memchr(at, '\0', static_cast<std::size_t>(end - at));
        if (!nul)
            break; // a last name without its NUL is no name
        const char* stop = static_cast<const char*>(nul);
        files_.emplace_back(at, static_cast<std::size_t>(stop - at));
        at = stop + 1;
    }
    valid_ = true;
}

DropBlockReader::~DropBlockReader()
{
    // data_ is set as soon as the lock succeeds, so a block rejected later is unlocked too.
    if (data_)
        GlobalUnlock(hDrop_);
}

} // namespace user
