/*
 * Loads the font on the first call and keeps the result, a failure too, for all later calls.
 */
#include "platform/gdi/pdf/system_true_type_font.h"

#include "platform/gdi/pdf/true_type_font.h"
#include "platform/gdi/text/font_file.h"

namespace gdi::pdf {

const TrueTypeFont* SystemTrueTypeFont()
{
    static const std::unique_ptr<TrueTypeFont> font = TrueTypeFont::load(text::kSystemFontPath);
    return font.get();
}

} // namespace gdi::pdf
