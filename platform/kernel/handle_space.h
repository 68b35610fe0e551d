// One 16-bit handle space for the whole process. Every kind of object the
// platform hands out (GDI objects, DCs, global blocks, metafiles, windows,
// menus, ...) takes its handle from here, so a handle of one kind passed
// where another is expected is recognised and refused.
#pragma once

#include <plotvue_platform/handle_space_restart.h>

#include <cstddef>
#include <cstdint>

namespace kernel {

enum class HandleKind : uint8_t {
    None = 0,
    GdiObject,
    DeviceContext,
    GlobalMemory,
    MetaFile,
    Window,
    Menu,
    Icon,
    Cursor,
    Instance,
    ProcInstance,
};

// Returns a fresh nonzero handle of that kind, or 0 when all are in use.
uint16_t AllocateHandle(HandleKind kind);
void ReleaseHandle(uint16_t handle);
HandleKind KindOf(uint16_t handle);
std::size_t LiveHandleCount(HandleKind kind);

} // namespace kernel
