// The raster operations a page that cannot read back what it holds can do
// for PatBlt: whiteness, blackness and the brush, each a plain fill.
#pragma once

#include "platform/gdi/core/objects/brush.h"
#include "platform/gdi/core/dc/device_context.h"

#include <windows.h>

namespace gdi {

// Calls fill(color) for the operation's color (not at all under a null
// brush); false for an operation that would need the page's pixels.
template <typename Fill>
bool FillForPatBlt(DeviceContext& dc, DWORD rop, Fill&& fill)
{
    switch (rop) {
    case WHITENESS: fill(RGB(255, 255, 255)); return true;
    case BLACKNESS: fill(RGB(0, 0, 0)); return true;
    case PATCOPY:
        if (!dc.brush().isNull())
            fill(dc.brush().color());
        return true;
    default: return false;
    }
}

} // namespace gdi
