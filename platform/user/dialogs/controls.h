// What the dialog manager's controls share: their kinds, the notification
// a control sends its parent, mnemonics, and the text messages every
// control answers (WM_SETTEXT, WM_GETTEXT, WM_GETTEXTLENGTH).
#pragma once

#include <windows.h>

#include <QString>

#include <string>
#include <string_view>

namespace user::dialogs {

enum class ControlKind { None, Static, Edit, ListBox, Button };

// The kind of a control window, by its class.
ControlKind KindOf(HWND hwnd);

// Registers the control classes STATIC, EDIT, LISTBOX, BUTTON and the
// dialog class, once.
void RegisterDialogClasses();
void RegisterStaticClass();
void RegisterEditClass();
void RegisterListBoxClass();
void RegisterButtonClass();
void RegisterDialogClass();

// The dialog class's name.
constexpr const char* kDialogClassName = "#32770";

// WM_COMMAND to the control's parent: wParam the control's id, lParam the
// control's handle (low word) and the notification code (high word). It is
// posted, so that the program runs from the message loop, never from inside
// a Qt event handler.
void Notify(HWND control, WORD code);

// The letter after the first lone '&' of a control text, upper-cased, or 0.
char MnemonicOf(const std::string& text);
// The text as rich text with the mnemonic underlined ("&&" is one '&').
QString MnemonicRichText(const std::string& text);
// The text as a button shows it: Qt's own '&' convention is the same.
QString ButtonText(const std::string& text);

// WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH for any control; true when
// the message was one of them.
bool HandleTextMessage(HWND hwnd, WORD message, WORD wParam, LONG lParam, LONG& result);

// Upper case of an ASCII letter; every other byte as it is, so that the
// bytes of a UTF-8 character are never changed one by one.
char AnsiUpper(char c);

// Texts compared without regard to case, character by character (Unicode's
// simple upper case): below 0, 0 or above 0. An ill-formed part of a text
// compares by its bytes, after every character.
int CompareNoCase(std::string_view a, std::string_view b);
bool StartsWithNoCase(std::string_view text, std::string_view prefix);
// The character at position, upper-cased as those compare it; position
// moves past it. An ill-formed part gives a value of its own above every
// character.
char32_t UpperCharacterAt(std::string_view text, std::size_t& position);

} // namespace user::dialogs

namespace user::dialogs {
// Sets or clears the default frame of a push button.
void ShowDefaultButton(HWND hwnd, bool isDefault);
} // namespace user::dialogs
