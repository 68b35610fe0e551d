// What a top-level window's styles ask of the window manager: the title
// bar and its buttons (WS_CAPTION, WS_SYSMENU for the close button,
// WS_MINIMIZEBOX, WS_MAXIMIZEBOX), and whether the user may resize it
// (WS_THICKFRAME; a dialog frame is fixed in size).
#pragma once

#include <windows.h>

#include <Qt>

namespace user {

Qt::WindowFlags FrameFlagsFor(DWORD style, bool dialog);
bool IsResizableFrame(DWORD style);
bool AllowsMinimize(DWORD style);
bool AllowsMaximize(DWORD style);

} // namespace user
