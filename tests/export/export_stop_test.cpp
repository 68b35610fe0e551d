// A batch stopped by SIGTERM, SIGINT or SIGHUP stops handing out work, has
// its workers abandon their files, leaves no temporary file anywhere (the
// output folder, TMPDIR, /tmp) and
// ends by the same signal; a signal ignored when it started (nohup) stays
// ignored, in the parent and in every worker.
#include "support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string tool = PLOTVUE_EXPORT;
const std::string source = PLOTVUE_SOURCE_DIR;

class StoppedBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::TempDir("export-stop");
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ / "in");
        fs::create_directories(dir_ / "tmp");
        fs::copy_file(source + "/examples/capacity.gfl", dir_ / "in/d0.gfl");
    }

    // count inputs, hard links of one example.
    void Inputs(int count)
    {
        for (int i = 1; i < count; i++)
            fs::create_hard_link(dir_ / "in/d0.gfl", dir_ / "in" / ("d" + std::to_string(i) + ".gfl"));
    }

    pid_t Start(std::vector<std::string> prefix = {})
    {
        std::vector<std::string> argv = prefix;
        for (const std::string &a :
             {tool, std::string("-q"), std::string("-f"), std::string("png"), std::string("-j"), std::string("4"),
              std::string("--out-dir"), (dir_ / "out").string(), (dir_ / "in").string()})
            argv.push_back(a);
        return testsupport::Spawn(argv, {"TMPDIR=" + (dir_ / "tmp").string()}, "", (dir_ / "stderr").string());
    }

    size_t Outputs() const
    {
        size_t n = 0;
        std::error_code ec;
        for (const auto &entry : fs::recursive_directory_iterator(dir_ / "out", ec))
            n += entry.path().extension() == ".png";
        return n;
    }

    // Waits until the batch has written something, so that it is busy.
    bool Busy(pid_t pid) const
    {
        for (auto until = Clock::now() + std::chrono::seconds(20); Clock::now() < until;) {
            if (Outputs() > 0)
                return true;
            if (!testsupport::Running(pid))
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> left;
        std::error_code ec;
        for (const auto &entry : fs::recursive_directory_iterator(dir_ / "out", ec))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos)
                left.push_back(entry.path().string());
        for (const auto &entry : fs::directory_iterator(dir_ / "tmp", ec))
            left.push_back(entry.path().string());
        // Nothing of the converter's own in /tmp either, whatever TMPDIR
        // says (its temporaries there would be plotvue-export-XXXXXX).
        static const std::regex own("plotvue-export-[A-Za-z0-9]{6}");
        for (const auto &entry : fs::directory_iterator("/tmp", ec))
            if (entry.is_regular_file(ec) && std::regex_match(entry.path().filename().string(), own) &&
                before_.count(entry.path().string()) == 0)
                left.push_back(entry.path().string());
        return left;
    }

    // The converter's names in /tmp before the batch started.
    void NoteTmp()
    {
        std::error_code ec;
        before_.clear();
        for (const auto &entry : fs::directory_iterator("/tmp", ec))
            before_.insert(entry.path().string());
    }
    std::set<std::string> before_;

    fs::path dir_;
};

// The wait status of pid, waited for at most 30 s (then killed).
int WaitStatus(pid_t pid)
{
    return testsupport::WaitStatus(pid, 30);
}

// The children of pid, as the kernel lists them.
std::vector<pid_t> Children(pid_t pid)
{
    std::vector<pid_t> children;
    std::ifstream list("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
    for (pid_t child; list >> child;)
        children.push_back(child);
    return children;
}

TEST_F(StoppedBatch, EachSignalLeavesNothingAndEndsTheBatchByIt)
{
    Inputs(20000);
    for (int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove_all(dir_ / "out");
        NoteTmp();
        pid_t pid = Start();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(Busy(pid)) << testsupport::ReadFile((dir_ / "stderr").string());
        std::vector<pid_t> workers = Children(pid);
        EXPECT_FALSE(workers.empty());
        auto sent = Clock::now();
        kill(pid, signal_number);
        int status = WaitStatus(pid);
        EXPECT_LT(Clock::now() - sent, std::chrono::seconds(1));
        ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_LT(Outputs(), 20000u) << "the batch was not stopped";
        EXPECT_EQ(Leftovers(), std::vector<std::string>{});
        for (pid_t worker : workers)
            EXPECT_NE(kill(worker, 0), 0) << "worker " << worker << " outlived its batch";
    }
}

// Under nohup a hang-up reaches the parent and its workers and changes
// nothing: every input is converted.
TEST_F(StoppedBatch, AHangUpThatNohupIgnoresStaysIgnored)
{
    Inputs(3000);
    NoteTmp();
    const std::string nohup = fs::exists("/usr/bin/nohup") ? "/usr/bin/nohup" : "/bin/nohup";
    pid_t pid = Start({nohup});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(Busy(pid)) << testsupport::ReadFile((dir_ / "stderr").string());
    kill(pid, SIGHUP);
    for (pid_t worker : Children(pid))
        kill(worker, SIGHUP);
    int status = WaitStatus(pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << testsupport::ReadFile((dir_ / "stderr").string());
    EXPECT_EQ(Outputs(), 3000u);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

} // namespace
