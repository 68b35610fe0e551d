// Menus: LoadMenu decodes a menu resource into a menu object with its own
// handle; a window with a menu shows it as a QMenuBar (texts ANSI, UTF-8,
// "&" mnemonics as Qt's, underscores literal), and choosing an item posts
// WM_COMMAND with the item's id to the window. The keyboard reaches the
// bar's titles and items as on Windows (menu_keyboard.h).
#pragma once

#include <windows.h>

#include "platform/kernel/resources/menu_template.h"

class QMenuBar;
class QWidget;

namespace user {

const kernel::MenuTemplate* MenuContents(HMENU menu);
// A menu bar for the window, built from the menu.
QMenuBar* BuildMenuBar(HMENU menu, HWND hwnd, QWidget* parent);
BOOL DestroyMenuObject(HMENU menu);

} // namespace user
