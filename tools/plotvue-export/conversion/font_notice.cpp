/*
 * Keeps the font warning to one a process and words the error for text that had no font.
 */
#include "conversion/font_notice.h"

#include "command_line/diagnostics.h"

#include <plotvue_platform/system_font.h>

#include <string>

namespace plotvue_export {

namespace {
bool warned = false;
} // namespace

void warn_of_font_substitute(bool quiet)
{
    // A quiet call returns before the flag is set, and a run that has looked up no font is not
    // made to do so here.
    if (warned || quiet || !gdi::SystemFontLookedUp())
        return;
    warned = true;
    gdi::SystemFontFound font = gdi::FindSystemFont();
    if (font.substitute)
        report("warning: font \"" + font.wanted + "\" not found; text is drawn in \"" + font.drawn + "\" instead");
}

void look_up_font_for_workers(bool quiet)
{
    gdi::FindSystemFont();
    warn_of_font_substitute(quiet);
}

unsigned long text_without_font()
{
    return gdi::TextWithoutFont();
}

const char *no_font_problem()
{
    // Static, so that the returned pointer stays valid; the text is built on the first call only.
    static const std::string problem = "no usable font for its text: \"" + gdi::FindSystemFont().wanted +
                                       "\" is not installed and fontconfig has no TrueType font in its place";
    return problem.c_str();
}

} // namespace plotvue_export
