/*
 * Holds what the control classes share: finding a control's kind, registering the classes,
 * notifying the parent, comparing texts without regard to case, handling '&' mnemonics and
 * answering the text messages. Comparison and rich text step through UTF-8 a whole character at a
 * time, so no sequence is split.
 */
#include "platform/user/dialogs/controls.h"

#include "platform/kernel/window_text.h"
#include "platform/user/text/ansi_text.h"
#include "platform/user/windows/window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace user::dialogs {

ControlKind KindOf(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    // A class that is not a system class gives None, even if it bears a name such as EDIT.
    if (!window || !window->cls || !window->cls->system)
        return ControlKind::None;
    const std::string& name = window->cls->name;
    if (strcasecmp(name.c_str(), "STATIC") == 0)
        return ControlKind::Static;
    if (strcasecmp(name.c_str(), "EDIT") == 0)
        return ControlKind::Edit;
    if (strcasecmp(name.c_str(), "LISTBOX") == 0)
        return ControlKind::ListBox;
    if (strcasecmp(name.c_str(), "BUTTON") == 0)
        return ControlKind::Button;
    return ControlKind::None;
}

void RegisterDialogClasses()
{
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterStaticClass();
    RegisterEditClass();
    RegisterListBoxClass();
    RegisterButtonClass();
    RegisterDialogClass();
}

void Notify(HWND control, WORD code)
{
    Window* window = LookUp(control);
    if (!window || window->destroyed || !window->isChild())
        return;
    // Posted, not sent: the control's own code finishes before the parent reacts. The low word of
    // lParam is the control, the high word the code.
    PostMessage(window->parent, WM_COMMAND, window->id, MAKELONG(control, code));
}

char AnsiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

char32_t UpperCharacterAt(std::string_view text, std::size_t& position)
{
    kernel::window_text::Character c = kernel::window_text::CharacterAt(text, position);
    // Only the end of the text has length 0; position then stays where it is.
    if (c.length == 0)
        return 0;
    char32_t upper = 0;
    if (c.valid) {
        upper = QChar::toUpper(c.codePoint);
    } else {
        // Above every character: an ill-formed part's bytes (at most three).
        for (std::size_t k = 0; k < c.length; ++k)
            upper = (upper << 8) | static_cast<unsigned char>(text[position + k]);
        // Characters end at 0x10FFFF, so a stray byte 0xE9 becomes 0x1100E9: it sorts after them
        // all and equals only the same ill-formed byte.
        upper += 0x110000;
    }
    position += c.length;
    return upper;
}

int CompareNoCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = UpperCharacterAt(a, i);
        char32_t y = UpperCharacterAt(b, j);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // One text is the start of the other here, and the shorter sorts first: "ab" against "ABC"
    // gives -1.
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    std::size_t i = 0, j = 0;
    while (j < prefix.size()) {
        if (i >= text.size() || UpperCharacterAt(text, i) != UpperCharacterAt(prefix, j))
            return false;
    }
    return true;
}

char MnemonicOf(const std::string& text)
{
    // Stops one byte early, so a trailing '&' marks nothing. A doubled '&' is skipped as a pair:
    // "A && B &cut" gives 'C'.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiUpper(text[i + 1]);
    }
    return 0;
}

QString MnemonicRichText(const std::string& text)
{
    QString out;
    std::size_t plain = 0; // the start of the text not yet written out
    auto flush = [&](std::size_t end) {
        // Each piece is escaped by itself, so a '<' in the text is shown and not read as a tag.
        out += FromAnsi(std::string_view(text).substr(plain, end - plain)).toHtmlEscaped();
    };
    bool underlined = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone '&' at the very end stays in the plain run and is shown by the last flush.
        if (text[i] != '&' || i + 1 >= text.size())
            continue;
        flush(i);
        ++i; // the character after '&': itself, underlined when it is the first
        // At least 1, or the step at the end of the loop would go backwards.
        std::size_t length = std::max<std::size_t>(1, kernel::window_text::CharacterAt(text, i).length);
        QString shown = FromAnsi(std::string_view(text).substr(i, length)).toHtmlEscaped();
        // In "A&&B &Cut" the first '&' is dropped and the second shown plain, then C is
        // underlined. A later mnemonic loses its '&' but gets no line.
        if (text[i] != '&' && !underlined) {
            underlined = true;
            out += "<u>" + shown + "</u>";
        } else {
            out += shown;
        }
        // The loop's own step adds the last byte, landing on the character after this one.
        i += length - 1;
        plain = i + 1;
    }
    flush(text.size());
    return out;
}

QString ButtonText(const std::string& text)
{
    return FromAnsi(text.c_str());
}

bool HandleTextMessage(HWND hwnd, WORD message, WORD wParam, LONG lParam, LONG& result)
{
    switch (message) {
    case WM_SETTEXT:
        SetWindowText(hwnd, static_cast<LPCSTR>(LParamToPointer(lParam)));
        result = TRUE;
        return true;
    case WM_GETTEXT: {
        auto* buffer = static_cast<LPSTR>(LParamToPointer(lParam));
        result = buffer ? GetWindowText(hwnd, buffer, static_cast<int>(wParam)) : 0;
        return true;
    }
    case WM_GETTEXTLENGTH: {
        Window* window = LookUp(hwnd);
        // A class with currentText is asked for the text as it stands now; otherwise the stored
        // text counts, in bytes.
        if (!window)
            result = 0;
        else if (window->cls && window->cls->currentText)
            result = static_cast<LONG>(window->cls->currentText(*window).size());
        else
            result = static_cast<LONG>(window->text.size());
        return true;
    }
    }
    // Not a text message: result is untouched and the caller goes on with its own handling.
    return false;
}

} // namespace user::dialogs
