// Moving the focus in a dialog: the tab order (the controls in template
// order, those with WS_TABSTOP that are visible and enabled), groups (a
// control with WS_GROUP starts one), and mnemonics.
#pragma once

#include <windows.h>

namespace user::dialogs {

// The next (or previous) tab stop after a control, wrapping; the first tab
// stop for control 0; 0 when there is none.
HWND NextTabItem(HWND dialog, HWND control, bool previous);
// The next (or previous) control of the control's group that can take the
// focus, wrapping inside the group; the control itself when there is none.
HWND NextGroupItem(HWND dialog, HWND control, bool previous);
// Gives a control the focus the way the dialog manager does: an edit
// field gets all of its text selected.
void FocusControl(HWND control);
// A mnemonic key: a static text's moves the focus to the control after
// it, a push button's clicks it. False when no control has that mnemonic.
bool Mnemonic(HWND dialog, HWND focus, char letter);

} // namespace user::dialogs
