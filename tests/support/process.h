// Starting programs as processes of their own for the tests: an
// environment with extra entries, a bounded wait for the exit status, and
// reading small files the programs write (their private directory comes
// from TempDir, in temp_folders.h).
#pragma once

#include "support/temp_folders.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace testsupport {

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

inline std::vector<std::string> Lines(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
        out.push_back(line);
    return out;
}

// How a process is started beyond its arguments: the environment, where
// its standard streams go, and what its child does before it runs the
// program.
struct SpawnOptions {
    // "KEY=value" entries replacing their key in the inherited environment
    // ("KEY=" sets it empty).
    std::vector<std::string> extraEnv;
    // Files for standard input (read), output and error (written afresh),
    // when named; otherwise the test's own.
    std::string stdinPath, stdoutPath, stderrPath;
    // argv[0] without a '/' is looked up on the PATH of the process's
    // environment (extraEnv's PATH, when it names one), as a shell would.
    bool searchPath = false;
    // Runs in the child before the program (to drop privileges, say); when
    // it returns false the child ends with status 126 instead. What it sets
    // in the environment reaches the program (under extraEnv's entries).
    std::function<bool()> beforeExec;
    // The process leads a process group of its own, which a wait that runs
    // out of time kills whole (a shell's children with the shell).
    bool ownGroup = false;
    // Run instead of argv[0], with the same arguments, when argv[0] cannot
    // be (for a child whose hook gave up the right to reach it, say).
    std::string fallbackProgram;
};

namespace detail {

// The inherited environment with extraEnv's entries in place of theirs.
inline std::vector<std::string> Environment(const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env;
    auto put = [&env](const std::string& entry) {
        std::string key = entry.substr(0, entry.find('=') + 1);
        for (std::string& e : env) {
            if (e.compare(0, key.size(), key) == 0) {
                e = entry;
                return;
            }
        }
        env.push_back(entry);
    };
    for (char** e = environ; *e; ++e)
        put(*e);
    for (const std::string& extra : extraEnv)
        put(extra);
    return env;
}

// The program a search of env's PATH finds for name; name itself when it
// holds a '/' or none is found (then the start fails as a shell's would).
inline std::string OnPath(const std::string& name, const std::vector<std::string>& env)
{
    if (name.find('/') != std::string::npos)
        return name;
    std::string path = "/usr/bin:/bin";
    for (const std::string& e : env)
        if (e.rfind("PATH=", 0) == 0)
            path = e.substr(5);
    std::stringstream dirs(path);
    for (std::string dir; std::getline(dirs, dir, ':');) {
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return name;
}

} // namespace detail

// Starts argv[0] as options say. -1 when it cannot start (when the child
// hook or the program fails in the child, it ends with 126 or 127).
inline pid_t SpawnWith(const std::vector<std::string>& argv, const SpawnOptions& options)
{
    if (argv.empty())
        return -1;
    std::vector<std::string> env = detail::Environment(options.extraEnv);
    std::string program = options.searchPath ? detail::OnPath(argv[0], env) : argv[0];
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    const int outFlags = O_WRONLY | O_CREAT | O_TRUNC;

    if (options.beforeExec) {
        pid_t pid = fork();
        if (pid != 0) {
            if (pid > 0 && options.ownGroup)
                setpgid(pid, pid); // as the child does: whichever runs first
            return pid;
        }
        if (options.ownGroup)
            setpgid(0, 0);
        if (!options.beforeExec())
            _exit(126);
        auto redirect = [](const std::string& path, int fd, int flags) {
            if (path.empty())
                return true;
            int opened = open(path.c_str(), flags, 0600);
            return opened >= 0 && dup2(opened, fd) == fd && (opened == fd || close(opened) == 0);
        };
        if (!redirect(options.stdinPath, 0, O_RDONLY) || !redirect(options.stdoutPath, 1, outFlags) ||
            !redirect(options.stderrPath, 2, outFlags))
            _exit(126);
        env = detail::Environment(options.extraEnv); // with what the hook set
        envp.clear();
        for (const std::string& e : env)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        execve(program.c_str(), args.data(), envp.data());
        if (!options.fallbackProgram.empty()) {
            args[0] = const_cast<char*>(options.fallbackProgram.c_str());
            execve(args[0], args.data(), envp.data());
        }
        _exit(127);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!options.stdinPath.empty())
        posix_spawn_file_actions_addopen(&actions, 0, options.stdinPath.c_str(), O_RDONLY, 0);
    if (!options.stdoutPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, options.stdoutPath.c_str(), outFlags, 0600);
    if (!options.stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, options.stderrPath.c_str(), outFlags, 0600);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (options.ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    int failed = posix_spawn(&pid, program.c_str(), &actions, &attributes, args.data(), envp.data());
    if (failed && !options.fallbackProgram.empty()) {
        args[0] = const_cast<char*>(options.fallbackProgram.c_str());
        failed = posix_spawn(&pid, args[0], &actions, &attributes, args.data(), envp.data());
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Starts argv[0] with the inherited environment, each "KEY=value" of
// extraEnv replacing its key ("KEY=" sets it empty); standard output and
// error go to the files named, when named. -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::string& stdoutPath = "", const std::string& stderrPath = "")
{
    SpawnOptions options;
    options.extraEnv = extraEnv;
    options.stdoutPath = stdoutPath;
    options.stderrPath = stderrPath;
    return SpawnWith(argv, options);
}

// Runs body in a child process of this one (a fork: it sees everything the
// test set up) and ends the child with what body returns, running no exit
// handlers. -1 when no child could be made.
inline pid_t StartInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    return pid;
}

// The wait status (as waitpid gives it) once the process ended, waited for
// at most the seconds given; then it is killed (SIGKILL), with its process
// group when it leads one, and its status is that. -1 when pid is no child
// of this process.
inline int WaitStatus(pid_t pid, int seconds = 20)
{
    if (pid <= 0)
        return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return status;
        if (ended < 0)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (getpgid(pid) == pid)
        kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    return waitpid(pid, &status, 0) == pid ? status : -1;
}

// The exit status once the process ended (a bounded wait); -1 when it was
// killed by a signal or had to be killed because it did not end in time.
inline int WaitFor(pid_t pid, int seconds = 20)
{
    int status = WaitStatus(pid, seconds);
    return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Whether the process has ended, without waiting; when it has, *exitStatus
// is as WaitFor gives it (the process is then waited for).
inline bool Ended(pid_t pid, int* exitStatus)
{
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, WNOHANG) != pid)
        return false;
    *exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return true;
}

// True while the process runs (it has not been waited for).
inline bool Running(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

// Ends the process at once (SIGKILL) and waits for it.
inline void Kill(pid_t pid)
{
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// Runs a program to its end; its exit status.
inline int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
               const std::string& stderrPath = "")
{
    return WaitFor(Spawn(argv, extraEnv, "", stderrPath));
}

// Runs a program to its end as options say, waited for at most the seconds
// given; its exit status as WaitFor gives it.
inline int RunWith(const std::vector<std::string>& argv, const SpawnOptions& options, int seconds = 20)
{
    return WaitFor(SpawnWith(argv, options), seconds);
}

// Runs body in a child (StartInChild) to its end, waited for at most the
// seconds given; its exit status as WaitFor gives it.
inline int RunInChild(const std::function<int()>& body, int seconds = 60)
{
    return WaitFor(StartInChild(body), seconds);
}

// Runs a command line through /bin/sh (for the tests whose commands pipe,
// redirect and test with the shell) to its end, waited for at most the
// seconds given, in a process group of its own that is killed whole when
// it runs out of time; its exit status as WaitFor gives it.
inline int Shell(const std::string& command, int seconds = 120)
{
    SpawnOptions options;
    options.ownGroup = true;
    return RunWith({"/bin/sh", "-c", command}, options, seconds);
}

// What a command line run as Shell runs it wrote to its standard output,
// all of it once it ended (or was killed); *exitStatus, when given, is
// Shell's result.
inline std::string ShellOutput(const std::string& command, int* exitStatus = nullptr, int seconds = 120)
{
    static const std::string folder = TempDir("output");
    static std::atomic<int> runs{0};
    if (folder.empty()) {
        if (exitStatus)
            *exitStatus = -1;
        return "";
    }
    std::string path = folder + "/" + std::to_string(runs++);
    SpawnOptions options;
    options.ownGroup = true;
    options.stdoutPath = path;
    int status = RunWith({"/bin/sh", "-c", command}, options, seconds);
    if (exitStatus)
        *exitStatus = status;
    std::string output = ReadFile(path);
    std::remove(path.c_str());
    return output;
}

} // namespace testsupport
