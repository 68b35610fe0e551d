/*
 * Looks up the code page whose number stands in the WIN.INI setting, with 850 as the default, and
 * makes it GDI's text code page.
 */
#include "platform/user/text/code_page_setting.h"

#include <windows.h>

#include <win16_gdi/text_code_page.h>

namespace user {

const kernel::CodePage& CodePageSetting()
{
    const kernel::CodePage& standard = kernel::CodePage::Oem850();
    int number = GetProfileInt("Plotvue", "CodePage", standard.number());
    const kernel::CodePage* chosen = kernel::CodePage::ForNumber(number);
    return chosen ? *chosen : standard;
}

void ApplyCodePageSetting()
{
    gdi::SetTextCodePage(CodePageSetting());
}

} // namespace user
