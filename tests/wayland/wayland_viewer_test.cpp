// The viewer on Wayland: the real Qt Wayland platform plugin under the
// weston that scripts/services.d/weston.sh starts. Keys are typed into the
// compositor (xdotool on the X display that weston reads its keyboard
// from), so they reach the viewer as a user's would, through the
// compositor's keyboard focus; another Wayland client, wl-paste, reads what
// the copies put on the Wayland clipboard. Without that compositor, xdotool
// or wl-paste the test skips, except under CI=true, where it fails.
#include "support/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool InCi()
{
    return Env("CI") == "true";
}

// The program's full path along PATH, or "".
std::string Which(const std::string& name)
{
    std::istringstream path(Env("PATH"));
    for (std::string dir; std::getline(path, dir, ':');) {
        fs::path candidate = fs::path(dir) / name;
        if (!dir.empty() && access(candidate.c_str(), X_OK) == 0)
            return candidate.string();
    }
    return {};
}

std::string Problem()
{
    if (Env("PLOTVUE_TEST_WAYLAND_DISPLAY").empty() || Env("PLOTVUE_TEST_WAYLAND_RUNTIME_DIR").empty() ||
        Env("PLOTVUE_TEST_WAYLAND_INPUT").empty())
        return "no Wayland compositor (scripts/services.d/weston.sh starts weston)";
    for (const char* tool : {"xdotool", "wl-paste"}) {
        if (Which(tool).empty())
            return std::string(tool) + " is not installed";
    }
    return {};
}

using State = std::map<std::string, std::string>;

// One "state|key=value|..." line of the driver.
State Parse(const std::string& line)
{
    State state;
    std::istringstream fields(line);
    for (std::string field; std::getline(fields, field, '|');) {
        auto eq = field.find('=');
        if (eq != std::string::npos)
            state[field.substr(0, eq)] = field.substr(eq + 1);
    }
    return state;
}

std::string Show(const State& state)
{
    std::string text;
    for (const auto& [key, value] : state)
        text += key + "=" + value + " ";
    return text;
}

uint32_t BigEndian32(const std::string& b, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

class WaylandViewer : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why = Problem();
        if (!why.empty()) {
            if (InCi())
                FAIL() << why;
            GTEST_SKIP() << why;
        }
        dir_ = testsupport::TempDir("wayland");
        ASSERT_FALSE(dir_.empty());
        fs::copy_file(fs::path(PLOTVUE_SOURCE_DIR) / "examples/flowchart.gfl", fs::path(dir_) / "route.gfl");
        wayland_ = {"WAYLAND_DISPLAY=" + Env("PLOTVUE_TEST_WAYLAND_DISPLAY"),
                    "XDG_RUNTIME_DIR=" + Env("PLOTVUE_TEST_WAYLAND_RUNTIME_DIR")};
        std::vector<std::string> env = wayland_;
        env.insert(env.end(), {"QT_QPA_PLATFORM=wayland", "DISPLAY=", "DRIVER_OUT=" + dir_ + "/state",
                               "PLOTVUE_SESSION_DIR=" + dir_ + "/session", "PLOTVUE_WININI=" + dir_ + "/win.ini"});
#if defined(__SANITIZE_ADDRESS__)
        // Mesa's driver, which Qt loads for its EGL buffers and unloads at
        // the end, leaves a block that the leak check cannot tell by its
        // library's name: no EGL here (Qt says it found no integration
        // "none"); the viewer draws into shared memory either way.
        env.push_back("QT_WAYLAND_CLIENT_BUFFER_INTEGRATION=none");
#endif
        // Started in the folder of the diagram, which the Open dialog lists.
        pid_ = testsupport::Spawn({"/bin/sh", "-c", "cd \"$0\" && exec \"$1\"", dir_, WAYLAND_DRIVER}, env, "",
                                  dir_ + "/viewer.err");
        ASSERT_GT(pid_, 0);
    }
    void TearDown() override
    {
        if (testsupport::Running(pid_))
            testsupport::Kill(pid_);
        if (!dir_.empty() && !HasFailure())
            fs::remove_all(dir_);
    }

    State last() const
    {
        std::vector<std::string> lines = testsupport::Lines(dir_ + "/state");
        return lines.empty() ? State() : Parse(lines.back());
    }

    // Waits until the viewer shows what the predicate asks for; the state
    // seen last when it does not within the time.
    bool await(const std::function<bool(const State&)>& wanted, const char* what,
               std::chrono::milliseconds within = 10s)
    {
        auto until = std::chrono::steady_clock::now() + within;
        for (;;) {
            State state = last();
            if (wanted(state))
                return true;
            if (std::chrono::steady_clock::now() > until || !testsupport::Running(pid_)) {
                ADD_FAILURE() << "waited for " << what << "; the viewer shows " << Show(state) << "\n"
                              << testsupport::ReadFile(dir_ + "/viewer.err");
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
    }
    // Whether the viewer shows what the predicate asks for within the time;
    // says nothing when it does not.
    bool shows(const std::function<bool(const State&)>& wanted, std::chrono::milliseconds within)
    {
        for (auto until = std::chrono::steady_clock::now() + within; std::chrono::steady_clock::now() < until;) {
            if (wanted(last()))
                return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    static std::function<bool(const State&)> Is(const std::string& key, const std::string& value)
    {
        return [=](const State& s) { return s.count(key) && s.at(key) == value; };
    }

    bool await(const std::string& key, const std::string& value, std::chrono::milliseconds within = 10s)
    {
        std::string what = key + "=" + value;
        return await([&](const State& s) { return s.count(key) && s.at(key) == value; }, what.c_str(), within);
    }

    bool awaitMainFocus(std::chrono::milliseconds within = 10s)
    {
        return await([](const State& s) { return s.count("focus") && s.at("focus") == s.at("main"); },
                     "the keyboard on the main window", within);
    }

    // Types through the compositor's keyboard.
    void keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> argv = {Which("xdotool"), "key", "--delay", "30"};
        argv.insert(argv.end(), names.begin(), names.end());
        EXPECT_EQ(testsupport::Run(argv, {"DISPLAY=" + Env("PLOTVUE_TEST_WAYLAND_INPUT")}), 0);
    }
    void type(const std::string& text)
    {
        EXPECT_EQ(testsupport::Run({Which("xdotool"), "type", "--delay", "30", text},
                                   {"DISPLAY=" + Env("PLOTVUE_TEST_WAYLAND_INPUT")}),
                  0);
    }

    // Picks an item of a menu of the menu bar from the keyboard, the
    // Windows way: Alt, arrows to the menu and the item, Enter; then waits
    // for the menu to close (unless the command ends the viewer).
    bool choose(int menuRight, const std::vector<std::string>& itemsDown, bool viewerStays = true)
    {
        if (!awaitMainFocus())
            return false;
        // A key the compositor takes while it is still handing the keyboard
        // back (after wl-paste's window, on a busy machine) can be lost: the
        // Alt is pressed once more if the menu bar shows nothing after it.
        keys({"alt"});
        if (!shows(Is("menu", "File"), 4s) && last()["menu"] == "-")
            keys({"alt"});
        if (!await("menu", "File"))
            return false;
        static const char* const kMenus[] = {"File", "Edit", "Options"};
        for (int i = 1; i <= menuRight; ++i) {
            keys({"Right"});
            if (!await("menu", kMenus[i]))
                return false;
        }
        for (const std::string& item : itemsDown) {
            keys({"Down"});
            if (!await("item", item))
                return false;
        }
        keys({"Return"});
        return !viewerStays || await("item", "-");
    }

    // wl-paste's output, or nothing when it failed.
    std::optional<std::string> paste(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> argv = {Which("wl-paste")};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        std::string out = dir_ + "/pasted";
        int status = testsupport::WaitFor(testsupport::Spawn(argv, wayland_, out, dir_ + "/wl-paste.err"), 10);
        if (status != 0)
            return std::nullopt;
        return testsupport::ReadFile(out);
    }

    // The MIME types on offer once they include the one named (the
    // selection reaches the compositor a moment after the command).
    std::string typesWith(const std::string& mime)
    {
        std::string types;
        for (auto until = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < until;) {
            types = paste({"--list-types"}).value_or("");
            if (types.find(mime + "\n") != std::string::npos)
                break;
            std::this_thread::sleep_for(100ms);
        }
        return types;
    }

    std::string dir_;
    std::vector<std::string> wayland_;
    pid_t pid_ = -1;
};

// One test for the whole run: the compositor has one keyboard focus and one
// clipboard.
TEST_F(WaylandViewer, MenusFromTheKeyboardOpenADiagramAndCopiesReachTheWaylandClipboard)
{
    ASSERT_TRUE(await("platform", "wayland", 30s)) << "the Wayland platform plugin runs the viewer";
    ASSERT_TRUE(awaitMainFocus(20s)) << "the main window has the compositor's keyboard";

    // File > Open, the name typed into the dialog, Enter.
    ASSERT_TRUE(choose(0, {"Open"}));
    ASSERT_TRUE(
        await([](const State& s) { return s.count("focus") && s.at("focus") != s.at("main") && s.at("focus") != "-"; },
              "the Open dialog"));
    type("route");
    keys({"Return"});
    if (!shows(Is("nodes", "12"), 5s) && last()["focus"] != last()["main"]) {
        // The dialog is still open: a key was lost; the name is typed anew.
        keys({"ctrl+a"});
        type("route");
        keys({"Return"});
    }
    ASSERT_TRUE(await("nodes", "12")) << "route.gfl is loaded";
    State loaded = last();
    std::string client = loaded["client"];
    std::size_t x = client.find('x');
    ASSERT_NE(x, std::string::npos);
    uint32_t width = static_cast<uint32_t>(std::stoul(client.substr(0, x)));
    uint32_t height = static_cast<uint32_t>(std::stoul(client.substr(x + 1)));
    ASSERT_GT(width, 0u);

    // Edit > Copy_Bitmap: the picture as PNG (and BMP), the client's size.
    ASSERT_TRUE(choose(1, {"Copy_Metafile", "Copy_Bitmap"}));
    std::string types = typesWith("image/png");
    EXPECT_NE(types.find("image/png\n"), std::string::npos) << types;
    EXPECT_NE(types.find("image/bmp\n"), std::string::npos) << types;
    std::string png = paste({"-t", "image/png"}).value_or("");
    ASSERT_GE(png.size(), 24u) << testsupport::ReadFile(dir_ + "/wl-paste.err");
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian32(png, 16), width);
    EXPECT_EQ(BigEndian32(png, 20), height);

    // Edit > Copy_Metafile replaces it: the metafile and its drawings.
    ASSERT_TRUE(choose(1, {"Copy_Metafile"}));
    types = typesWith("image/x-wmf");
    for (const char* mime : {"image/x-wmf", "image/svg+xml", "image/png"})
        EXPECT_NE(types.find(std::string(mime) + "\n"), std::string::npos) << mime << " not in " << types;
    EXPECT_EQ(types.find("image/bmp"), std::string::npos) << "the bitmap's forms are gone: " << types;
    std::string svg = paste({"-t", "image/svg+xml"}).value_or("");
    EXPECT_NE(svg.find("<svg"), std::string::npos) << svg.substr(0, 200);
    EXPECT_NE(svg.find("Fill kettle"), std::string::npos) << "a node's text is in the picture";
    std::string wmf = paste({"-t", "image/x-wmf"}).value_or("");
    ASSERT_GE(wmf.size(), 22u);
    EXPECT_EQ(wmf.substr(0, 4), std::string("\xd7\xcd\xc6\x9a", 4)) << "a placeable metafile";

    // File > Exit ends the viewer.
    ASSERT_TRUE(choose(0, {"Open", "Print", "Exit"}, false));
    EXPECT_EQ(testsupport::WaitFor(pid_, 10), 0) << "(under the sanitizers, a leak fails the exit)\n"
                                                 << testsupport::ReadFile(dir_ + "/viewer.err");
    pid_ = -1;
}

} // namespace
