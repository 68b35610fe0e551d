// The helpers through which the tests start processes: what SpawnWith's
// options do in the child, and that every wait ends in time, taking with
// it what the process left running.
#include "support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Runs real shells and small programs through the process helpers and compares exit statuses,
// captured output and what is still alive. The fixture gives each test a scratch folder, through
// which input, scripts, output and pids pass between the test and its children. Launch options are
// checked row by row from a table, each row filling a fresh options object. The time limit tests
// pair a one-second limit with a child that would run far longer, and measure the elapsed time on
// a steady clock.
class Process : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("process");
        // A failed assertion here keeps the test body from running; with an empty dir_, paths such
        // as dir_ + "/input" would point at the root folder.
        ASSERT_FALSE(dir_.empty());
    }
    std::string dir_;
};

// Whether pid still runs (a zombie waiting for init counts as ended).
bool Alive(pid_t pid)
{
    // The file begins like "4711 (sleep) S", so the third word is the state. Once the process is
    // gone the file cannot be opened, the reads fail and the result is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string pidField, name, state;
    return stat >> pidField >> name >> state && state != "Z";
}

TEST_F(Process, SpawnWithOptionsActsInTheChild)
{
    std::ofstream(dir_ + "/input") << "hello\n";
    fs::create_directories(dir_ + "/bin");
    // The temporary stream closes at the end of the statement, so the script is complete, and no
    // longer open for writing, before a child executes it.
    std::ofstream(dir_ + "/bin/probe") << "#!/bin/sh\necho found\n";
    // A stream creates files without the execute bit, which running probe by name requires.
    fs::permissions(dir_ + "/bin/probe", fs::perms::owner_all);

    struct Case {
        const char* what;
        std::vector<std::string> argv;
        std::function<void(testsupport::SpawnOptions&)> set;
        int status;
        std::string output;
    };
    // clang-format off
    const Case cases[] = {
        {"standard input comes from the file named", {"/bin/sh", "-c", "read line; echo got $line"},
         [&](auto& o) { o.stdinPath = dir_ + "/input"; }, 0, "got hello\n"},
        {"the program is found on extraEnv's PATH", {"probe"},
         [&](auto& o) { o.extraEnv = {"PATH=" + dir_ + "/bin"}; o.searchPath = true; }, 0, "found\n"},
        {"the hook runs in the child, before the program", {"/bin/pwd"},
         [&](auto& o) { o.beforeExec = [&] { return chdir(dir_.c_str()) == 0; }; }, 0, dir_ + "\n"},
        {"what the hook sets in the environment reaches the program",  {"/bin/sh", "-c", "echo $SET $GIVEN"},
         [](auto& o) {
             // Both sides set GIVEN, and the expected "set given" shows that extraEnv wins over
             // the hook; SET, named by the hook alone, gets through.
             o.extraEnv = {"GIVEN=given"};
             o.beforeExec = [] { return setenv("SET", "set", 1) == 0 && setenv("GIVEN", "hook", 1) == 0; };
         }, 0, "set given\n"},
        {"a hook that fails ends the child with 126", {"/bin/echo", "never"},
         [](auto& o) { o.beforeExec = [] { return false; }; }, 126, ""},
        {"a program that is not there ends the child with 127", {"no-such-program"},
         [](auto& o) { o.searchPath = true; o.beforeExec = [] { return true; }; }, 127, ""},
        {"the fallback runs, as argv[0], when the program cannot", {"/no-such-dir/sh", "-c", "echo $0"},
         [](auto& o) { o.fallbackProgram = "/bin/sh"; }, 0, "/bin/sh\n"},
        {"and so it does in a child with a hook", {"/no-such-dir/sh", "-c", "echo $0"},
         [](auto& o) { o.fallbackProgram = "/bin/sh"; o.beforeExec = [] { return true; }; }, 0, "/bin/sh\n"},
    };
    // clang-format on
    const fs::path here = fs::current_path();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::SpawnOptions options;
        c.set(options);
        options.stdoutPath = dir_ + "/output";
        // Without this, a row that expects no output could read the text left by the row before
        // it.
        fs::remove(options.stdoutPath);
        EXPECT_EQ(testsupport::RunWith(c.argv, options), c.status);
        EXPECT_EQ(testsupport::ReadFile(dir_ + "/output"), c.output);
        EXPECT_EQ(fs::current_path(), here) << "the test's own directory is left alone";
    }
    // The hook row above gets 127 for the same name, because there a child already exists to
    // report the failure.
    EXPECT_EQ(testsupport::SpawnWith({"no-such-program"}, testsupport::SpawnOptions{}), -1)
        << "without a hook, a program that cannot start is no process";
}

// A shell that outlives its time is killed with its process group: what it
// started in the background goes too, and the wait ends when the time is up.
TEST_F(Process, AShellOutOfTimeIsKilledWithWhatItStarted)
{
    const std::string pidFile = dir_ + "/background";
    auto start = Clock::now();
    // The wait keeps the shell alive beyond its one second; without it the shell would exit at
    // once and nothing would time out.
    EXPECT_EQ(testsupport::Shell("sleep 30 & echo $! > '" + pidFile + "'; wait", 1), -1);
    // Ten seconds leaves room for a slow machine yet stays well below the 30 of the sleep, so
    // waiting for the sleep would fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    pid_t background = 0;
    std::ifstream(pidFile) >> background;
    ASSERT_GT(background, 0);
    // The sleep is the shell's child, not this process's, so it cannot be waited for; its state is
    // polled for about 2 seconds (200 times 10 ms).
    for (int i = 0; i < 200 && Alive(background); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(Alive(background)) << "the shell's background sleep outlived it";
}

TEST_F(Process, ShellAndChildResultsAreTheirExitStatus)
{
    int status = 0;
    EXPECT_EQ(testsupport::ShellOutput("echo out; echo err >&2; exit 3", &status), "out\n");
    EXPECT_EQ(status, 3);
    EXPECT_EQ(testsupport::Shell("exit 0"), 0);
    // The shell expands $$ to its own pid, so it kills itself.
    EXPECT_EQ(testsupport::Shell("kill -9 $$"), -1) << "ended by a signal";

    EXPECT_EQ(testsupport::RunInChild([] { return 7; }), 7);
    EXPECT_EQ(testsupport::RunInChild([] {
                  raise(SIGKILL);
                  return 0;
              }),
              -1);
    auto start = Clock::now();
    EXPECT_EQ(testsupport::RunInChild(
                  [] {
                      pause();
                      return 0;
                  },
                  1),
              -1)
        << "a child that does not end in time is killed";
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));

    pid_t child = testsupport::StartInChild([] {
        pause();
        return 0;
    });
    ASSERT_GT(child, 0);
    int exit = 0;
    // Asked while the child is still paused, so this must answer without blocking.
    EXPECT_FALSE(testsupport::Ended(child, &exit));
    EXPECT_TRUE(testsupport::Running(child));
    testsupport::Kill(child);
    EXPECT_FALSE(Alive(child));
    EXPECT_EQ(testsupport::WaitStatus(child), -1) << "waited for already";
}

} // namespace
