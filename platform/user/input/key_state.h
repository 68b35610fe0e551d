// The state of Shift, Ctrl and Alt that GetKeyState answers. As in Windows
// it is the state that came with the input message the program took last
// from the queue, not the keyboard's state of this moment: each key and
// wheel event posts its message with the modifiers of its Qt event
// (PostInput), and taking that message makes them current.
#pragma once

#include <windows.h>

#include <Qt>

#include <cstdint>

namespace user {

enum : uint8_t { kShiftDown = 1, kControlDown = 2, kAltDown = 4 };

uint8_t KeyStateOf(Qt::KeyboardModifiers modifiers);
void SetCurrentKeyState(uint8_t state);

// PostMessage with the key state to make current when the message is taken
// (-1: none, an ordinary posted message). False for a window that is gone.
bool PostInput(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam, int keyState);

} // namespace user
