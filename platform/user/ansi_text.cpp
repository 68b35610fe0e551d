/*
 * Converts between 8-bit Windows-1252 text and QString, with UTF-16 as the step between.
 */
#include "platform/user/ansi_text.h"

#include "platform/kernel/code_page.h"

#include <QStringView>

#include <cstring>
#include <string_view>

namespace user {

QString FromAnsi(const char* text, int length)
{
    if (!text)
        return {};
    // A negative length means the text ends at its NUL; any other length is taken as given,
    // embedded NULs included.
    std::size_t n = length < 0 ? std::strlen(text) : static_cast<std::size_t>(length);
    std::u16string wide = kernel::CodePage::Ansi1252().toUtf16(std::string_view(text, n));
    return QString::fromStdU16String(wide);
}

std::string ToAnsi(const QString& text)
{
    QStringView view(text);
    return kernel::CodePage::Ansi1252().fromUtf16(
        std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
}

} // namespace user
