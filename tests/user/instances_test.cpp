// Instances: the session registry across processes. Two (and three)
// processes of one program share the first one's class; an instance that
// died leaves nothing behind.
#include "platform/user/instance_registry.h"
#include "process_helper.h"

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

namespace {

using usertest::Helper;
using usertest::Spawn;
using usertest::TempDir;

// Checks what processes that share a session folder see of each other's window classes and
// windows. Two tests start helper processes in a fresh session, wait for each to be ready and
// compare the numbers it reported; stop() has to return before values written at the end are read.
// The last test writes the registry file by hand and queries it through InstanceRegistry objects
// in the test process itself.
TEST(Instances, TheSecondInstanceUsesTheFirstsClassWhichOutlivesTheFirst)
{
    std::string session = TempDir();
    Helper first(session, "first");
    ASSERT_TRUE(first.ready());
    auto f = first.lines();
    EXPECT_EQ(f["prev"], 0);
    EXPECT_EQ(f["register"], 1);
    EXPECT_EQ(f["window"], 1);

    Helper second(session, "second");
    ASSERT_TRUE(second.ready());
    auto s = second.lines();
    EXPECT_EQ(s["prev"], 1);
    // count() tells a missing key from a reported 0; operator[] would give 0 for both.
    EXPECT_EQ(s.count("register"), 0u) << "the second instance skips registration";
    EXPECT_EQ(s["window"], 1) << "and creates its window with the first one's class";

    // The first ends while the second's window lives: its UnregisterClass
    // is refused and the class stays for the others.
    EXPECT_EQ(first.stop(), 0);
    // The report is read again because f is a copy taken before the process ended.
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
    // SIGKILL gives the helper no chance to clean up, so whatever it registered has to be
    // recognised as stale by the next instance.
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
    // The lower-case name has to find the class stored as KLASS: lookup ignores case.
    auto cls = mine.findClass("klass");
    ASSERT_TRUE(cls.has_value());
    EXPECT_EQ(cls->style, 3);
    EXPECT_EQ(cls->procName, "PROC");
    EXPECT_EQ(cls->background, "sys:5");
    EXPECT_FALSE(mine.removeClass("KLASS")) << "a window of it lives in the other instance";

    // Same session folder, other program name: neither the instance nor the class of "mine" may
    // show through.
    user::InstanceRegistry stranger(session, "another program");
    EXPECT_FALSE(stranger.join());
    EXPECT_FALSE(stranger.findClass("KLASS").has_value());

    kill(other, SIGKILL);
    // A killed child keeps its pid as a zombie until it is reaped, so the wait comes before asking
    // whether it is alive.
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
    // The mask drops the file type bits and leaves the permissions: access for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

} // namespace
