// The tests' own temporary folders: where they go, and their removal. The
// folders a test process makes that outlive a single test (the session
// folder of its Qt application, the folders TempDir hands out) are removed
// with all they hold when the process that made them exits, so that runs
// leave no folders behind; a forked child that exits leaves them to its
// parent.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace testsupport {

// Where the tests' own temporary folders go: $TMPDIR (the test command
// gives each run one of its own), else /tmp.
inline std::string TempRoot()
{
    const char* dir = std::getenv("TMPDIR");
    return dir && *dir == '/' ? std::string(dir) : std::string("/tmp");
}

inline void RemoveAtExit(const std::string& path)
{
    if (path.empty())
        return;
    // Never destroyed, so that it is still there when the handler runs.
    static auto* paths = new std::vector<std::string>;
    static const pid_t owner = getpid();
    static const bool registered = [] {
        return std::atexit([] {
                   if (getpid() != owner)
                       return;
                   for (const std::string& p : *paths) {
                       std::error_code error;
                       std::filesystem::remove_all(p, error);
                   }
               }) == 0;
    }();
    (void)registered;
    if (getpid() == owner)
        paths->push_back(path);
}

} // namespace testsupport
