// Starting programs as processes of their own for the tests: an
// environment with extra entries, a bounded wait for the exit status, and
// reading small files the programs write (their private directory comes
// from TempDir, in temp_folders.h).
#pragma once

#include "support/temp_folders.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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

// Starts argv[0] with the inherited environment, each "KEY=value" of
// extraEnv replacing its key ("KEY=" sets it empty); standard output and
// error go to the files named, when named. -1 when it cannot start.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   const std::string& stdoutPath = "", const std::string& stderrPath = "")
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
    std::vector<char*> args, envp;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!stdoutPath.empty())
        posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!stderrPath.empty())
        posix_spawn_file_actions_addopen(&actions, 2, stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The exit status once the process ended (a bounded wait); -1 when it was
// killed by a signal or had to be killed because it did not end in time.
inline int WaitFor(pid_t pid, int seconds = 20)
{
    if (pid <= 0)
        return -1;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

// True while the process runs (it has not been waited for).
inline bool Running(pid_t pid)
{
    int status = 0;
    return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
}

// Runs a program to its end; its exit status.
inline int Run(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
               const std::string& stderrPath = "")
{
    return WaitFor(Spawn(argv, extraEnv, "", stderrPath));
}

} // namespace testsupport
