// KERNEL's global heap: blocks behind 16-bit handles of kind GlobalMemory.
// A block never moves here, so GMEM_MOVEABLE and GMEM_FIXED differ only in
// that a moveable block counts its locks. Every block starts zero-filled,
// which is what GMEM_ZEROINIT asks for and harmless otherwise.
#include <windows.h>

#include <plotvue_platform/global_memory_reset.h>
#include "platform/kernel/handle_table.h"

#include <memory>

namespace kernel {
namespace {

// The largest block we hand out, as the 16-bit heap of enhanced mode allowed.
constexpr DWORD kMaxGlobalBlock = 16u << 20;

struct GlobalBlock {
    explicit GlobalBlock(WORD flags, DWORD size)
        : flags(flags), size(size), bytes(size ? std::make_unique<uint8_t[]>(size) : nullptr)
    {
    }
    WORD flags;
    DWORD size;
    std::unique_ptr<uint8_t[]> bytes;
    int locks = 0;
};

HandleTable<GlobalBlock>& Blocks()
{
    static auto* blocks = new HandleTable<GlobalBlock>(HandleKind::GlobalMemory);
    return *blocks;
}

GlobalBlock* Find(HANDLE handle)
{
    if (handle == 0 || KindOf(handle) != HandleKind::GlobalMemory)
        return nullptr;
    return Blocks().find(handle);
}

} // namespace

void FreeAllGlobalBlocks()
{
    Blocks().clear();
}

} // namespace kernel

HANDLE GlobalAlloc(WORD wFlags, DWORD dwBytes)
{
    if (dwBytes > kernel::kMaxGlobalBlock)
        return 0;
    return kernel::Blocks().add(std::make_unique<kernel::GlobalBlock>(wFlags, dwBytes));
}

LPSTR GlobalLock(HANDLE hMem)
{
    kernel::GlobalBlock* block = kernel::Find(hMem);
    if (block == nullptr || block->size == 0)
        return nullptr;
    if (block->flags & GMEM_MOVEABLE)
        ++block->locks;
    return reinterpret_cast<LPSTR>(block->bytes.get());
}

BOOL GlobalUnlock(HANDLE hMem)
{
    kernel::GlobalBlock* block = kernel::Find(hMem);
    if (block == nullptr || block->locks == 0)
        return FALSE;
    --block->locks;
    return block->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HANDLE hMem)
{
    kernel::GlobalBlock* block = kernel::Find(hMem);
    return block ? block->size : 0;
}

HANDLE GlobalFree(HANDLE hMem)
{
    // A locked block cannot be freed: the handle comes back as the failure.
    kernel::GlobalBlock* block = kernel::Find(hMem);
    if (block == nullptr || block->locks > 0)
        return hMem;
    kernel::Blocks().remove(hMem);
    return 0;
}
