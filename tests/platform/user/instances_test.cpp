// Instances: the session registry across processes. Two (and three)
// processes of one program share the first one's class; an instance that
// died leaves nothing behind.
#include "platform/user/instances/instance_registry.h"
#include "support/process_helper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

namespace {

using usertest::Helper;
using usertest::Spawn;
using usertest::TempDir;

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

    testsupport::Kill(other);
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

// The cascade of default-placed windows across the session's instances:
// each takes the slot after that of the last such window still open, of
// any process and program, and goes round at the number of places given.
TEST(Instances, EachDefaultPlacedWindowTakesTheSlotAfterTheLastOneOpen)
{
    std::string session = TempDir();
    pid_t other = Spawn({"/bin/sleep", "30"}, {});
    ASSERT_GT(other, 0);
    std::string identity = user::ProcessIdentity(other);
    {
        std::ofstream file(session + "/instances");
        file << "I\tother program\t" << identity << "\n"
             << "W\tother program\t" << identity << "\t12\tKLASS\t3\n"
             << "W\tother program\t" << identity << "\t14\tKLASS\tnot a slot\n";
    }
    user::InstanceRegistry mine(session, "mine");
    EXPECT_FALSE(mine.join()) << "the other process runs another program";
    EXPECT_EQ(mine.addWindow(20, "MINE", 8), 4) << "after the other program's window";
    EXPECT_EQ(mine.addWindow(21, "MINE"), -1) << "a window placed by the program takes no slot";
    EXPECT_EQ(mine.addWindow(22, "MINE", 8), 5) << "and is passed over";
    EXPECT_EQ(mine.addWindow(23, "MINE", 6), 0) << "round at the number of places";
    mine.removeWindow(23);
    EXPECT_EQ(mine.addWindow(24, "MINE", 8), 6) << "the slot after the last one still open";
    testsupport::Kill(other);
    for (HWND hwnd : {20, 21, 22, 24})
        mine.removeWindow(hwnd);
    EXPECT_EQ(mine.addWindow(25, "MINE", 8), 0) << "with none open, the first place again";

    user::InstanceRegistry alone(session + "/missing/folder", "mine");
    ASSERT_FALSE(alone.available());
    EXPECT_EQ(alone.addWindow(26, "MINE", 8), -1) << "no registry: the process cascades alone";
}

// Two processes of one program: the second's default-placed window opens
// a step down and to the right of the first's, not on top of it.
TEST(Instances, TheSecondInstancesWindowOpensDownAndRightOfTheFirsts)
{
    std::string session = TempDir();
    Helper first(session, "first");
    ASSERT_TRUE(first.ready());
    Helper second(session, "second");
    ASSERT_TRUE(second.ready());
    auto f = first.lines(), s = second.lines();
    EXPECT_GT(s["left"], f["left"]);
    EXPECT_EQ(s["left"] - f["left"], s["top"] - f["top"]) << "a step as far down as right";
    EXPECT_GE(s["left"] - f["left"], 20) << "about a caption's height";
    EXPECT_LE(s["left"] - f["left"], 48);
    EXPECT_EQ(first.stop(), 0);
    EXPECT_EQ(second.stop(), 0);
}

// Who else may write the session folder decides whether it is used: the
// registry trusts only a directory of the user's that nobody else may
// write, and never changes the mode of one that it does not trust.
TEST(Instances, OnlyAFolderNobodyElseMayWriteIsTrusted)
{
    std::string base = TempDir();
    struct Case {
        const char* name;
        mode_t mode;
        bool rootOnlyChown; // owned by another user (needs root to make)
        bool trusted;
        const char* why;
    };
    const Case cases[] = {
        {"private", 0700, false, true, ""},
        {"readable", 0755, false, true, ""},
        {"group-writable", 0770, false, false, "other users may write to it"},
        {"world-writable", 0777, false, false, "other users may write to it"},
        {"sticky", 01777, false, false, "other users may write to it"},
        {"another user's", 0700, true, false, "belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.rootOnlyChown && geteuid() != 0)
            continue;
        std::string dir = base + "/" + c.name;
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(chmod(dir.c_str(), c.mode), 0);
        if (c.rootOnlyChown) {
            ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
        }
        user::InstanceRegistry registry(dir, "mine");
        EXPECT_EQ(registry.available(), c.trusted);
        EXPECT_NE(registry.distrust().find(c.why), std::string::npos) << registry.distrust();
        EXPECT_FALSE(registry.join());
        struct stat st {};
        ASSERT_EQ(stat(dir.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.mode) << "the mode stays";
        EXPECT_EQ(access((dir + "/instances").c_str(), F_OK) == 0, c.trusted);
    }
    ASSERT_EQ(symlink((base + "/private").c_str(), (base + "/link").c_str()), 0);
    EXPECT_FALSE(user::InstanceRegistry(base + "/link", "mine").available()) << "a link to a folder";
}

// A link planted at the registry's old temporary name, to a file of the
// user's: written through by no one, in an untrusted folder as in a trusted
// one (there it may be a stale leftover).
TEST(Instances, APlantedLinkIsNeverWrittenThrough)
{
    std::string base = TempDir();
    std::string victim = base + "/victim";
    std::ofstream(victim) << "precious\n";
    for (mode_t mode : {0777, 0700}) {
        SCOPED_TRACE(mode);
        std::string dir = base + "/session-" + std::to_string(mode);
        ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
        ASSERT_EQ(chmod(dir.c_str(), mode), 0);
        ASSERT_EQ(symlink(victim.c_str(), (dir + "/instances.new").c_str()), 0);
        std::string ownName = dir + "/instances." + std::to_string(getpid()) + ".new";
        ASSERT_EQ(symlink(victim.c_str(), ownName.c_str()), 0);
        user::InstanceRegistry registry(dir, "mine");
        EXPECT_EQ(registry.available(), mode == 0700);
        registry.join();
        registry.addWindow(5, "KLASS");
        registry.leave();
        EXPECT_EQ(testsupport::ReadFile(victim), "precious\n");
        struct stat st {};
        ASSERT_EQ(lstat((dir + "/instances.new").c_str(), &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode)) << "a link that is not ours is left alone";
    }
}

// The viewer in an untrusted session folder runs as the first instance and
// says why on standard error, in one line; so does a second one beside it.
TEST(Instances, AnUntrustedFolderMeansRunningAlone)
{
    std::string session = TempDir();
    ASSERT_EQ(chmod(session.c_str(), 0777), 0);
    Helper first(session, "first");
    ASSERT_TRUE(first.ready());
    Helper second(session, "second");
    ASSERT_TRUE(second.ready());
    EXPECT_EQ(first.lines()["prev"], 0);
    EXPECT_EQ(second.lines()["prev"], 0) << "no registry: every instance is the first";
    EXPECT_EQ(second.lines()["register"], 1);
    std::string expected = "plotvue: session folder " + session + " not used, as other users may write to it; ";
    for (Helper* h : {&first, &second}) {
        std::vector<std::string> ours; // Qt may have its own words to say
        std::istringstream errors(h->errors());
        for (std::string line; std::getline(errors, line);) {
            if (line.rfind("plotvue:", 0) == 0)
                ours.push_back(line);
        }
        ASSERT_EQ(ours.size(), 1u) << h->errors();
        EXPECT_EQ(ours[0].rfind(expected, 0), 0u) << ours[0];
    }
    EXPECT_EQ(first.stop(), 0);
    EXPECT_EQ(second.stop(), 0);
    EXPECT_FALSE(std::ifstream(session + "/instances").good());
}

} // namespace
