/*
 * Tells which files the system and sans fonts come from, or nullptr where there is none, and
 * measures text in the system font.
 */
#include <win16_gdi/dialog_fonts.h>

#include "platform/gdi/core/objects/stock_objects.h"
#include "platform/gdi/text/font_file.h"
#include "platform/gdi/text/scaled_font.h"
#include "platform/kernel/code_page.h"

namespace gdi {
namespace {

const char* PathOf(const text::FontFile* file)
{
    return file ? file->path() : nullptr;
}

} // namespace

const char* SystemFontFilePath()
{
    return PathOf(text::FontFile::System());
}

const char* SansFontFilePath()
{
    return PathOf(text::FontFile::Sans());
}

SystemFontMeasures MeasureSystemFont(const char* text, int count)
{
    // The bytes are read in code page 1252, whatever TextCodePage() says, so the text must be
    // passed in that one.
    text::ScaledFont& system = text::FontAtHeight(kSystemFontHeight, 0, kernel::CodePage::Ansi1252());
    SystemFontMeasures measures;
    measures.textWidth = system.width(text, count);
    measures.height = system.height();
    measures.pixelsPerEm = system.pixelsPerEm();
    return measures;
}

} // namespace gdi
