/*
 * Lets the text code page be chosen and read by number, and converts single bytes of it to UTF-8.
 */
#include <plotvue_platform/text_code_page.h>

#include <win16_gdi/text_code_page.h>

namespace gdi {

bool SelectTextCodePage(int number)
{
    const kernel::CodePage* codePage = kernel::CodePage::ForNumber(number);
    // An unknown number leaves the current page in place.
    if (codePage == nullptr)
        return false;
    SetTextCodePage(*codePage);
    return true;
}

int TextCodePageNumber()
{
    return TextCodePage().number();
}

void AppendTextCharacterUtf8(std::string& out, unsigned char byte)
{
    TextCodePage().appendUtf8(out, byte);
}

} // namespace gdi
