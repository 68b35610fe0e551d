// Starting the helper program of the USER tests as a process of its own,
// and reading what it reports.
#pragma once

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

// Runs a helper program as a child process and talks to it through files in a session folder.
// Helper passes the file paths to the child in environment variables through Spawn, reads its
// key=value report with lines() or text(), and asks it to end by creating the stop file. Once a
// child is reaped its pid may be reused, so the methods that reap it set ended_, and the
// destructor then leaves that pid alone.
extern char** environ;

namespace usertest {

inline std::string TempDir()
{
    // mkdtemp writes the final name over the X's, so this has to be a writable array. On failure
    // the result is an empty string.
    char dir[] = "/tmp/plotvue-instances-XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::string& stderrPath = "")
{
    // The inherited environment, each extra "KEY=value" replacing its key.
    std::vector<std::string> env;
    auto put = [&env](const std::string& entry) {
        // The key keeps its '=', so "PATH=" cannot match an entry that starts with "PATHEXT=".
        std::string key = entry.substr(0, entry.find('=') + 1);
        for (std::string& e : env) {
            if (e.compare(0, key.size(), key) == 0) {
                e = entry;
                return;
            }
        }
        env.push_back(entry);
    };
    // Inherited entries go in first and the extras after them in order, so the last entry given
    // for a key wins.
    for (char** e = environ; *e; ++e)
        put(*e);
    for (const auto& extra : extraEnv)
        put(extra);
    // These arrays point into the strings of argv and env. Both must stay unchanged until the
    // spawn returns, which is why env is complete before its pointers are taken.
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be a path. It returns an error number, 0
    // meaning success.
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Waits (bounded) for a process to end; its exit status, or -1.
inline int WaitFor(pid_t pid, int seconds = 10)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Out of time: the child is killed and reaped so that no zombie stays. The caller gets -1, as
    // for a child ended by a signal.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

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
        std::vector<std::string> env = {"PLOTVUE_SESSION_DIR=" + session, "HELPER_OUT=" + out_,
                                        "HELPER_STOP=" + stop_, "QT_QPA_PLATFORM=offscreen"};
        // Appended last, so a caller's QT_QPA_PLATFORM replaces the offscreen one.
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        args.insert(args.begin(), USER_INSTANCE_HELPER);
        pid_ = Spawn(args, env, err_);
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
        // The pid check matters after a failed spawn: kill with -1 would signal every process this
        // user may signal.
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    std::map<std::string, std::string> text() const
    {
        std::map<std::string, std::string> seen;
        std::ifstream in(out_);
        std::string line;
        while (std::getline(in, line)) {
            // Only the first '=' splits, so "a=b=c" gives key "a" and value "b=c".
            auto eq = line.find('=');
            if (eq != std::string::npos)
                seen[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return seen;
    }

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
        // 1000 rounds of 10 ms give the helper about ten seconds.
        for (int i = 0; i < 1000; ++i) {
            if (lines().count("ready"))
                return true;
            int status = 0;
            // This call reaps the child, so its status has to be stored here; a later wait could
            // not get it again.
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                ended_ = true;
                exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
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
