// PointerToLParam and LParamToPointer: 32-bit tokens for the pointers that
// messages carry in lParam. Tokens are slots of a ring, tagged in the high
// byte so that a stray number is not taken for one; the same pointer passed
// again gets its old token while it is still in the ring.
#include <windows.h>

#include <array>
#include <cstdint>

namespace {

constexpr uint32_t kTag = 0x4C000000u; // 'L' in the high byte
constexpr uint32_t kSlots = 4096;

struct Ring {
    std::array<const void*, kSlots> pointers{};
    uint32_t next = 0;
};

Ring& TheRing()
{
    static Ring ring;
    return ring;
}

} // namespace

LONG PointerToLParam(const void* lpPointer)
{
    if (!lpPointer)
        return 0;
    Ring& ring = TheRing();
    for (uint32_t i = 0; i < kSlots; ++i)
        if (ring.pointers[i] == lpPointer)
            return static_cast<LONG>(kTag | (i + 1));
    uint32_t slot = ring.next;
    ring.next = (ring.next + 1) % kSlots;
    ring.pointers[slot] = lpPointer;
    return static_cast<LONG>(kTag | (slot + 1));
}

void* LParamToPointer(LONG lParam)
{
    auto value = static_cast<uint32_t>(lParam);
    if ((value & 0xFF000000u) != kTag)
        return nullptr;
    uint32_t slot = (value & 0x00FFFFFFu);
    if (slot == 0 || slot > kSlots)
        return nullptr;
    return const_cast<void*>(TheRing().pointers[slot - 1]);
}
