// The host's start-up: WinMain's arguments, its result as the exit status,
// the plain message without a display, and a run on a real X display.
#include "support/process_helper.h"

#include <gtest/gtest.h>

namespace {

using usertest::Helper;
using usertest::TempDir;

TEST(Host, WinMainGetsItsArgumentsAndItsResultIsTheExitStatus)
{
    std::string session = TempDir();
    Helper run(session, "run", {}, {"one", "two words", "3", "", "say \"hi\""});
    ASSERT_TRUE(run.ready());
    auto text = run.text();
    // An argument that is empty or holds a blank or a double quote comes in
    // double quotes, its own double quotes doubled.
    EXPECT_EQ(text["cmdline"], "one \"two words\" 3 \"\" \"say \"\"hi\"\"\"");
    EXPECT_EQ(text["instance"], "1");
    EXPECT_EQ(text["prev"], "0");
    EXPECT_EQ(text["show"], "1") << "SW_SHOWNORMAL";
    EXPECT_EQ(run.stop(), 0);

    struct Case {
        const char* result;
        int status;
    };
    for (Case c : {Case{"2", 2}, Case{"-1", 255}, Case{"0", 0}}) {
        Helper early(session, std::string("early") + c.result, {std::string("HELPER_RESULT=") + c.result});
        EXPECT_EQ(early.result(), c.status) << "WinMain returned " << c.result;
    }
}

TEST(Host, WithoutADisplayItSaysSoPlainlyAndEndsWithStatus1)
{
    std::string session = TempDir();
    Helper run(session, "nodisplay", {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.result(), 1);
    EXPECT_EQ(run.errors(), "plotvue: no display (set DISPLAY or WAYLAND_DISPLAY); to convert diagrams without "
                            "one, use plotvue-export\n");
    EXPECT_TRUE(run.text().empty()) << "WinMain never ran";
}

TEST(Host, RunsOnARealXDisplay)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
            FAIL() << "no X display under CI: scripts/test.sh starts Xvfb";
        GTEST_SKIP() << "no X display (scripts/test.sh starts Xvfb)";
    }
    std::string session = TempDir();
    Helper run(session, "xcb", {"QT_QPA_PLATFORM=xcb"});
    ASSERT_TRUE(run.ready()) << run.errors();
    EXPECT_EQ(run.stop(), 0);
    EXPECT_EQ(run.lines()["unregister"], 1);
}

} // namespace
