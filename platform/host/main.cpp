// The start-up code: the command line, the Qt application, the text code
// page of WIN.INI, the instance handles, and the call of WinMain, whose
// result becomes the exit status.
#include "platform/host/command_line.h"
#include "platform/host/win_main.h"
#include "platform/user/text/code_page_setting.h"
#include "platform/user/instances/instances.h"
#include "platform/user/text/no_font_message.h"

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
// The -platform option names it before QT_QPA_PLATFORM does.
bool NeedsDisplay(const std::string& option)
{
    const char* platform = option.empty() ? std::getenv("QT_QPA_PLATFORM") : option.c_str();
    if (!platform || !*platform)
        return true;
    return std::strncmp(platform, "xcb", 3) == 0 || std::strncmp(platform, "wayland", 7) == 0;
}

const char kSynopsis[] = "Usage: plotvue [OPTION]... [--] [FILE]\n";

const char kUsage[] = "View a Grafel diagram (.gfl). FILE, if given, is opened at start: as it is\n"
                      "named when such a file exists, else with .gfl added when its own name (after\n"
                      "its folders) has no dot. Only the first FILE is used.\n"
                      "\n"
                      "  -h, --help  show this help and exit\n"
                      "  --version   show the version and exit\n"
                      "  --          end of the options: a FILE may start with '-'\n"
                      "\n"
                      "Qt's own options (-platform, -style, -display, ...) are passed to Qt.\n"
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
    // The host alone answers --version, --help and a usage error, without
    // a display; Qt gets its own options, the program the file names.
    host::CommandLine line = host::ReadCommandLine(argc, argv);
    switch (line.action) {
    case host::CommandLine::Action::Version:
        return std::puts("plotvue " PLOTVUE_VERSION) == EOF || std::fflush(stdout) != 0 ? 1 : 0;
    case host::CommandLine::Action::Help:
        return std::fputs(kSynopsis, stdout) == EOF || std::fputs(kUsage, stdout) == EOF || std::fflush(stdout) != 0
                   ? 1
                   : 0;
    case host::CommandLine::Action::UsageError:
        std::fprintf(stderr, "plotvue: unknown option '%s'\n%sTry 'plotvue --help'.\n", line.badOption.c_str(),
                     kSynopsis);
        return host::kUsageError;
    case host::CommandLine::Action::Run: break;
    }
    if (NeedsDisplay(line.platform) && !Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    qInstallMessageHandler(StartupMessages);
    int qtArgc = static_cast<int>(line.qtArguments.size()) - 1;
    QApplication application(qtArgc, line.qtArguments.data());
    starting = false;
    qInstallMessageHandler(nullptr);
    QApplication::setQuitOnLastWindowClosed(false);

    // The command line as one string of the file names, blank-separated.
    std::string commandLine;
    for (const std::string& file : line.files) {
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += CommandLineWord(file.c_str());
    }

    user::ApplyCodePageSetting();
    user::ShowNoFontMessageWhenNeeded();
    user::InstanceStart instance = user::StartInstance();
    int result = WinMain(instance.instance, instance.previous, commandLine.data(), SW_SHOWNORMAL);
    user::EndInstance();
    return result;
}
