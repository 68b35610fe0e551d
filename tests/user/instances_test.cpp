// Instances: the session registry across processes. Two (and three)
// processes of one program share the first one's class; an instance that
// died leaves nothing behind.
#include "platform/user/instance_registry.h"

#include <gtest/gtest.h>

#include <chrono>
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

extern char** environ;

namespace {

std::string TempDir()
{
    char dir[] = "/tmp/plotvue-instances-XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const auto& extra : extraEnv)
            replaced = replaced || entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        if (!replaced)
            env.push_back(entry);
    }
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args.data(), envp.data()) != 0)
        return -1;
    return pid;
}

// Waits (bounded) for a process to end; its exit status, or -1.
int WaitFor(pid_t pid, int seconds = 10)
{
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

class Helper {
public:
    Helper(const std::string& session, const std::string& name) : out_(session + "/" + name + ".out"),
                                                                    stop_(session + "/" + name + ".stop")
    {
        pid_ = Spawn({USER_INSTANCE_HELPER}, {"PLOTVUE_SESSION_DIR=" + session, "HELPER_OUT=" + out_,
                                              "HELPER_STOP=" + stop_, "QT_QPA_PLATFORM=offscreen"});
    }
    ~Helper()
    {
        if (pid_ > 0 && !ended_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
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
        for (int i = 0; i < 1000; ++i) {
            if (lines().count("ready"))
                return true;
            int status = 0;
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
    std::string out_, stop_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exit_ = -1;
};

TEST(Instances, TheSecondInstanceUsesTheFirstsClassWhichOutlivesTheFirst)
{
    std::string session = TempDir();
    Helper first(session, "first");
    ASSERT_TRUE(first.ready());
    EXPECT_EQ(first.lines(), (std::map<std::string, long>{{"instance", 1}, {"prev", 0}, {"register", 1},
                                                          {"window", 1}, {"ready", 1}}));

    Helper second(session, "second");
    ASSERT_TRUE(second.ready());
    auto s = second.lines();
    EXPECT_EQ(s["prev"], 1);
    EXPECT_EQ(s.count("register"), 0u) << "the second instance skips registration";
    EXPECT_EQ(s["window"], 1) << "and creates its window with the first one's class";

    // The first ends while the second's window lives: its UnregisterClass
    // is refused and the class stays for the others.
    EXPECT_EQ(first.stop(), 0);
    EXPECT_EQ(first.lines()["unregister"], 0);

    Helper third(session, "third");
    ASSERT_TRUE(third.ready());
    EXPECT_EQ(third.lines()["prev"], 1);
    EXPECT_EQ(third.lines()["window"], 1);

    EXPECT_EQ(second.stop(), 0);
    EXPECT_EQ(second.lines()["unregister"], 0) << "the third's window still lives";
    EXPECT_EQ(third.stop(), 0);
    EXPECT_EQ(third.lines()["unregister"], 1) << "the last one out unregisters";
}

TEST(Instances, AnInstanceThatDiedLeavesNothingBehind)
{
    std::string session = TempDir();
    Helper crashed(session, "crashed");
    ASSERT_TRUE(crashed.ready());
    crashed.die();

    Helper next(session, "next");
    ASSERT_TRUE(next.ready());
    auto n = next.lines();
    EXPECT_EQ(n["prev"], 0) << "a dead instance does not count";
    EXPECT_EQ(n["register"], 1) << "and its class went with it";
    EXPECT_EQ(next.stop(), 0);
    EXPECT_EQ(next.lines()["unregister"], 1);
}

TEST(Instances, TheRegistryKeepsProgramsApartAndChecksThatProcessesLive)
{
    std::string session = TempDir();
    pid_t other = Spawn({"/bin/sleep", "30"}, {});
    ASSERT_GT(other, 0);
    std::string identity = user::ProcessIdentity(other);
    {
        std::ofstream file(session + "/instances");
        file << "I\tmine\t" << identity << "\n"
             << "C\tmine\tKLASS\t3\tPROC\tGRAFEL\tIDC:32512\tsys:5\tGRAFEL\n"
             << "W\tmine\t" << identity << "\t12\tKLASS\n"
             << "I\tmine\t999999999:1\n" // a pid that cannot exist
             << "garbage line\n";
    }
    user::InstanceRegistry mine(session, "mine");
    ASSERT_TRUE(mine.available());
    EXPECT_TRUE(mine.join()) << "another live instance of this program";
    auto cls = mine.findClass("klass");
    ASSERT_TRUE(cls.has_value());
    EXPECT_EQ(cls->style, 3);
    EXPECT_EQ(cls->procName, "PROC");
    EXPECT_EQ(cls->background, "sys:5");
    EXPECT_FALSE(mine.removeClass("KLASS")) << "a window of it lives in the other instance";

    user::InstanceRegistry stranger(session, "another program");
    EXPECT_FALSE(stranger.join());
    EXPECT_FALSE(stranger.findClass("KLASS").has_value());

    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
    EXPECT_FALSE(user::ProcessAlive(identity));
    EXPECT_TRUE(mine.findClass("KLASS").has_value()) << "this process still runs the program";
    EXPECT_TRUE(mine.removeClass("KLASS")) << "the dead instance's window is gone";

    std::ifstream file(session + "/instances");
    std::stringstream all;
    all << file.rdbuf();
    EXPECT_EQ(all.str().find("999999999"), std::string::npos);
    EXPECT_EQ(all.str().find("garbage"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(session.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
