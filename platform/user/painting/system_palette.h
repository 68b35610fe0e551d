// The colours the platform's widgets draw with: Qt palettes made from the
// one table of system colours (GetSysColor), never the desktop theme's, so
// that a control's text always stands out from what it is drawn on, and a
// dialog's controls match the dialog's COLOR_WINDOW background under any
// theme. A palette given to a widget reaches its children, but not the
// ones that are windows of their own (popup menus): each takes its own.
#pragma once

#include <QPalette>

namespace user {

// Windows, dialogs and their controls: COLOR_WINDOW and COLOR_WINDOWTEXT for
// backgrounds, text and the insides of edit fields and list boxes;
// COLOR_BTNFACE, COLOR_BTNTEXT and the button's highlight and shadow for
// buttons and scroll bars; COLOR_HIGHLIGHT and COLOR_HIGHLIGHTTEXT for
// selections; COLOR_GRAYTEXT for disabled text. The same in every colour
// group (active, inactive, disabled) but for the disabled text.
QPalette SystemPalette();

// Menu bars and menus: COLOR_MENU and COLOR_MENUTEXT, with the selection's
// and the disabled text's colours as above.
QPalette MenuPalette();

} // namespace user
