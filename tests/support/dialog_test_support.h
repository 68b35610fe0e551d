// What the dialog tests share: the Qt application under the offscreen
// platform with a private session, a script of steps that run one after
// another while a modal loop runs (each step starts once the program's
// queue has been worked off), the program's main window created as WinMain
// creates it, a temporary directory tree to browse, and ways to reach a
// running dialog's controls and their widgets.
#pragma once

#include <windows.h>

#include "platform/user/instances/instances.h"
#include "platform/user/windows/window.h"

#include "support/qt_test_app.h"
#include "support/temp_folders.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

using testsupport::App;

// Steps that run from Qt's timers while the program's loop (or a modal
// loop inside it) runs. A step runs when the queue has been emptied after
// the step before it. A watchdog ends every open dialog with -2 and the
// script when it takes too long, so that a failing test never hangs.
class Script {
public:
    Script& then(std::function<void()> step)
    {
        steps_.push_back(std::move(step));
        return *this;
    }
    // A step that waits until the condition holds.
    Script& until(std::function<bool()> condition)
    {
        steps_.push_back([this, condition] {
            if (!condition())
                steps_.push_front([this, condition] { waitAgain(condition); });
        });
        return *this;
    }
    // Waits for the condition before the first step.
    void prepend(std::function<bool()> condition)
    {
        steps_.push_front([this, condition] { waitAgain(condition); });
    }
    void start()
    {
        done_ = false;
        timedOut_ = false;
        QTimer::singleShot(0, [this] { next(); });
        watchdog_.setSingleShot(true);
        QObject::connect(&watchdog_, &QTimer::timeout, [this] { expire(); });
        watchdog_.start(20000);
    }
    bool done() const { return done_; }
    bool timedOut() const { return timedOut_; }

private:
    void next()
    {
        if (done_)
            return;
        if (steps_.empty()) {
            finish();
            return;
        }
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
        QTimer::singleShot(5, [this] { next(); });
    }
    void waitAgain(const std::function<bool()>& condition)
    {
        if (!condition())
            steps_.push_front([this, condition] { waitAgain(condition); });
    }
    void finish()
    {
        done_ = true;
        watchdog_.stop();
        PostMessage(0, WM_NULL, 0, 0L);
    }
    void expire();

    std::deque<std::function<void()>> steps_;
    QTimer watchdog_;
    bool done_ = false;
    bool timedOut_ = false;
};

// The open dialogs, oldest first.
inline std::vector<HWND> OpenDialogs()
{
    std::vector<HWND> out;
    for (HWND hwnd : user::WindowOrder()) {
        user::Window* w = user::LookUp(hwnd);
        if (w && !w->destroyed && w->cls && w->cls->name == "#32770")
            out.push_back(hwnd);
    }
    return out;
}

inline HWND ActiveDialog()
{
    std::vector<HWND> dialogs = OpenDialogs();
    return dialogs.empty() ? 0 : dialogs.back();
}

// True once the newest dialog is shown and active, its focus placed.
inline bool DialogReady()
{
    HWND hDlg = ActiveDialog();
    user::Window* w = user::LookUp(hDlg);
    return w && w->visible && w->widget && QApplication::activeWindow() == w->widget.data();
}

inline void Script::expire()
{
    timedOut_ = true;
    ADD_FAILURE() << "the script timed out";
    for (HWND d : OpenDialogs())
        EndDialog(d, -2);
    steps_.clear();
    finish();
}

// Runs the program's loop until the script is done.
inline void RunScript(Script& script)
{
    script.start();
    MSG msg;
    while (!script.done() && GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Dispatches what the queue holds now and what Qt has ready.
inline void Drain()
{
    testsupport::Drain(500);
}

template <typename W>
W* Widget(HWND hDlg, int id)
{
    user::Window* w = user::LookUp(GetDlgItem(hDlg, id));
    return w ? qobject_cast<W*>(w->widget.data()) : nullptr;
}

inline std::string ItemText(HWND hDlg, int id)
{
    char text[512];
    GetDlgItemText(hDlg, id, text, sizeof text);
    return text;
}

// The texts of a list box, through LB_GETCOUNT and LB_GETTEXT.
inline std::vector<std::string> ListTexts(HWND hDlg, int id)
{
    std::vector<std::string> out;
    LONG count = SendDlgItemMessage(hDlg, id, LB_GETCOUNT, 0, 0L);
    for (LONG i = 0; i < count; ++i) {
        LONG length = SendDlgItemMessage(hDlg, id, LB_GETTEXTLEN, static_cast<WORD>(i), 0L);
        std::string text(static_cast<std::size_t>(length) + 1, '\0');
        SendDlgItemMessage(hDlg, id, LB_GETTEXT, static_cast<WORD>(i), PointerToLParam(text.data()));
        text.resize(static_cast<std::size_t>(length));
        out.push_back(text);
    }
    return out;
}

inline std::string CurrentDirectory()
{
    return std::filesystem::current_path().string();
}

// A temporary directory tree, made current while it lives:
//   ROUTE.GFL plan.gfl notes.txt .hidden.gfl
//   sub/ (inner.gfl DATA.TXT deep/)   other/
class TempTree {
public:
    TempTree()
    {
        previous_ = std::filesystem::current_path();
        root_ = std::filesystem::canonical(testsupport::TempDir("dialogs"));
        Write("ROUTE.GFL", kDiagram);
        Write("plan.gfl", kDiagram);
        Write("notes.txt", "notes\n");
        Write(".hidden.gfl", kDiagram);
        std::filesystem::create_directories(root_ / "sub" / "deep");
        std::filesystem::create_directories(root_ / "other");
        Write("sub/inner.gfl", kDiagram);
        Write("sub/DATA.TXT", "data\n");
        std::filesystem::current_path(root_);
    }
    ~TempTree()
    {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
        std::filesystem::remove_all(root_, ec);
    }
    const std::filesystem::path& root() const { return root_; }
    std::string path(const std::string& relative = "") const
    {
        return relative.empty() ? root_.string() : (root_ / relative).string();
    }
    void Write(const std::string& relative, const std::string& text) const
    {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }

    // Two nodes joined by one link.
    static constexpr const char* kDiagram = "2\nStart\n0\n40\n30\nEnd\n4\n160\n30\n1\n1\n2\n";

private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

} // namespace dlgtest

namespace dlgtest {

// A template rectangle in dialog units.
struct UnitRect {
    int id;
    int x, y, cx, cy;
};

inline int UnitsToPixels(int units, int base, int divisor)
{
    return (units * base + divisor / 2) / divisor;
}

// The base units (x, y) under which the dialog's client area is cx x cy
// units and every listed control stands on its template rectangle; (0, 0)
// when there are none.
inline std::pair<int, int> FittingBaseUnits(HWND hDlg, int cx, int cy, const std::vector<UnitRect>& controls)
{
    RECT client;
    GetClientRect(hDlg, &client);
    for (int bx = 1; bx <= 40; ++bx) {
        if (UnitsToPixels(cx, bx, 4) != client.right)
            continue;
        for (int by = 1; by <= 80; ++by) {
            if (UnitsToPixels(cy, by, 8) != client.bottom)
                continue;
            bool all = true;
            for (const UnitRect& c : controls) {
                user::Window* w = user::LookUp(GetDlgItem(hDlg, c.id));
                if (!w || !w->widget) {
                    all = false;
                    break;
                }
                QRect g = w->widget->geometry();
                all = all && g.x() == UnitsToPixels(c.x, bx, 4) && g.y() == UnitsToPixels(c.y, by, 8) &&
                      g.width() == UnitsToPixels(c.cx, bx, 4) && g.height() == UnitsToPixels(c.cy, by, 8);
            }
            if (all)
                return {bx, by};
        }
    }
    return {0, 0};
}

} // namespace dlgtest
