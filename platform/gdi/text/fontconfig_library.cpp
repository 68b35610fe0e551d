/*
 * Looks up each listed fontconfig function by its own name and stores the pointer in the table
 * field of that name, so the header's list drives both.
 */
#include "platform/gdi/text/fontconfig_library.h"

#include "platform/kernel/shared_library.h"

namespace gdi::text {

namespace {

void Fill(kernel::SharedLibrary& library, FontconfigLibrary& table)
{
#define PLOTVUE_FONTCONFIG_GET(name) library.get(table.name, #name);
    PLOTVUE_FONTCONFIG_FUNCTIONS(PLOTVUE_FONTCONFIG_GET)
#undef PLOTVUE_FONTCONFIG_GET
}

} // namespace

const FontconfigLibrary* LoadFontconfig()
{
    static kernel::LibraryTable<FontconfigLibrary> table("libfontconfig.so.1", Fill);
    return table.get();
}

} // namespace gdi::text
