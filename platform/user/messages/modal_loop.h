// Modal loops of our own over the program's queue (message boxes now, the
// dialog manager's DialogBox too). While one runs, the owner's top-level
// window is disabled for input; it still gets and handles WM_PAINT, since
// the loop dispatches every message of the program.
#pragma once

#include <windows.h>

#include <functional>

namespace user {

// Runs until `ended` is true. `filter`, when given, sees each message first
// and returns true when it has handled it (the dialog manager's keyboard
// navigation). A WM_QUIT ends the loop and is posted again for the loop
// outside; the result is then false.
bool RunModalLoop(HWND owner, const bool& ended, const std::function<bool(MSG&)>& filter = {});

// Ends a modal loop from anywhere (a Qt signal, a window procedure): sets
// the flag and posts WM_NULL, so that a loop asleep in GetMessage wakes up
// and sees it.
void EndModalLoop(bool& ended);

// The top-level window that holds a window (itself when it is top-level).
HWND TopLevelOf(HWND hwnd);

} // namespace user
