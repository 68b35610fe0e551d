#include "platform/kernel/handle_space.h"

#include <array>

namespace kernel {
namespace {

constexpr std::size_t kHandleCount = 65536;
// Values below this are never handed out: Windows passes small numbers
// where a handle may stand (a class background of COLOR_WINDOW + 1, a
// stock object index), and those must not be mistaken for objects.
constexpr uint16_t kFirstHandle = 0x20;

struct HandleSpace {
    std::array<HandleKind, kHandleCount> kinds{};
    std::array<std::size_t, 16> live{};
    uint16_t next = kFirstHandle;
};

HandleSpace& Space()
{
    static HandleSpace space;
    return space;
}

} // namespace

uint16_t AllocateHandle(HandleKind kind)
{
    HandleSpace& space = Space();
    // Handles are handed out round-robin so that a stale handle is unlikely
    // to name a new object soon after its own was freed.
    for (std::size_t tries = 0; tries < kHandleCount - kFirstHandle; ++tries) {
        uint16_t candidate = space.next;
        space.next = static_cast<uint16_t>(space.next == 0xFFFF ? kFirstHandle : space.next + 1);
        if (space.kinds[candidate] == HandleKind::None) {
            space.kinds[candidate] = kind;
            ++space.live[static_cast<std::size_t>(kind)];
            return candidate;
        }
    }
    return 0;
}

void ReleaseHandle(uint16_t handle)
{
    HandleSpace& space = Space();
    HandleKind kind = space.kinds[handle];
    if (handle == 0 || kind == HandleKind::None)
        return;
    space.kinds[handle] = HandleKind::None;
    --space.live[static_cast<std::size_t>(kind)];
}

HandleKind KindOf(uint16_t handle)
{
    return Space().kinds[handle];
}

std::size_t LiveHandleCount(HandleKind kind)
{
    return Space().live[static_cast<std::size_t>(kind)];
}

bool RestartHandleSpace()
{
    HandleSpace& space = Space();
    for (std::size_t live : space.live)
        if (live != 0)
            return false;
    space.next = kFirstHandle;
    return true;
}

} // namespace kernel
