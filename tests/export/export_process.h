// plotvue-export run as a child process in a temporary folder of the test:
// its exit status, standard output and standard error, with a hook to set
// up the child (its standard input, a terminal, a smaller file size limit),
// started through support/process.h.
#pragma once

#include "support/process.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace export_test {

namespace fs = std::filesystem;

inline const std::string tool = PLOTVUE_EXPORT;
inline const std::string source = PLOTVUE_SOURCE_DIR;

inline std::string ReadFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

struct Result {
    int status = -1; // exit status, or 128 + signal
    std::string out, err;
};

// A copy of the tool that any user may run, for a child that gives up
// root: the build tree may lie in a folder only root can enter (a clone in
// a mktemp -d folder, mode 0700). Made once, in the parent, when root;
// removed when the test program ends.
inline const std::string &ToolForAnyUser()
{
    struct Copy {
        std::string folder, path = tool;
        pid_t owner = getpid();
        Copy()
        {
            if (geteuid() != 0)
                return;
            std::string made = testsupport::TempDir("export-tool");
            if (made.empty())
                return;
            std::error_code ec;
            fs::permissions(made, fs::perms(0755), ec);
            fs::copy_file(tool, made + "/plotvue-export", fs::copy_options::overwrite_existing, ec);
            folder = made;
            if (!ec)
                path = made + "/plotvue-export";
        }
        Copy(const Copy &) = delete;
        ~Copy()
        {
            std::error_code ec;
            if (!folder.empty() && getpid() == owner)
                fs::remove_all(folder, ec);
        }
    };
    static const Copy copy;
    return copy.path;
}

// Starts the tool with args; setup runs in its child first (when it returns
// false, the child ends with 126), and when the tool cannot be started the
// child ends with 127. A child that has given up root runs the copy any
// user may run. -1 when no child could be made.
inline pid_t StartTool(const std::vector<std::string> &args, std::function<bool()> setup)
{
    testsupport::SpawnOptions options;
    options.beforeExec = std::move(setup);
    const std::string &copy = ToolForAnyUser(); // made before the fork, for a child that gives up root
    if (copy != tool)
        options.fallbackProgram = copy;
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::SpawnWith(argv, options);
}

// Waits for the tool (killed when it runs past five minutes): its exit
// status, or 128 + the signal that ended it; -1 when pid is no child.
inline int WaitForTool(pid_t pid)
{
    int status = testsupport::WaitStatus(pid, 300);
    if (status == -1)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class ExportProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("export-files");
        ASSERT_FALSE(dir_.empty());
        chmod(dir_.c_str(), 0755); // readable by a dropped-privilege child
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(dir_, fs::perms::all, ec);
        for (const auto &entry : fs::recursive_directory_iterator(dir_, ec))
            if (entry.is_directory(ec) && !entry.is_symlink(ec))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    // Runs the tool in dir_ with args; in_child runs in the child just
    // before the tool starts.
    Result Run(const std::vector<std::string> &args, const std::function<void()> &in_child = {})
    {
        fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
        Result result;
        pid_t pid = StartTool(args, [&] {
            if (chdir(dir_.c_str()) != 0)
                return false;
            int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
            int n = open("/dev/null", O_RDONLY);
            dup2(n, 0);
            dup2(o, 1);
            dup2(e, 2);
            if (in_child)
                in_child();
            return true;
        });
        result.status = WaitForTool(pid);
        result.out = ReadFile(out);
        result.err = ReadFile(err);
        fs::remove(out);
        fs::remove(err);
        return result;
    }

    // Runs the tool with bytes on its standard input, through a pipe.
    Result RunWithInput(const std::vector<std::string> &args, const std::string &bytes,
                        const std::function<void()> &in_child = {})
    {
        int feed[2];
        EXPECT_EQ(pipe(feed), 0);
        fcntl(feed[1], F_SETPIPE_SZ, 1 << 20);
        EXPECT_EQ(write(feed[1], bytes.data(), bytes.size()), (ssize_t)bytes.size());
        close(feed[1]);
        Result r = Run(args, [&] {
            dup2(feed[0], 0);
            if (in_child)
                in_child();
        });
        close(feed[0]);
        return r;
    }

    // The names in a folder, hidden temporaries included.
    static std::vector<std::string> Listing(const fs::path &dir)
    {
        std::vector<std::string> names;
        for (const auto &entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

} // namespace export_test
