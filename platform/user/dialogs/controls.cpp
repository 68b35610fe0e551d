/*
 * Holds what the controls have in common: telling their kinds apart, registering their classes,
 * posting notifications to the parent, reading '&' mnemonics and answering text messages. Windows
 * are looked up by handle on each call, and a handle without a window gives kind None, no
 * notification or a text length of 0. Mnemonics are worked out on single ANSI bytes, before
 * conversion to QString.
 */
#include "platform/user/dialogs/controls.h"

#include "platform/user/ansi_text.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace user::dialogs {

ControlKind KindOf(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    // Only system classes count, so a program's own class named EDIT is not taken for the built-in
    // control.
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
    PostMessage(window->parent, WM_COMMAND, window->id, MAKELONG(control, code));
}

char AnsiUpper(char c)
{
    // Where char is signed, 0xE9 would be negative and miss the range test below.
    auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<char>(byte - 32);
    // Upper and lower case lie 32 apart here: 0xE9 becomes 0xC9. 0xF7 is the division sign, and
    // 0xFF has its capital at 0x9F, outside this pattern, so both stay unchanged.
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return static_cast<char>(byte - 32);
    return c;
}

char MnemonicOf(const std::string& text)
{
    // Stopping one short of the end means a trailing '&' names no letter. "Save && E&xit" skips
    // the pair and gives 'X'.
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
    bool underlined = false;
    // In "A&B&C" only B is underlined and the second '&' is dropped; a trailing '&' is kept as
    // text. Characters are escaped one by one so that a '<' in the text is not read as markup.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && !underlined) {
                underlined = true;
                out += "<u>" + FromAnsi(&text[i], 1).toHtmlEscaped() + "</u>";
                continue;
            }
        }
        out += FromAnsi(&text[i], 1).toHtmlEscaped();
    }
    return out;
}

QString ButtonText(const std::string& text)
{
    return FromAnsi(text.c_str());
}

// The result is written only for the three text messages; on false the caller goes on with its own
// handling, as ButtonProc does.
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
        if (!window)
            result = 0;
        else if (window->cls && window->cls->currentText)
            result = static_cast<LONG>(window->cls->currentText(*window).size());
        else
            result = static_cast<LONG>(window->text.size());
        return true;
    }
    }
    return false;
}

} // namespace user::dialogs
