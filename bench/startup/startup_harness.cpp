// The program started with a diagram already loaded, or with none, for the
// start-up benchmark: the host's start-up (Qt application, instance) as
// plotvue's main does it, then fileName and LoadDiagram before the
// program's own WinMain, which runs unchanged. When the main window's
// client area has been shown after the first WM_PAINT (its update region
// validated by EndPaint), the observer notes the time and the resident
// memory and posts WM_CLOSE, so WinMain ends the ordinary way. Prints
// "TIME RSS" (CLOCK_MONOTONIC nanoseconds, kilobytes) on standard output.
//   bench_startup_harness [DIAGRAM.gfl]
#include "document/diagram.h"
#include "shell/plotvue.h"

#include "platform/user/instances/instances.h"
#include "platform/user/windows/window.h"
#include "resident_memory.h"

#include <QApplication>
#include <QEvent>

#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

long long Now()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

class FirstPaint : public QObject {
public:
    long long at = 0;
    long resident = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (at != 0 || event->type() != QEvent::Paint || hwndMain == 0)
            return false;
        user::Window* w = user::LookUp(hwndMain);
        if (!w || watched != w->clientWidget() || !w->update.isEmpty())
            return false;
        watched->event(event); // the client widget shows the painted pixels
        at = Now();
        resident = ResidentKilobytes();
        PostMessage(hwndMain, WM_CLOSE, 0, 0L);
        return true;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::strlen(argv[1]) >= FILE_NAME_SIZE)) {
        std::fprintf(stderr, "usage: bench_startup_harness [DIAGRAM.gfl] (a path below %d bytes)\n", FILE_NAME_SIZE);
        return 64;
    }
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FirstPaint observer;
    application.installEventFilter(&observer);

    user::InstanceStart instance = user::StartInstance();
    if (argc == 2) {
        lstrcpy(fileName, argv[1]);
        LoadDiagram();
    }
    if (argc == 2 && nodeCount == 0) {
        std::fprintf(stderr, "bench_startup_harness: cannot load %s\n", argv[1]);
        user::EndInstance();
        return 66;
    }
    char commandLine[] = "";
    int result = WinMain(instance.instance, instance.previous, commandLine, SW_SHOWNORMAL);
    user::EndInstance();
    application.removeEventFilter(&observer);
    std::printf("%lld %ld\n", observer.at, observer.resident);
    return observer.at != 0 && result == 0 ? 0 : 1;
}
