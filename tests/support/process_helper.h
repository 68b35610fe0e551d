// Starting the helper program of the USER tests as a process of its own,
// and reading what it reports.
#pragma once

#include "support/process.h"

#include <chrono>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace usertest {

inline std::string TempDir()
{
    return testsupport::TempDir("instances");
}

using testsupport::Spawn;
using testsupport::WaitFor;

class Helper {
public:
    // The helper with a private session, under the offscreen platform
    // unless extraEnv says otherwise; its standard error goes to
    // <session>/<name>.err.
    Helper(const std::string& session, const std::string& name, std::vector<std::string> extraEnv = {},
           std::vector<std::string> args = {})
        : out_(session + "/" + name + ".out"), stop_(session + "/" + name + ".stop"),
          err_(session + "/" + name + ".err")
    {
        // Spawn lets a later entry replace an earlier one with the same key, so extraEnv has to
        // come after these defaults to override them.
        std::vector<std::string> env = {"PLOTVUE_SESSION_DIR=" + session, "HELPER_OUT=" + out_, "HELPER_STOP=" + stop_,
                                        "QT_QPA_PLATFORM=offscreen"};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        args.insert(args.begin(), USER_INSTANCE_HELPER);
        pid_ = Spawn(args, env, "", err_);
    }

    std::string errors() const
    {
        std::ifstream in(err_);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // The exit status once it ended on its own (bounded wait).
    int result()
    {
        if (!ended_) {
            exit_ = WaitFor(pid_);
            ended_ = true;
        }
        return exit_;
    }
    ~Helper()
    {
        if (!ended_)
            testsupport::Kill(pid_);
    }

    // The reports so far, read afresh on each call. A line splits at its first '=', so a=b=c gives
    // a the value b=c; a repeated key keeps its last value, and lines without '=' are skipped.
    std::map<std::string, std::string> text() const
    {
        std::map<std::string, std::string> seen;
        std::ifstream in(out_);
        std::string line;
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            if (eq != std::string::npos)
                seen[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return seen;
    }

    // The same reports as numbers; a value that doesn't start with a number reads as 0.
    std::map<std::string, long> lines() const
    {
        std::map<std::string, long> seen;
        std::ifstream in(out_);
        std::string line;
        while (std::getline(in, line)) {
            auto eq = line.find('=');
            if (eq != std::string::npos)
                seen[line.substr(0, eq)] = std::atol(line.c_str() + eq + 1);
        }
        return seen;
    }

    // True once the helper runs its message loop, false when it ended first.
    bool ready()
    {
        for (int i = 0; i < 1000; ++i) {
            if (lines().count("ready"))
                return true;
            if (testsupport::Ended(pid_, &exit_)) {
                ended_ = true;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    int stop()
    {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the wait begins.
        std::ofstream(stop_) << "stop\n";
        exit_ = WaitFor(pid_);
        ended_ = true;
        return exit_;
    }

    void die()
    {
        testsupport::Kill(pid_);
        ended_ = true;
    }

    pid_t pid() const { return pid_; }

private:
    std::string out_, stop_, err_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exit_ = -1;
};

} // namespace usertest
