// What every test of windows shares: one Qt application, on the offscreen
// platform unless the test's environment names another, with a session
// registry of its own so that parallel tests never see each other as
// earlier instances (removed when the process exits); and a pump that
// works off the program's queue.
#pragma once

#include <windows.h>

#include "support/temp_folders.h"

#include <QApplication>

#include <cstdlib>
#include <string>

namespace testsupport {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "plotvue_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!std::getenv("PLOTVUE_SESSION_DIR")) {
            std::string dir = TempDir("session");
            if (!dir.empty())
                setenv("PLOTVUE_SESSION_DIR", dir.c_str(), 1);
        }
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    return *app;
}

// Dispatches everything the queue holds now, WM_PAINT included, and
// everything Qt has ready. Gives up after a bounded number of rounds.
inline void Drain(int rounds = 200)
{
    MSG msg;
    for (int i = 0; i < rounds; ++i) {
        QCoreApplication::processEvents();
        if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE))
            return;
        if (msg.message == WM_QUIT)
            return;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace testsupport
