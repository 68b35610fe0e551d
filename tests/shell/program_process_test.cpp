// The program as whole processes: the start-up error boxes of plotvue
// itself, and two instances of the program in one session (the test build
// with its remote control, program_driver.cpp).
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

namespace {

// One process of the test build in a session: commands go to <name>.in,
// reports come from <name>.out, standard error goes to <name>.err.
class Instance {
public:
    Instance(const std::string& session, const std::string& name, std::vector<std::string> extraEnv = {},
             std::vector<std::string> args = {})
        : in_(session + "/" + name + ".in"), out_(session + "/" + name + ".out"), err_(session + "/" + name + ".err")
    {
        std::ofstream(in_).flush();
        std::vector<std::string> env = {"PLOTVUE_SESSION_DIR=" + session, "DRIVER_IN=" + in_, "DRIVER_OUT=" + out_,
                                        "QT_QPA_PLATFORM=offscreen", "PLOTVUE_FAIL="};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        args.insert(args.begin(), PLOTVUE_DRIVEN);
        pid_ = Spawn(args, env, "", err_);
    }
    ~Instance()
    {
        if (!ended_)
            WaitFor(pid_, 0);
    }

    // The first "ready" report's fields once the window has been painted;
    // empty when the process ended (or took too long) before.
    std::map<std::string, std::string> ready() { return waitFor("ready", 1); }
    // The window's state, once the commands before have been carried out.
    std::map<std::string, std::string> state()
    {
        command("report");
        return waitFor("state", ++states_);
    }
    void command(const std::string& line) { std::ofstream(in_, std::ios::app) << line << "\n"; }
    int result()
    {
        if (!ended_) {
            exit_ = WaitFor(pid_);
            ended_ = true;
        }
        return exit_;
    }
    bool running() { return !ended_ && Running(pid_); }
    std::string errors() const { return ReadFile(err_); }

private:
    std::map<std::string, std::string> waitFor(const std::string& kind, int nth)
    {
        for (int i = 0; i < 1500; ++i) {
            int seen = 0;
            for (const std::string& line : Lines(out_)) {
                if (line.compare(0, kind.size() + 1, kind + " ") == 0 && ++seen == nth)
                    return Fields(line);
            }
            if (!running())
                return {};
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return {};
    }
    static std::map<std::string, std::string> Fields(const std::string& line)
    {
        std::map<std::string, std::string> out;
        std::istringstream words(line);
        for (std::string w; words >> w;) {
            std::size_t eq = w.find('=');
            if (eq != std::string::npos)
                out[w.substr(0, eq)] = w.substr(eq + 1);
        }
        return out;
    }

    std::string in_, out_, err_;
    pid_t pid_ = -1;
    bool ended_ = false;
    int exit_ = -1;
    int states_ = 0;
};

} // namespace

// plotvue itself, with the platform's refusals forced: the box (logged
// instead of shown) and the exit status. The file names change nothing.
TEST(ProgramProcess, StartupErrorBoxesAndTheirExitStatus)
{
    struct Case {
        const char* fail;
        const char* box;
        int status;
    } cases[] = {
        {"RegisterClass", "Error\tError registering window class\t0x0030\t0", 255},
        {"CreateWindow", "Error\tWindow creation failed!\t0x0030\t0", 2},
        {"RegisterClass,CreateWindow", "Error\tError registering window class\t0x0030\t0", 255},
    };
    for (const Case& c : cases) {
        for (std::vector<std::string> args : {std::vector<std::string>{}, {"network.gfl", "second.gfl"}}) {
            SCOPED_TRACE(std::string(c.fail) + (args.empty() ? "" : " with arguments"));
            std::string session = TempDir();
            std::string log = session + "/boxes";
            args.insert(args.begin(), PLOTVUE_BIN);
            EXPECT_EQ(testsupport::Run(args, {"PLOTVUE_SESSION_DIR=" + session, "QT_QPA_PLATFORM=offscreen",
                                              std::string("PLOTVUE_FAIL=") + c.fail, "PLOTVUE_MESSAGEBOX_LOG=" + log}),
                      c.status);
            EXPECT_EQ(Lines(log), std::vector<std::string>{c.box});
        }
    }
}

// plotvue --help answers before anything else starts, without a display.
TEST(ProgramProcess, HelpPrintsTheUsageAndEndsWithZero)
{
    for (const char* help : {"--help", "-h"}) {
        SCOPED_TRACE(help);
        std::string session = TempDir();
        std::string out = session + "/help.out";
        pid_t pid =
            Spawn({PLOTVUE_BIN, "ignored.gfl", help}, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, out);
        EXPECT_EQ(WaitFor(pid), 0);
        std::string usage = ReadFile(out);
        EXPECT_EQ(usage.rfind("Usage: plotvue [OPTION]... [--] [FILE]\n", 0), 0u) << usage;
        EXPECT_NE(usage.find("--version"), std::string::npos) << usage;
    }
}

// An unknown option, wherever it stands before "--", is a usage error:
// the usage on standard error and EX_USAGE (64, since 2 says the window
// could not be created), before anything starts and without a display.
TEST(ProgramProcess, AnUnknownOptionIsAUsageErrorWithStatus64)
{
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-x.gfl"},
        {"plan.gfl", "--arrows"},
        {"-style", "fusion", "-q"},
    };
    for (std::vector<std::string> args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        std::string bad = args.back();
        std::string session = TempDir();
        std::string out = session + "/out", err = session + "/err";
        args.insert(args.begin(), PLOTVUE_BIN);
        pid_t pid = Spawn(args, {"DISPLAY=", "WAYLAND_DISPLAY=", "QT_QPA_PLATFORM="}, out, err);
        EXPECT_EQ(WaitFor(pid), 64);
        EXPECT_EQ(ReadFile(err), "plotvue: unknown option '" + bad +
                                     "'\nUsage: plotvue [OPTION]... [--] [FILE]\nTry 'plotvue --help'.\n");
        EXPECT_EQ(ReadFile(out), "");
    }
}

// Qt's own options go to Qt with their values, and "--" ends the options,
// so that a file whose name starts with '-' opens. Names count from the
// current directory, which the program inherits.
TEST(ProgramProcess, QtsOptionsPassAndDoubleDashEndsTheOptions)
{
    std::string session = TempDir();
    const char* diagram = "2\nStart\n0\n40\n30\nEnd\n4\n160\n30\n1\n1\n2\n";
    std::ofstream(session + "/-x.gfl") << diagram;
    std::ofstream(session + "/route.gfl") << diagram;
    std::string boxes = session + "/boxes";
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {{"--", "-x.gfl"}, {}},
        {{"--", "-x"}, {}}, // the extension added as ever
        {{"-style", "fusion", "-reverse", "route"}, {}},
        {{"--qwindowtitle", "-x.gfl", "--", "-x.gfl"}, {}},
        {{"-platform", "offscreen", "route"}, {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="}},
    };
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(session.c_str()), 0);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        std::vector<std::string> env = {"PLOTVUE_MESSAGEBOX_LOG=" + boxes};
        env.insert(env.end(), c.env.begin(), c.env.end());
        Instance viewer(session, "viewer" + std::to_string(++n), env, c.args);
        auto ready = viewer.ready();
        ASSERT_FALSE(ready.empty()) << viewer.errors();
        EXPECT_EQ(ready["nodes"], "2");
        viewer.command("exit");
        EXPECT_EQ(viewer.result(), 0);
        EXPECT_EQ(ReadFile(boxes), "") << "nothing to say";
    }
    EXPECT_EQ(chdir(previous), 0);
}

// The file named on the command line reaches the program whole, blanks
// included, and is opened from its folder before the first paint.
TEST(ProgramProcess, TheFileGivenOnTheCommandLineIsOpened)
{
    std::string session = TempDir();
    std::string folder = session + "/two words";
    mkdir(folder.c_str(), 0700);
    std::ofstream(folder + "/route.gfl") << "2\nStart\n0\n40\n30\nEnd\n4\n160\n30\n1\n1\n2\n";
    std::string boxes = session + "/boxes";
    Instance viewer(session, "viewer", {"PLOTVUE_MESSAGEBOX_LOG=" + boxes}, {folder + "/route", "second.gfl"});
    auto ready = viewer.ready();
    ASSERT_FALSE(ready.empty()) << viewer.errors();
    EXPECT_EQ(ready["nodes"], "2");
    viewer.command("exit");
    EXPECT_EQ(viewer.result(), 0);
    EXPECT_EQ(ReadFile(boxes), "") << "nothing to say";
}

// The second instance skips registration: with RegisterClass refused it
// still starts, on the first instance's class. The class outlives the first
// instance while the second's window lives; with no instance left, the
// next start is a first instance again.
TEST(ProgramProcess, TwoInstancesShareTheClassAndEachEndsOnItsOwn)
{
    std::string session = TempDir();
    std::string boxes = "PLOTVUE_MESSAGEBOX_LOG=" + session + "/boxes";

    Instance first(session, "first", {boxes});
    auto firstReady = first.ready();
    ASSERT_FALSE(firstReady.empty()) << first.errors();

    Instance second(session, "second", {boxes, "PLOTVUE_FAIL=RegisterClass"});
    auto secondReady = second.ready();
    ASSERT_FALSE(secondReady.empty()) << "a second instance must not register: " << second.errors();
    EXPECT_EQ(secondReady["title"], "Plotvue");
    EXPECT_EQ(secondReady["nodes"], "0");
    EXPECT_EQ(secondReady["arrows"], "0");

    // Each has its own globals.
    second.command("toggle");
    EXPECT_EQ(second.state()["arrows"], "1");
    EXPECT_EQ(first.state()["arrows"], "0");

    // The first ends while the second runs; the second keeps working.
    first.command("exit");
    EXPECT_EQ(first.result(), 0);
    EXPECT_TRUE(second.running());
    second.command("toggle");
    EXPECT_EQ(second.state()["arrows"], "0");

    // The class is still registered: another later instance finds it.
    Instance third(session, "third", {boxes, "PLOTVUE_FAIL=RegisterClass"});
    ASSERT_FALSE(third.ready().empty()) << third.errors();
    third.command("close");
    EXPECT_EQ(third.result(), 0);

    second.command("wmclose");
    EXPECT_EQ(second.result(), 0);
    EXPECT_EQ(ReadFile(session + "/boxes"), "") << "no instance showed an error box";

    // None runs now: this one is the first and must register.
    Instance alone(session, "alone", {boxes, "PLOTVUE_FAIL=RegisterClass"});
    EXPECT_EQ(alone.result(), 255);
    EXPECT_EQ(Lines(session + "/boxes"), std::vector<std::string>{"Error\tError registering window class\t0x0030\t0"});
}

// The start-up code reads the text code page from WIN.INI before WinMain.
TEST(ProgramProcess, StartsWithTheCodePageOfWinIni)
{
    struct Case {
        const char* ini;
        const char* codePage;
    } cases[] = {
        {"", "850"},
        {"[Plotvue]\nCodePage=1252\n", "1252"},
        {"[Plotvue]\nCodePage=437\n", "850"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini);
        std::string session = TempDir();
        std::string ini = session + "/win.ini";
        std::ofstream(ini) << c.ini;
        Instance program(session, "program", {"PLOTVUE_WININI=" + ini});
        auto ready = program.ready();
        ASSERT_FALSE(ready.empty()) << program.errors();
        EXPECT_EQ(ready["codepage"], c.codePage);
        program.command("exit");
        EXPECT_EQ(program.result(), 0);
    }
}

// With no usable font at all (a fontconfig configuration of an empty
// folder), the viewer still opens and paints the diagram, and says once,
// in a box, which font its text lacks: not again on later paintings.
TEST(ProgramProcess, WithoutAnyFontTheViewerSaysSoOnce)
{
    std::string session = TempDir();
    std::string fonts = session + "/no-fonts";
    mkdir(fonts.c_str(), 0700);
    std::ofstream(session + "/fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << fonts << "</dir>\n<cachedir>" << session
        << "/fc-cache</cachedir>\n</fontconfig>\n";
    std::ofstream(session + "/route.gfl") << "2\nStart\n0\n40\n30\nEnd\n4\n160\n30\n1\n1\n2\n";
    std::string boxes = session + "/boxes";
    Instance viewer(session, "viewer",
                    {"PLOTVUE_MESSAGEBOX_LOG=" + boxes, "FONTCONFIG_FILE=" + session + "/fonts.conf",
                     "XDG_CACHE_HOME=" + session + "/cache"},
                    {session + "/route.gfl"});
    auto ready = viewer.ready();
    ASSERT_FALSE(ready.empty()) << viewer.errors();
    EXPECT_EQ(ready["nodes"], "2");
    viewer.command("toggle"); // paints again
    EXPECT_EQ(viewer.state()["arrows"], "1");
    viewer.command("toggle");
    EXPECT_EQ(viewer.state()["arrows"], "0");
    viewer.command("exit");
    EXPECT_EQ(viewer.result(), 0);
    std::vector<std::string> shown = Lines(boxes);
    ASSERT_EQ(shown.size(), 1u) << ReadFile(boxes);
    EXPECT_EQ(shown[0].rfind("Plotvue\t", 0), 0u) << shown[0];
    EXPECT_NE(shown[0].find("\"DejaVu Sans Bold\""), std::string::npos) << shown[0];
}
