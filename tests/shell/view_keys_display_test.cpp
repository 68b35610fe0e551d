// The keys, the mouse wheel and the View menu of the viewer's window on a
// real X display under its window manager (the Xvfb and openbox that the
// test command starts), typed and clicked through XTEST with xdotool, as a
// user's keyboard and mouse reach the program; what the window then shows
// is compared with plotvue-export at the same size, scroll and zoom.
// Without a display, a manager or xdotool the tests skip, except under
// CI=true.
#include "export_picture.h"
#include "support/process.h"
#include "support/window_manager_display.h"
#include "support/program_fixture.h"
#include "render/render.h"

#include "platform/user/widgets/frame_widget.h"
#include "platform/user/windows/window.h"

#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>

#include <functional>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

using testsupport::InCi;
using testsupport::Xdotool;

uint32_t WindowColour()
{
    DWORD c = GetSysColor(COLOR_WINDOW);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

class ViewKeysOnDisplay : public ProgramTest {
protected:
    void SetUp() override
    {
        std::string problem = testsupport::WindowManagerProblem();
        if (!problem.empty()) {
            if (InCi())
                FAIL() << problem;
            GTEST_SKIP() << problem;
        }
        ProgramTest::SetUp();
        ready_ = true;
        lstrcpy(fileName, (std::string(PLOTVUE_SOURCE_DIR) + "/examples/flowchart.gfl").c_str());
        LoadDiagram();
        InvalidateRect(hwndMain, NULL, TRUE);
        Xdotool({"windowactivate", "--sync", Id()});
        ASSERT_TRUE(Until([] { return W()->frame()->isActiveWindow(); })) << "the window active";
    }
    void TearDown() override
    {
        if (ready_)
            ProgramTest::TearDown();
    }

    static user::Window* W() { return user::LookUp(hwndMain); }
    static QString Id() { return QString::number(static_cast<qulonglong>(W()->frame()->winId())); }

    // Works off the queue until the condition holds, at most 5 s.
    static bool Until(const std::function<bool()>& condition)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 5000) {
            Drain();
            if (condition())
                return true;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        }
        return condition();
    }
    static std::pair<int, int> Range(int bar)
    {
        int16_t low = 0, high = 0;
        GetScrollRange(hwndMain, bar, &low, &high);
        return {low, high};
    }
    // Clicks the middle of a widget's rectangle (its own coordinates).
    static void Click(QWidget* widget, const QRect& rect)
    {
        QPoint at = widget->mapToGlobal(rect.center());
        Xdotool({"mousemove", "--sync", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    }
    // Chooses View > item with the mouse.
    static void ChooseView(const char* item)
    {
        QMenuBar* bar = W()->frame()->menuBar();
        ASSERT_NE(bar, nullptr);
        QAction* view = nullptr;
        for (QAction* top : bar->actions())
            if (top->text() == "View")
                view = top;
        ASSERT_NE(view, nullptr);
        Click(bar, bar->actionGeometry(view));
        QMenu* menu = view->menu();
        ASSERT_TRUE(Until([menu] { return menu->isVisible(); })) << "the View menu open";
        for (QAction* a : menu->actions())
            if (a->text() == item)
                Click(menu, menu->actionGeometry(a));
        ASSERT_TRUE(Until([menu] { return !menu->isVisible(); })) << "the View menu closed";
    }
    // How many client pixels differ from the converter's picture at the
    // window's size, scroll and zoom (the text cells' backgrounds aside).
    static long DifferenceFromExport(std::string* first)
    {
        Drain();
        RECT c;
        GetClientRect(hwndMain, &c);
        shelltest::Picture expected =
            shelltest::ExportPicture("bmp", std::string(PLOTVUE_SOURCE_DIR) + "/examples/flowchart.gfl", c.right,
                                     c.bottom, scrollX, scrollY, false, {"--zoom", std::to_string(zoomPercent)});
        const gdi::RasterSurface& s = *W()->surface;
        if (expected.width != c.right || s.width() != c.right || s.height() != c.bottom) {
            *first = "sizes differ";
            return -1;
        }
        // The text cells, mapped to the screen and widened for rounding.
        QRegion cells;
        const int z = zoomPercent;
        auto screen = [z](int v) { return (v * z + (v >= 0 ? 50 : -50)) / 100; };
        for (int i = 0; i < nodeCount; ++i) {
            int y = nodeY[i] - nodeTextHeight[i] / 2;
            for (int j = 0; j < nodeLineCount[i] && j < MAX_NODE_LINES; ++j) {
                int left = nodeX[i] - lineWidth[i][j] / 2;
                cells += QRect(screen(left) - scrollX - 1, screen(y) - scrollY - 1, screen(lineWidth[i][j]) + 2,
                               screen(lineHeight) + 2);
                y += lineHeight;
            }
        }
        return shelltest::DifferingPixels(
            expected, [&s](int x, int y) { return s.pixel(x, y); }, WindowColour(), cells, first);
    }

    bool ready_ = false;
};

TEST_F(ViewKeysOnDisplay, TheArrowPageHomeAndEndKeysScroll)
{
    RECT c;
    GetClientRect(hwndMain, &c);
    const int maxY = Range(SB_VERT).second;
    struct Step {
        const char* keys;
        int x, y;
    };
    const Step steps[] = {
        {"Down", 0, 16},
        {"Down", 0, 32},
        {"Right", 16, 32},
        {"Left", 0, 32},
        {"Next", 0, std::min(maxY, 32 + c.bottom - 16)},
        {"Prior", 0, std::max(0, std::min(maxY, 32 + c.bottom - 16) - (c.bottom - 16))},
        {"End", 0, maxY},
        {"Home", 0, 0},
        {"Up", 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.keys);
        Xdotool({"key", s.keys});
        EXPECT_TRUE(Until([&] { return scrollX == s.x && scrollY == s.y; }))
            << "at " << scrollX << "," << scrollY << ", not " << s.x << "," << s.y;
    }
    Xdotool({"key", "Down", "Down", "Right"});
    ASSERT_TRUE(Until([] { return scrollX == 16 && scrollY == 32; }));
    std::string first;
    EXPECT_EQ(DifferenceFromExport(&first), 0) << first;
}

TEST_F(ViewKeysOnDisplay, CtrlKeysAndCtrlWithTheWheelZoom)
{
    struct Step {
        QStringList args;
        int zoom;
    };
    const Step steps[] = {
        {{"key", "ctrl+equal"}, 110},
        {{"key", "ctrl+plus"}, 125},
        {{"key", "ctrl+minus"}, 110},
        {{"key", "ctrl+KP_Add"}, 125},
        {{"key", "ctrl+KP_Subtract"}, 110},
        {{"key", "ctrl+0"}, 100},
        {{"key", "equal"}, 100},
        {{"mousemove", "--window", Id(), "200", "200", "keydown", "ctrl", "click", "4", "keyup", "ctrl"}, 110},
        {{"mousemove", "--window", Id(), "200", "200", "keydown", "ctrl", "click", "5", "click", "5", "keyup", "ctrl"},
         90},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.args.join(' ').toStdString());
        Xdotool(s.args);
        EXPECT_TRUE(Until([&] { return zoomPercent == s.zoom; })) << "at " << zoomPercent << " %";
    }
    std::string first;
    EXPECT_EQ(DifferenceFromExport(&first), 0) << first;
    // At 100 % (the bars' ranges the client size) the wheel alone scrolls,
    // Ctrl being up again: no zoom.
    Xdotool({"key", "ctrl+0"});
    ASSERT_TRUE(Until([] { return zoomPercent == 100; }));
    Xdotool({"mousemove", "--window", Id(), "200", "200", "click", "5"});
    EXPECT_TRUE(Until([] { return scrollY > 0; }));
    EXPECT_EQ(zoomPercent, 100);
}

TEST_F(ViewKeysOnDisplay, TheViewMenuZoomsAndFits)
{
    ChooseView("Zoom_In");
    EXPECT_EQ(zoomPercent, 110);
    ChooseView("Zoom_Out");
    ChooseView("Zoom_Out");
    EXPECT_EQ(zoomPercent, 90);
    ChooseView("Actual_Size");
    EXPECT_EQ(zoomPercent, 100);
    ChooseView("Fit_Window");
    EXPECT_GE(zoomPercent, 10);
    EXPECT_LE(zoomPercent, 400);
    std::string first;
    EXPECT_EQ(DifferenceFromExport(&first), 0) << first;
    // The whole diagram is in the window: nothing is drawn in its margin.
    const gdi::RasterSurface& s = *W()->surface;
    long inMargin = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if ((x < 4 || y < 4 || x >= s.width() - 4 || y >= s.height() - 4) &&
                (s.pixel(x, y) & 0xFFFFFF) != WindowColour())
                ++inMargin;
    EXPECT_EQ(inMargin, 0);
    ChooseView("Actual_Size");
}
