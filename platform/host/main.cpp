// The start-up code: the Qt application, the text code page of WIN.INI, the
// instance handles, the command line, and the call of WinMain, whose result
// becomes the exit status.
#include "platform/host/win_main.h"
#include "platform/user/code_page_setting.h"
#include "platform/user/instances.h"
#include "platform/user/no_font_message.h"

#include <plotvue_version.h>

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

const char kNoDisplay[] =
    "plotvue: no display (set DISPLAY or WAYLAND_DISPLAY); to convert diagrams without one, use plotvue-export\n";

bool Set(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// A platform that needs a display server: the default, xcb and wayland.
bool NeedsDisplay()
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || !*platform)
        return true;
    return std::strncmp(platform, "xcb", 3) == 0 || std::strncmp(platform, "wayland", 7) == 0;
}

const char kUsage[] = "Usage: plotvue [FILE]\n"
                      "View a Grafel diagram (.gfl). FILE, if given, is opened at start; without\n"
                      "an extension, .gfl is added. Only the first argument is used.\n"
                      "\n"
                      "  --help     show this help and exit\n"
                      "  --version  show the version and exit\n"
                      "\n"
                      "To convert diagrams without a display, use plotvue-export.\n";

// One argument as the program's command line carries it: in double quotes
// when it is empty or holds a blank, a tab or a double quote, which is then
// doubled.
std::string CommandLineWord(const char* argument)
{
    std::string word = argument;
    if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos)
        return word;
    std::string quoted = "\"";
    for (char c : word) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

bool starting = true;

// Qt ends the process when it cannot reach the display; say so plainly.
void StartupMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg && starting) {
        std::fputs(kNoDisplay, stderr);
        std::fflush(stderr);
        _exit(1);
    }
    if (type != QtDebugMsg && type != QtInfoMsg)
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

} // namespace

int main(int argc, char** argv)
{
    // The host alone answers --version and --help, without a display; the
    // program reads its first argument as the file to open.
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0)
        return std::puts("plotvue " PLOTVUE_VERSION) == EOF || std::fflush(stdout) != 0 ? 1 : 0;
    if (argc >= 2 && std::strcmp(argv[1], "--help") == 0)
        return std::fputs(kUsage, stdout) == EOF || std::fflush(stdout) != 0 ? 1 : 0;
    if (NeedsDisplay() && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(StartupMessages);
    QApplication application(argc, argv);
    starting = false;
    qInstallMessageHandler(nullptr);
    QApplication::setQuitOnLastWindowClosed(false);

    // The command line as one string of the arguments, blank-separated.
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            commandLine += ' ';
        commandLine += CommandLineWord(argv[i]);
    }

    user::ApplyCodePageSetting();
    user::ShowNoFontMessageWhenNeeded();
    user::InstanceStart instance = user::StartInstance();
    int result = WinMain(instance.instance, instance.previous, commandLine.data(), SW_SHOWNORMAL);
    user::EndInstance();
    return result;
}
