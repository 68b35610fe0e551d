/*
 * Reports the outcome of the system font lookup as plain names and flags, for callers outside the
 * text code.
 */
#include <plotvue_platform/system_font.h>

#include "platform/gdi/text/font_file.h"
#include <win16_gdi/text_without_font.h>

namespace gdi {

SystemFontFound FindSystemFont()
{
    SystemFontFound found;
    found.wanted = text::FontFile::SystemRequest().name();
    // Without a file only the wanted name is filled in.
    if (text::FontFile* file = text::FontFile::System()) {
        found.drawn = file->choice().name();
        found.substitute = file->choice().substitute;
    }
    return found;
}

bool SystemFontLookedUp()
{
    return text::FontFile::SystemLookedUp();
}

unsigned long TextWithoutFont()
{
    return text::TextWithoutFontCount();
}

} // namespace gdi
