/*
 * Holds the code page in force, Oem850 at first, and passes each change on to the system fonts.
 */
#include "platform/gdi/core/text_code_page.h"

#include "platform/gdi/core/stock_objects.h"

namespace gdi {

namespace {

const text::CodePage*& Current()
{
    static const text::CodePage* current = &text::CodePage::Oem850();
    return current;
}

} // namespace

const text::CodePage& TextCodePage()
{
    return *Current();
}

void SetTextCodePage(const text::CodePage& codePage)
{
    // Only the address is kept, so the code page must outlive its use here.
    Current() = &codePage;
    SetSystemFontCharSet(codePage.charSet());
}

} // namespace gdi
