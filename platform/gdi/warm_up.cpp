#include <plotvue_platform/warm_up.h>

#include "platform/gdi/core/objects/stock_objects.h"
#include <win16_gdi/text_code_page.h>
#include "platform/gdi/pdf/document_date.h"
#include "platform/gdi/pdf/system_true_type_font.h"
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"

namespace gdi {

void WarmUp(const WarmUpParts& parts)
{
    // Opening the face and hinting each glyph at its first use are most of
    // what text costs a conversion; the glyphs of the bytes a diagram can
    // hold are rendered here instead, in the code page text is read in now.
    if (text::FontFile::System()) {
        text::ScaledFont& system = text::FontAtHeight(kSystemFontHeight, 0, TextCodePage());
        for (int byte = 0x20; byte < 0x100; ++byte)
            system.glyph(static_cast<uint8_t>(byte));
    }
    if (parts.pdf) {
        pdf::SystemTrueTypeFont();
        // Read once here, so that a value that is not a date is said once,
        // not by every worker.
        pdf::DocumentDate();
    }
}

} // namespace gdi
