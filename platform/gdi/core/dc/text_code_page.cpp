/*
 * Holds the process-wide code page for text, OEM 850 until it is changed, and converts between
 * pages and character set values.
 */
#include <win16_gdi/text_code_page.h>

#include "platform/gdi/core/objects/stock_objects.h"

#include <windows.h>

namespace gdi {

namespace {

const kernel::CodePage*& Current()
{
    static const kernel::CodePage* current = &kernel::CodePage::Oem850();
    return current;
}

} // namespace

const kernel::CodePage* CodePageOfCharSet(uint8_t charSet)
{
    switch (charSet) {
    case OEM_CHARSET: return &kernel::CodePage::Oem850();
    case ANSI_CHARSET: return &kernel::CodePage::Ansi1252();
    default: return nullptr;
    }
}

uint8_t CharSetOfCodePage(const kernel::CodePage& codePage)
{
    // Any page other than Ansi1252 answers OEM_CHARSET, even one that is not 850.
    return &codePage == &kernel::CodePage::Ansi1252() ? ANSI_CHARSET : OEM_CHARSET;
}

const kernel::CodePage& TextCodePage()
{
    return *Current();
}

void SetTextCodePage(const kernel::CodePage& codePage)
{
    Current() = &codePage;
    // The system fonts' character set has to move along with the page.
    SetSystemFontCharSet(CharSetOfCodePage(codePage));
}

} // namespace gdi
