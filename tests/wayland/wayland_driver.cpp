// A test build of the viewer for the Wayland tests: plotvue's libraries,
// start-up code and WinMain, plus this observer. Every 10 ms inside the
// program's message loop it looks at what a user at the keyboard would see
// and, whenever that changed, appends one line to $DRIVER_OUT:
//   state|platform=P|main=T|focus=F|menu=M|item=I|nodes=N|client=WxH
// P the Qt platform plugin, T the main window's title, F the title of the
// window with the keyboard ("-" for none), M the menu bar's highlighted menu, I the highlighted item
// of the open popup menu ("-" for none), N the nodes loaded, W x H the main
// window's client size. It never acts on the program: the tests type.
#include "document/diagram.h"
#include "shell/plotvue.h"

#include "platform/user/windows/window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string ActionText(const QAction* action)
{
    return action ? action->text().toStdString() : "-";
}

std::string Observe()
{
    QWindow* focus = QGuiApplication::focusWindow();
    std::string menu = "-";
    if (user::Window* w = user::LookUp(hwndMain); w && w->widget) {
        if (auto* bar = w->widget->findChild<QMenuBar*>())
            menu = ActionText(bar->activeAction());
    }
    std::string item = "-";
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
        item = ActionText(popup->activeAction());
    RECT client{0, 0, 0, 0};
    char title[64] = "";
    if (hwndMain) {
        GetClientRect(hwndMain, &client);
        GetWindowText(hwndMain, title, sizeof title);
    }
    return "state|platform=" + QGuiApplication::platformName().toStdString() + "|main=" + title +
           "|focus=" + (focus ? focus->title().toStdString() : std::string("-")) + "|menu=" + menu + "|item=" + item +
           "|nodes=" + std::to_string(nodeCount) + "|client=" + std::to_string(client.right) + "x" +
           std::to_string(client.bottom);
}

void Round()
{
    static std::string last;
    const char* path = std::getenv("DRIVER_OUT");
    if (!path || !hwndMain)
        return;
    std::string now = Observe();
    if (now == last)
        return;
    last = now;
    if (FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", now.c_str());
        std::fclose(out);
    }
}

void StartObserver()
{
    static QTimer* timer = new QTimer; // kept for the life of the process
    QObject::connect(timer, &QTimer::timeout, Round);
    timer->start(10);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartObserver)
