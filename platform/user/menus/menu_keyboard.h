// The keyboard's way through a window's menu bar, as on Windows. Alt
// pressed and released alone (Qt's menu bar sees it), or F10 (WM_SYSKEYDOWN
// through DefWindowProc's SC_KEYMENU), highlights the first title; Left and
// Right move along the titles, Down or Enter opens one with its first item
// highlighted, Up and Down move in it, Enter carries the item out (the
// WM_COMMAND that a click posts), Esc goes back a step and F10 or Alt
// leaves. A letter moves to the next title or item that begins with it, and
// pressed again to the one after: the menus have no mnemonics. Qt's menu
// bar moves along the titles and opens them; this adds a visible highlight
// for the title (the style draws a bar item highlighted only while it is
// open), the letters and F10. Nothing changes on screen until a key is used.
// The bar is a QMenuBar of this file's own (MakeMenuBar), which draws that
// highlight.
#pragma once

#include <windows.h>

class QMenuBar;
class QWidget;

namespace user {

// An empty menu bar that can show a title highlighted from the keyboard.
QMenuBar* MakeMenuBar(QWidget* parent);
// Gives a newly built menu bar (and its pop-ups) the keyboard's way.
void EnableMenuKeyboard(QMenuBar* bar);
// Highlights the window's first menu title, as SC_KEYMENU does; FALSE when
// the window shows no menu bar.
BOOL EnterMenuKeyboard(HWND hwnd);
// True while the bar has the keyboard: a title highlighted, a pop-up of it
// open, or the keys that enter it on their way.
bool MenuKeyboardActive(const QMenuBar* bar);

} // namespace user
