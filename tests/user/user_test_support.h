// What the USER tests share: the Qt application under the offscreen
// platform, a private session registry, a recording window procedure, and a
// pump that runs the program's queue until it is empty.
#pragma once

#include <windows.h>

#include <QApplication>

#include <cstdlib>
#include <string>
#include <vector>

namespace usertest {

struct Call {
    HWND hwnd;
    WORD message;
    WORD wParam;
    LONG lParam;
};

inline std::vector<Call>& Calls()
{
    static std::vector<Call> calls;
    return calls;
}

// The messages of one kind that the procedure saw, in order.
inline std::vector<Call> CallsOf(WORD message)
{
    std::vector<Call> out;
    for (const Call& c : Calls())
        if (c.message == message)
            out.push_back(c);
    return out;
}

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "user_test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        if (!std::getenv("PLOTVUE_SESSION_DIR")) {
            static char dir[] = "/tmp/plotvue-user-test-XXXXXX";
            if (mkdtemp(dir))
                setenv("PLOTVUE_SESSION_DIR", dir, 1);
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

} // namespace usertest
