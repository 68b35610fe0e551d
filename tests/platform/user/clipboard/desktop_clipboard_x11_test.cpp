// The copies on a real X display (Xvfb): another process, xclip, reads what
// Copy_Bitmap and Copy_Metafile offered while this one keeps serving the
// selection, and libwmf's wmf2svg reads the metafile. Without a display,
// xclip or wmf2svg the tests skip, except under CI=true, where they fail.
#include <windows.h>

#include "shell/plotvue.h"
#include "support/process.h"
#include "support/window_manager_display.h"
#include "support/viewer_fixture.h"

#include <QElapsedTimer>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::InCi;

bool HaveProgram(const char* name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

// Why the display cannot be used, or empty when it can. Checked before Qt
// starts: the xcb platform ends the process when it finds no display.
std::string DisplayProblem()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        return "DISPLAY is not set (scripts/services.d/xvfb.sh starts Xvfb)";
    if (!HaveProgram("xclip"))
        return "xclip is not installed";
    if (HaveProgram("xdpyinfo") && testsupport::Shell("xdpyinfo >/dev/null 2>&1") != 0)
        return std::string("the display ") + display + " does not answer";
    return {};
}

#define REQUIRE(problem) \
    do { \
        std::string why = (problem); \
        if (!why.empty()) { \
            if (InCi()) \
                FAIL() << why; \
            GTEST_SKIP() << why; \
        } \
    } while (0)

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
};

// Runs a program to its end (at most 10 s) while this process goes on
// handling its events, so that it can answer the program's requests for the
// selection.
ProgramRun RunServing(const QString& program, const QStringList& arguments)
{
    static const std::string folder = testsupport::TempDir("serving");
    std::vector<std::string> argv{program.toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    testsupport::SpawnOptions options;
    options.searchPath = true;
    options.stdoutPath = folder + "/output";
    options.stderrPath = "/dev/null";
    ProgramRun run;
    pid_t pid = testsupport::SpawnWith(argv, options);
    if (pid < 0)
        return run;
    QElapsedTimer timer;
    timer.start();
    int exitCode = -1;
    while (!testsupport::Ended(pid, &exitCode)) {
        viewer::Drain();
        if (timer.elapsed() > 10000) {
            testsupport::Kill(pid);
            std::remove(options.stdoutPath.c_str());
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    run.finished = exitCode != -1; // not ended by a signal
    run.exitCode = exitCode;
    run.out = QByteArray::fromStdString(testsupport::ReadFile(options.stdoutPath));
    std::remove(options.stdoutPath.c_str());
    return run;
}

QStringList Targets()
{
    ProgramRun run = RunServing("xclip", {"-selection", "clipboard", "-t", "TARGETS", "-o"});
    EXPECT_TRUE(run.finished && run.exitCode == 0) << "xclip could not read the targets";
    QStringList targets;
    for (const QByteArray& line : run.out.split('\n'))
        if (!line.trimmed().isEmpty())
            targets << QString::fromLatin1(line.trimmed());
    return targets;
}

QByteArray Read(const char* target)
{
    ProgramRun run = RunServing("xclip", {"-selection", "clipboard", "-t", target, "-o"});
    EXPECT_TRUE(run.finished && run.exitCode == 0) << "xclip could not read " << target;
    return run.out;
}

uint32_t BigEndian32(const QByteArray& b, int offset)
{
    auto byte = [&](int i) { return static_cast<uint32_t>(static_cast<uint8_t>(b[offset + i])); };
    return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
}

// The client area once the window manager has answered: a size asked of a
// window under a manager arrives when the manager grants it, and until then
// the window has its first one. Taken when it has stayed the same for a
// tenth of a second (at most two seconds).
RECT SettledClientRect(HWND hwnd)
{
    RECT last = viewer::ClientRect(hwnd);
    QElapsedTimer timer;
    timer.start();
    for (int same = 0; same < 5 && timer.elapsed() < 2000;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        viewer::Drain();
        RECT now = viewer::ClientRect(hwnd);
        same = now.right == last.right && now.bottom == last.bottom ? same + 1 : 0;
        last = now;
    }
    return last;
}

class DesktopClipboardX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE(DisplayProblem());
        viewer::App();
        hwnd_ = viewer::CreateViewer(500, 360);
        ASSERT_NE(hwnd_, 0);
        client_ = SettledClientRect(hwnd_);
        viewer::LoadNodes({{"Alpha\\Beta", 1, 120, 80}, {"Gamma", 5, 320, 220}}, {{1, 2}});
        viewer::Repaint(hwnd_);
    }
    void TearDown() override
    {
        if (hwnd_)
            DestroyWindow(hwnd_);
        viewer::Drain();
    }

    HWND hwnd_ = 0;
    RECT client_{};
};

// One test for both copies: the display has one clipboard, and tests run
// side by side would take it from each other.
TEST_F(DesktopClipboardX11, AnotherProcessPastesEachCopy)
{
    REQUIRE(HaveProgram("wmf2svg") ? std::string() : std::string("wmf2svg (libwmf-bin) is not installed"));
    viewer::Command(hwnd_, IDM_COPYBITMAP);
    QStringList targets = Targets();
    EXPECT_TRUE(targets.contains("image/png")) << targets.join(' ').toStdString();
    EXPECT_TRUE(targets.contains("image/bmp")) << targets.join(' ').toStdString();

    QByteArray png = Read("image/png");
    ASSERT_GE(png.size(), 24);
    EXPECT_EQ(png.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.mid(12, 4), QByteArray("IHDR"));
    EXPECT_EQ(BigEndian32(png, 16), static_cast<uint32_t>(client_.right));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<uint32_t>(client_.bottom));

    QByteArray bmp = Read("image/bmp");
    ASSERT_GE(bmp.size(), 2);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));

    // The metafile replaces the bitmap on the desktop too.
    client_ = SettledClientRect(hwnd_);
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    targets = Targets();
    for (const char* mime : {"image/x-wmf", "image/svg+xml", "image/png"})
        EXPECT_TRUE(targets.contains(mime)) << mime << " not in " << targets.join(' ').toStdString();
    EXPECT_FALSE(targets.contains("image/bmp")) << "the bitmap's forms are gone";

    fs::path dir = fs::path(::testing::TempDir()) / ("x11-clipboard-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path wmf = dir / "pasted.wmf";
    {
        QByteArray bytes = Read("image/x-wmf");
        ASSERT_GT(bytes.size(), 22);
        std::ofstream(wmf, std::ios::binary).write(bytes.constData(), bytes.size());
    }
    fs::path converted = dir / "pasted.svg";
    ProgramRun wmf2svg =
        RunServing("wmf2svg", {"-o", QString::fromStdString(converted.string()), QString::fromStdString(wmf.string())});
    EXPECT_TRUE(wmf2svg.finished && wmf2svg.exitCode == 0) << "wmf2svg refused the pasted metafile";
    std::stringstream svgText;
    svgText << std::ifstream(converted).rdbuf();
    EXPECT_NE(svgText.str().find("<svg"), std::string::npos);
    EXPECT_NE(svgText.str().find("Gamma"), std::string::npos) << "the node's text is in the picture";

    QByteArray svg = Read("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).constData();
    png = Read("image/png");
    ASSERT_GE(png.size(), 24);
    EXPECT_EQ(BigEndian32(png, 16), static_cast<uint32_t>(client_.right));
    EXPECT_EQ(BigEndian32(png, 20), static_cast<uint32_t>(client_.bottom));
    fs::remove_all(dir);
}

} // namespace
