/*
 * Clears the program's own globals, then the platform's, and restarts the handle space last, since
 * the result must count whatever handles the releases left live.
 */
#include "batch/start_state.h"

#include "document/diagram.h"
#include "render/render.h"

#include <plotvue_platform/gdi_reset.h>
#include <plotvue_platform/global_memory_reset.h>
#include <plotvue_platform/handle_space_restart.h>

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
