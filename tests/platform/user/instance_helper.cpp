// A small Windows program for the instance tests, started through the
// host's main. It writes what it sees to $HELPER_OUT, one "key=value" line
// at a time, and closes its window once the file $HELPER_STOP exists.
#include <windows.h>

#include "platform/host/win_main.h"
#include "platform/kernel/resources/module_exports.h"

#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

namespace {

// The first instance registers the window class and later ones rely on it; each then creates a
// window and runs a message loop until a timer sees the stop file. Each report is appended and the
// file closed at once, so a test can read it while the program runs. "ready" follows the start-up
// values, and "unregister" comes only after the loop.
void Report(const char* key, long value)
{
    if (FILE* out = std::fopen(std::getenv("HELPER_OUT"), "a")) {
        std::fprintf(out, "%s=%ld\n", key, value);
        std::fclose(out);
    }
}

} // namespace

LONG FAR PASCAL HELPERPROC(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    if (message == WM_CLOSE) {
        // Destroyed before the loop ends, so this instance's own window does not stand in the way
        // of UnregisterClass.
        DestroyWindow(hwnd);
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

namespace {

const kernel::ModuleExport kExports[] = {
    {"HELPERPROC", 1, reinterpret_cast<kernel::ExportAddress>(HELPERPROC)},
};
// Initialized before main runs, so the procedure is known by name when WinMain starts; the value
// itself is not used.
const bool kExported = [] {
    kernel::ModuleDefinition definition;
    definition.name = "HELPER";
    kernel::RegisterModuleExports(kExports, definition);
    return true;
}();

} // namespace

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    // Written ahead of the HELPER_RESULT return, so a run that fails early still reports its
    // command line.
    if (FILE* out = std::fopen(std::getenv("HELPER_OUT"), "a")) {
        std::fprintf(out, "cmdline=%s\n", lpCmdLine);
        std::fclose(out);
    }
    // HELPER_RESULT: return that at once, as a program that fails early.
    if (const char* result = std::getenv("HELPER_RESULT"))
        return std::atoi(result);
    Report("instance", hInstance != 0);
    Report("prev", hPrevInstance != 0);
    Report("show", nCmdShow);
    if (hPrevInstance == 0) {
        WNDCLASS wc{};
        wc.lpfnWndProc = HELPERPROC;
        wc.hInstance = hInstance;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = const_cast<LPSTR>("HELPERCLASS");
        BOOL registered = RegisterClass(&wc);
        Report("register", registered);
        // Exit code 3 means no class and 2 no window; a normal end gives 0.
        if (!registered)
            return 3;
    }
    HWND hwnd = CreateWindow("HELPERCLASS", "Helper", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0,
                             hInstance, nullptr);
    Report("window", hwnd != 0);
    if (!hwnd)
        return 2;
    ShowWindow(hwnd, nCmdShow);
    RECT outer;
    GetWindowRect(hwnd, &outer);
    Report("left", outer.left);
    Report("top", outer.top);

    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        struct stat st;
        if (stat(std::getenv("HELPER_STOP"), &st) == 0) {
            // Stopped first, so WM_CLOSE is posted only once.
            poll.stop();
            PostMessage(hwnd, WM_CLOSE, 0, 0);
        }
    });
    poll.start(20);
    Report("ready", 1);

    MSG msg;
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Reports 0 when refused, as while another instance has a window of the class.
    Report("unregister", UnregisterClass("HELPERCLASS", hInstance));
    return msg.wParam;
}
