// A remote control linked into a test build of the program: the same
// libraries, the same start-up code and the same WinMain as plotvue, plus
// this file. It starts with the Qt application and, every 20 ms inside the
// program's message loop,
//  - writes "ready ..." to $DRIVER_OUT once the main window has been painted,
//  - carries out the next line of $DRIVER_IN, one line per round:
//      exit      File > Exit (WM_COMMAND IDM_EXIT, posted)
//      close     WM_CLOSE, posted
//      wmclose   the window manager's close of the top-level window
//      toggle    Options > Toggle_Arrows (posted)
//      report    writes "state ..." once no painting is due.
// Lines: "ready|state hwnd=H nodes=N arrows=A x=X y=Y codepage=C title=T"
// (C the text code page the start-up code chose).
#include "document/diagram.h"
#include "shell/plotvue.h"
#include "render/view_state.h"

#include <win16_gdi/text_code_page.h>
#include "platform/user/windows/window.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char* Env(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool Painted()
{
    user::Window* w = user::LookUp(hwndMain);
    return hwndMain != 0 && w && w->visible && w->update.isEmpty();
}

void Write(const char* what)
{
    const char* path = Env("DRIVER_OUT");
    if (!path)
        return;
    char title[64] = "";
    GetWindowText(hwndMain, title, sizeof title);
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s hwnd=%u nodes=%d arrows=%d x=%d y=%d codepage=%d title=%s\n", what,
                     static_cast<unsigned>(hwndMain), nodeCount, showArrows, scrollX, scrollY,
                     gdi::TextCodePage().number(), title);
        std::fclose(out);
    }
}

std::size_t linesDone = 0;
bool readyWritten = false;

// One round: at most one command.
void Round()
{
    if (!readyWritten) {
        if (Painted()) {
            Write("ready");
            readyWritten = true;
        }
        return;
    }
    const char* in = Env("DRIVER_IN");
    if (!in)
        return;
    std::vector<std::string> lines;
    std::ifstream file(in);
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    if (linesDone >= lines.size())
        return;
    const std::string& command = lines[linesDone];
    if (command == "report") {
        if (!Painted())
            return; // again next round
        Write("state");
    } else if (command == "exit") {
        PostMessage(hwndMain, WM_COMMAND, IDM_EXIT, 0L);
    } else if (command == "close") {
        PostMessage(hwndMain, WM_CLOSE, 0, 0L);
    } else if (command == "wmclose") {
        if (user::Window* w = user::LookUp(hwndMain); w && w->widget)
            w->widget->close();
    } else if (command == "toggle") {
        PostMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L);
    }
    ++linesDone;
}

void StartDriver()
{
    // Kept for the life of the process.
    static QTimer* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, Round);
    timer->start(20);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)
