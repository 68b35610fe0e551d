// The viewer's command line, read before Qt starts: its own options
// (--help, -h, --version), Qt's own options, which pass to Qt as Qt takes
// them (one dash or two; "-style=NAME" too), "--", after which everything
// is a file name, and the file names. Any other word that starts with '-'
// (but "-" alone, a name) is an unknown option: a usage error.
#pragma once

#include <string>
#include <vector>

namespace host {

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    std::string badOption;          // the unknown option, for UsageError
    std::vector<char*> qtArguments; // argv[0] and Qt's options, for Qt
    std::vector<std::string> files; // the file names, in their order
    std::string platform;           // the value of -platform, if given
};

CommandLine ReadCommandLine(int argc, char** argv);

// Exit status of a usage error: EX_USAGE of <sysexits.h> (2 is WinMain's
// "Window creation failed!").
constexpr int kUsageError = 64;

} // namespace host
