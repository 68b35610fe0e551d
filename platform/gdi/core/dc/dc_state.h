// What a device context remembers between calls; SaveDC keeps a copy.
#pragma once

#include "platform/gdi/core/mapping/mapping.h"

#include <windows.h>

namespace gdi {

struct DcState {
    HPEN pen = 0;
    HBRUSH brush = 0;
    HFONT font = 0;
    HBITMAP bitmap = 0; // memory DCs only
    int bkMode = OPAQUE;
    COLORREF bkColor = RGB(255, 255, 255);
    COLORREF textColor = RGB(0, 0, 0);
    int polyFillMode = ALTERNATE;
    POINT position{0, 0};
    Mapping mapping;
};

} // namespace gdi
