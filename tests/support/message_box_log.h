// Message boxes written to a file instead of shown (PLOTVUE_MESSAGEBOX_LOG),
// for as long as the object lives: each box is one line,
// caption<TAB>text<TAB>0xTYPE<TAB>owned, and answers its first button.
#pragma once

#include "support/process.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

class MessageBoxLog {
public:
    MessageBoxLog() : dir_(TempDir("boxes")), path_(dir_ + "/boxes")
    {
        setenv("PLOTVUE_MESSAGEBOX_LOG", path_.c_str(), 1);
    }
    ~MessageBoxLog()
    {
        unsetenv("PLOTVUE_MESSAGEBOX_LOG");
        std::remove(path_.c_str());
        rmdir(dir_.c_str());
    }
    MessageBoxLog(const MessageBoxLog&) = delete;
    MessageBoxLog& operator=(const MessageBoxLog&) = delete;

    // The boxes shown since the last call.
    std::vector<std::string> take()
    {
        std::vector<std::string> boxes = Lines(path_);
        std::remove(path_.c_str());
        return boxes;
    }

    // The line of a stop box (MB_OK | MB_ICONHAND) with the default caption,
    // owned by a window.
    static std::string Stop(const std::string& text) { return "Error\t" + text + "\t0x0010\t1"; }

private:
    std::string dir_;
    std::string path_;
};

} // namespace testsupport
