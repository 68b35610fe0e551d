// The tests that run on the test display under its window manager (the
// Xvfb and openbox of scripts/services.d/): whether they can run here, and
// typing and clicking through X with xdotool.
#pragma once

#include "support/process.h"

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <initializer_list>
#include <string>
#include <vector>

namespace testsupport {

// The test command's CI runs, where a test that cannot run fails instead of
// skipping.
inline bool InCi()
{
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// Why these tests cannot run here, or empty: no display, one of the tools
// missing (xprop is always needed), or no window manager on the display.
// Checked before Qt starts: the xcb platform ends the process when it finds
// no display.
inline std::string WindowManagerProblem(std::initializer_list<const char*> tools = {"xdotool"})
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "DISPLAY is not set (scripts/services.d/xvfb.sh starts Xvfb)";
    std::vector<const char*> needed{"xprop"};
    needed.insert(needed.end(), tools.begin(), tools.end());
    for (const char* tool : needed)
        if (Shell(std::string("command -v ") + tool + " >/dev/null") != 0)
            return std::string(tool) + " is not installed";
    if (Shell("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") != 0)
        return std::string("no window manager runs on ") + display + " (scripts/services.d/xwm.sh starts openbox)";
    return {};
}

// Runs xdotool with these arguments to its end (at most 5 s), its output
// dropped.
inline void Xdotool(const QStringList& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    SpawnOptions options;
    options.searchPath = true;
    options.stdoutPath = options.stderrPath = "/dev/null";
    RunWith(argv, options, 5);
}

} // namespace testsupport
