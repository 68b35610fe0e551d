/*
 * Loads the system font at the first call and shares that one object with later callers.
 */
#include "platform/gdi/pdf/system_true_type_font.h"

#include "platform/gdi/pdf/true_type_font.h"
#include "platform/gdi/text/font_file.h"

namespace gdi::pdf {

const TrueTypeFont* SystemTrueTypeFont()
{
    // A failed load is kept as nullptr and not retried.
    static const std::unique_ptr<TrueTypeFont> font = [] {
        text::FontFile* file = text::FontFile::System();
        return file ? TrueTypeFont::load(file->path()) : nullptr;
    }();
    return font.get();
}

} // namespace gdi::pdf
