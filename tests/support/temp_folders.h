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

namespace detail {

struct MadeFolders {
    pid_t owner = getpid();
    std::vector<std::string> paths;
};

// Never destroyed, so that it is still there when the exit handler runs.
inline MadeFolders& Made()
{
    static auto* made = new MadeFolders;
    return *made;
}

} // namespace detail

// Removes the folders given to RemoveAtExit, now: for a process that ends
// with _exit, which runs no exit handlers.
inline void RemoveMadeFolders()
{
    detail::MadeFolders& made = detail::Made();
    if (getpid() != made.owner)
        return;
    for (const std::string& path : made.paths) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
    }
    made.paths.clear();
}

inline void RemoveAtExit(const std::string& path)
{
    detail::MadeFolders& made = detail::Made();
    static const bool registered = std::atexit(RemoveMadeFolders) == 0;
    (void)registered;
    if (!path.empty() && getpid() == made.owner)
        made.paths.push_back(path);
}

// A fresh directory under TempRoot() (mode 0700), removed with all it
// holds when this process exits (sooner by the caller if it likes); empty
// when it cannot be made. Its path is TempRoot() + "/plotvue-test-" + what
// + 7 bytes: a test that writes it where room is short (WIN.INI's Device
// entry holds 79 bytes) checks that it fits, for the test command's TMPDIR
// is short but another may not be.
inline std::string TempDir(const char* what = "session")
{
    std::string pattern = TempRoot() + "/plotvue-test-" + what + "-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    std::string dir = mkdtemp(buffer.data()) ? std::string(buffer.data()) : std::string();
    RemoveAtExit(dir);
    return dir;
}

} // namespace testsupport
