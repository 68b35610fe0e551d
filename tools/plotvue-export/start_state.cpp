/*
 * Clears the diagram, its file name and the render state, then releases GDI objects and global
 * blocks before restarting the handle space, whose result it returns.
 */
#include "start_state.h"

#include "document/diagram.h"
#include "render/render.h"

#include "platform/gdi/gdi_host.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/handle_space.h"

#include <cstring>

namespace plotvue_export {

bool return_to_start_state()
{
    ClearDiagram();
    std::memset(fileName, 0, sizeof(fileName));
    ClearRenderState();

    gdi::ReleaseAllGdi();
    kernel::FreeAllGlobalBlocks();
    return kernel::RestartHandleSpace();
}

} // namespace plotvue_export
