#include "start_state.h"

#include "document/diagram.h"
#include "render/render.h"
#include "render/view_state.h"

#include "platform/gdi/gdi_host.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/handle_space.h"

#include <cstring>

namespace plotvue_export {

bool return_to_start_state()
{
    ClearDiagram();
    std::memset(fileName, 0, sizeof(fileName));
    scrollX = 0;
    scrollY = 0;
    showArrows = 0;
    std::memset(diamondPoints, 0, sizeof(diamondPoints));

    gdi::ReleaseAllGdi();
    kernel::FreeAllGlobalBlocks();
    return kernel::RestartHandleSpace();
}

} // namespace plotvue_export
