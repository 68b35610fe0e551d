// The program's main window in a test, made by the program's own steps:
// the class name and this process's instance handle put in place as WinMain
// puts them, the class GRAFEL registered by RegisterWindowClass (once, until
// UnregisterMainClass), then CreateMainWindow, WinMain's step that creates
// the window into hwndMain and shows it. The caller works off the queue.
#pragma once

#include <windows.h>

#include "platform/user/instances/instances.h"
#include "shell/plotvue.h"
#include "support/qt_test_app.h"

namespace testsupport {

inline bool& MainClassRegistered()
{
    static bool registered = false;
    return registered;
}

// True once the class is registered.
inline bool RegisterMainClass()
{
    App();
    if (!MainClassRegistered()) {
        lstrcpy(className, "GRAFEL");
        hInstance = user::CurrentInstance();
        MainClassRegistered() = RegisterWindowClass() == 0;
    }
    return MainClassRegistered();
}

inline void UnregisterMainClass()
{
    UnregisterWindowClass();
    MainClassRegistered() = false;
}

// A new main window, shown as nCmdShow says (hwndMain is it); 0 when the
// class or the window cannot be made.
inline HWND MakeMainWindow(int nCmdShow = SW_SHOWNORMAL)
{
    if (!RegisterMainClass())
        return 0;
    return CreateMainWindow(nCmdShow);
}

} // namespace testsupport
