/*
 * Reads the code page number from the profile and makes that page the diagram text's; a missing
 * entry or a number ForNumber does not know gives the standard page.
 */
#include "platform/user/code_page_setting.h"

#include <windows.h>

#include "platform/gdi/core/text_code_page.h"

namespace user {

const gdi::text::CodePage& CodePageSetting()
{
    const gdi::text::CodePage& standard = gdi::text::CodePage::Oem850();
    int number = GetProfileInt("Plotvue", "CodePage", standard.number());
    const gdi::text::CodePage* chosen = gdi::text::CodePage::ForNumber(number);
    return chosen ? *chosen : standard;
}

void ApplyCodePageSetting()
{
    gdi::SetTextCodePage(CodePageSetting());
}

} // namespace user
