// WinMain in this process: every way of closing the main window ends it
// with 0 and unregisters the class, and the command line changes nothing.
#include "dialogs/dialog_test_support.h"

#include "document/diagram.h"
#include "shell/plotvue.h"
#include "render/view_state.h"

#include <QTimer>

using namespace dlgtest;

namespace {

// The main window is up and has been painted once.
bool Painted()
{
    user::Window* w = user::LookUp(hwndMain);
    return hwndMain != 0 && w && w->visible && w->update.isEmpty();
}

struct Seen {
    int16_t nodes = -1;
    int16_t arrows = -1;
    std::string title;
    HWND hwnd = 0;
};

// Runs WinMain until the action, done once the window is painted, ends it.
// A guard ends a loop that does not end with 99.
int RunWinMain(const char* commandLine, const std::function<void()>& action, Seen* seen)
{
    hwndMain = 0;
    Script script;
    script.until(Painted).then([&] {
        seen->nodes = nodeCount;
        seen->arrows = showArrows;
        char title[64] = "";
        GetWindowText(hwndMain, title, sizeof title);
        seen->title = title;
        seen->hwnd = hwndMain;
        action();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { PostQuitMessage(99); });
    guard.start(15000);
    script.start();
    int result = WinMain(user::CurrentInstance(), 0, const_cast<LPSTR>(commandLine), SW_SHOWNORMAL);
    guard.stop();
    Drain();
    return result;
}

} // namespace

TEST(WinMain, EveryWayOfClosingTheMainWindowEndsWithZero)
{
    App();
    unsetenv("PLOTVUE_FAIL");
    unsetenv("PLOTVUE_MESSAGEBOX_LOG");
    ClearDiagram();
    struct Case {
        const char* name;
        const char* commandLine;
        std::function<void()> action;
    } cases[] = {
        {"File > Exit", "", [] { PostMessage(hwndMain, WM_COMMAND, IDM_EXIT, 0L); }},
        {"WM_CLOSE", "network.gfl", [] { PostMessage(hwndMain, WM_CLOSE, 0, 0L); }},
        {"system menu Close", "--arrows -x 5", [] { PostMessage(hwndMain, WM_SYSCOMMAND, SC_CLOSE, 0L); }},
        {"the window manager's close", "/no/such/file.gfl x y z", [] { user::LookUp(hwndMain)->widget->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_EQ(RunWinMain(c.commandLine, c.action, &seen), 0);
        // The command line is ignored: nothing loaded, the usual window.
        EXPECT_EQ(seen.nodes, 0);
        EXPECT_EQ(seen.arrows, 0);
        EXPECT_EQ(seen.title, "Plotvue");
        EXPECT_NE(seen.hwnd, 0);
        EXPECT_FALSE(IsWindow(seen.hwnd)) << "the window was destroyed";
        // WinMain unregistered the class on its way out.
        EXPECT_EQ(RegisterWindowClass(), 0);
        UnregisterWindowClass();
    }
}
