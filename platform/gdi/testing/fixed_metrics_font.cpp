/*
 * Makes a bold font through the ordinary object factory, then overrides its advance; a size of
 * zero or less gives a null handle.
 */
#include "platform/gdi/testing/fixed_metrics_font.h"

#include "platform/gdi/core/objects/font.h"
#include "platform/gdi/core/objects/object_factory.h"
#include "platform/gdi/core/objects/object_table.h"

#include <cstring>

namespace gdi::testing {

HFONT CreateFixedMetricsFont(int advance, int height)
{
    if (advance <= 0 || height <= 0)
        return 0;
    LOGFONT lf;
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "Fixed metrics");
    HFONT handle = MakeFont(lf);
    // The advance is no part of a LOGFONT, so it is set on the object behind the handle.
    if (Font* font = FindObjectAs<Font>(handle))
        font->setFixedAdvance(advance);
    return handle;
}

} // namespace gdi::testing
