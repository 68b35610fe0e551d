// The viewer's windows on a real X display under a window manager (the
// openbox that scripts/services.d/xwm.sh starts on the test Xvfb): what the
// manager allows each window (_NET_WM_ALLOWED_ACTIONS, read with xprop),
// whom dialogs and message boxes are transient for, the keyboard focus after
// a message box (typed through XTEST with xdotool), the About box centred by
// its outer rectangle as X sees it, and a bounded loop of dialogs that must
// leave neither widgets nor native windows nor memory behind. Without a
// display, a manager or the tools the tests skip, except under CI=true.
#include "support/program_fixture.h"
#include "support/window_manager_display.h"

#include "dialogs/about.h"
#include "support/process.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QWindow>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace dlgtest;

namespace {

using testsupport::InCi;

// Runs a tool to its end (at most 5 s); its standard output.
std::string Tool(const QString& program, const QStringList& arguments)
{
    static const std::string folder = testsupport::TempDir("tool");
    std::vector<std::string> argv{program.toStdString()};
    for (const QString& argument : arguments)
        argv.push_back(argument.toStdString());
    testsupport::SpawnOptions options;
    options.searchPath = true;
    options.stdoutPath = folder + "/output";
    options.stderrPath = "/dev/null";
    int status = testsupport::WaitStatus(testsupport::SpawnWith(argv, options), 5);
    std::string output = testsupport::ReadFile(options.stdoutPath);
    std::remove(options.stdoutPath.c_str());
    if (status == -1 || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        return {}; // it could not start, or did not end in time
    return output;
}

QString Id(QWidget* widget)
{
    return QString::number(widget ? static_cast<qulonglong>(widget->winId()) : 0);
}

std::string Property(QWidget* widget, const char* name)
{
    return Tool("xprop", {"-id", Id(widget), name});
}

bool Framed(QWidget* widget)
{
    return widget && widget->isVisible() && Property(widget, "_NET_FRAME_EXTENTS").find('=') != std::string::npos &&
           Property(widget, "_NET_WM_ALLOWED_ACTIONS").find('=') != std::string::npos;
}

bool Viewable(QWidget* widget)
{
    return Tool("xwininfo", {"-id", Id(widget)}).find("IsViewable") != std::string::npos;
}

// The window WM_TRANSIENT_FOR names, or 0.
QMessageBox* VisibleMessageBox();

// A wait of at most 5 s: the condition, or a failure once the time is up,
// after which a message box left open is closed so that no modal loop is
// left waiting.
std::function<bool()> Within(std::function<bool()> condition, const char* what)
{
    auto since = std::make_shared<QElapsedTimer>();
    return [since, condition, what] {
        if (!since->isValid())
            since->start();
        if (condition())
            return true;
        if (since->elapsed() < 5000)
            return false;
        ADD_FAILURE() << "waited in vain for " << what;
        if (QMessageBox* box = VisibleMessageBox())
            box->reject();
        return true;
    };
}

qulonglong TransientFor(QWidget* widget)
{
    QRegularExpressionMatch m = QRegularExpression("window id # (0x[0-9a-fA-F]+)")
                                    .match(QString::fromStdString(Property(widget, "WM_TRANSIENT_FOR")));
    return m.hasMatch() ? m.captured(1).toULongLong(nullptr, 16) : 0;
}

// The window's outer rectangle as X sees it: where the client window is,
// grown by the frame the manager announces.
QRect OuterRect(const QString& id)
{
    QString info = QString::fromStdString(Tool("xwininfo", {"-id", id}));
    auto field = [&info](const char* name) {
        QRegularExpressionMatch m = QRegularExpression(QString(name) + ":\\s+(-?\\d+)").match(info);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    };
    QRect client(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
    QRegularExpressionMatch m = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
                                    .match(QString::fromStdString(Tool("xprop", {"-id", id, "_NET_FRAME_EXTENTS"})));
    if (!m.hasMatch())
        return client;
    return client.marginsAdded(
        QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(), m.captured(4).toInt()));
}

QRect OuterRect(QWidget* widget)
{
    return OuterRect(Id(widget));
}

QMessageBox* VisibleMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
            return b;
    return nullptr;
}

QWidget* WidgetOf(HWND hwnd)
{
    user::Window* w = user::LookUp(hwnd);
    return w ? w->widget.data() : nullptr;
}

// What a window may and may not do, by the manager's allowed actions.
void ExpectActions(QWidget* widget, const std::vector<const char*>& allowed, const std::vector<const char*>& refused)
{
    std::string actions = Property(widget, "_NET_WM_ALLOWED_ACTIONS");
    for (const char* a : allowed)
        EXPECT_NE(actions.find(std::string("_NET_WM_ACTION_") + a), std::string::npos) << a << " in " << actions;
    for (const char* a : refused)
        EXPECT_EQ(actions.find(std::string("_NET_WM_ACTION_") + a), std::string::npos) << a << " in " << actions;
}

void ExpectOwnedBy(QWidget* widget, QWidget* owner)
{
    EXPECT_EQ(TransientFor(widget), static_cast<qulonglong>(owner->winId()));
    EXPECT_NE(Property(widget, "_NET_WM_STATE").find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos)
        << Property(widget, "_NET_WM_STATE");
}

long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// The X windows of the whole display that carry this title.
int WindowsTitled(const char* title)
{
    std::string tree = Tool("xwininfo", {"-root", "-tree"});
    std::string quoted = std::string("\"") + title + "\"";
    int count = 0;
    for (std::size_t at = tree.find(quoted); at != std::string::npos; at = tree.find(quoted, at + 1))
        ++count;
    return count;
}

} // namespace

class WindowManagerTest : public ProgramTest {
protected:
    void SetUp() override
    {
        std::string problem = testsupport::WindowManagerProblem({"xwininfo", "xdotool"});
        if (!problem.empty()) {
            if (InCi())
                FAIL() << problem;
            GTEST_SKIP() << problem;
        }
        ProgramTest::SetUp();
        ready_ = true;
    }
    void TearDown() override
    {
        if (ready_)
            ProgramTest::TearDown();
    }
    QWidget* Main() { return WidgetOf(hwndMain); }
    QWidget* Dialog() { return WidgetOf(Dlg()); }

    bool ready_ = false;
};

TEST_F(WindowManagerTest, EachWindowIsAllowedWhatItsStylesGiveAndOwnedPopupsStayWithTheirOwner)
{
    Script open;
    open.until(Within([&] { return Framed(Main()) && Framed(Dialog()); }, "the main window and the dialog framed"));
    open.then([&] {
        SCOPED_TRACE("main window");
        ExpectActions(Main(), {"MOVE", "RESIZE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT", "CLOSE"}, {});
    });
    open.then([&] {
        SCOPED_TRACE("Open dialog: moved and closed only");
        ExpectActions(Dialog(), {"MOVE", "CLOSE"}, {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"});
        ExpectOwnedBy(Dialog(), Main());
        Type("");
        Key(Edit(), Qt::Key_Return);
    });
    open.until(Within([&] { return Framed(VisibleMessageBox()); }, "the message box framed"));
    open.then([&] {
        SCOPED_TRACE("message box: moved and closed only");
        ExpectActions(VisibleMessageBox(), {"MOVE", "CLOSE"}, {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"});
        ExpectOwnedBy(VisibleMessageBox(), Dialog());
        QTest::keyClick(VisibleMessageBox(), Qt::Key_Return);
    });
    open.until(Within([&] { return !VisibleMessageBox(); }, "the message box to close"));
    open.then([&] { Key(Edit(), Qt::Key_Escape); });
    EXPECT_EQ(RunOpen(open), 0);
    EXPECT_FALSE(open.timedOut());

    Script about;
    about.until(Within([&] { return Framed(Dialog()); }, "the dialog framed"));
    about.then([&] {
        SCOPED_TRACE("About box: no system menu, so no close box; not resized, not maximised");
        EXPECT_FALSE(Dialog()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        ExpectActions(Dialog(), {"MOVE"}, {"RESIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"});
        ExpectOwnedBy(Dialog(), Main());
        Key(Button(IDOK), Qt::Key_Return);
    });
    EXPECT_EQ(RunAbout(about), 1);
    EXPECT_FALSE(about.timedOut());
}

TEST_F(WindowManagerTest, ADialogMinimisedOrMadeFullScreenComesBackAsItWasWithItsOwner)
{
    QRect before;
    Script script;
    script.until(Within([&] { return Framed(Main()) && Framed(Dialog()); }, "the main window and the dialog framed"));
    script.then([&] {
        before = OuterRect(Dialog());
        // The manager offers minimise to every dialog; minimising one hides
        // its owner with it.
        Tool("xdotool", {"windowminimize", Id(Dialog())});
    });
    script.until(Within([&] { return Viewable(Dialog()) && Viewable(Main()) && !Dialog()->isMinimized(); },
                        "the dialog and its owner back on screen"));
    script.then([&] {
        EXPECT_EQ(OuterRect(Dialog()), before);
        Dialog()->showFullScreen();
    });
    script.until(
        Within([&] { return !(Dialog()->windowState() & Qt::WindowFullScreen) && OuterRect(Dialog()) == before; },
               "the dialog back at its size"));
    script.then([&] { Key(Edit(), Qt::Key_Escape); });
    EXPECT_EQ(RunOpen(script), 0);
    EXPECT_FALSE(script.timedOut()) << "the dialog did not come back";
}

TEST_F(WindowManagerTest, AfterTheMessageBoxTheFocusIsBackAndTheFirstKeyTypedReachesTheField)
{
    SetFocus(hwndMain);
    Script script;
    script.until(
        Within([&] { return Framed(Dialog()) && Edit()->hasFocus(); }, "the dialog framed, the field focused"));
    script.then([&] {
        Type("");
        Tool("xdotool", {"key", "Return"});
    });
    script.until(Within([&] { return Framed(VisibleMessageBox()) && VisibleMessageBox()->isActiveWindow(); },
                        "the message box active"));
    script.then([&] { Tool("xdotool", {"key", "Return"}); });
    script.until(Within([&] { return !VisibleMessageBox() && Dialog()->isActiveWindow(); }, "the dialog active again"));
    script.then([&] { Tool("xdotool", {"type", "--delay", "20", "route"}); });
    script.until(Within([&] { return Edit()->text().size() >= 5; }, "five letters in the field"));
    script.then([&] {
        EXPECT_EQ(Edit()->text(), "route") << "every key typed after the box reaches the field";
        EXPECT_EQ(GetFocus(), GetDlgItem(Dlg(), IDC_FILENAME));
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
    EXPECT_FALSE(script.timedOut()) << "typed: '" << ::fileName << "'";

    // The dialog gone, the main window has the focus again.
    QElapsedTimer timer;
    timer.start();
    while (GetFocus() != hwndMain && timer.elapsed() < 5000)
        Drain();
    EXPECT_EQ(GetFocus(), hwndMain);
    EXPECT_TRUE(Main()->isActiveWindow());
}

TEST_F(WindowManagerTest, AboutBoxIsCentredByItsOuterRectangleOverTheClientArea)
{
    MoveWindow(hwndMain, 150, 90, 700, 520, TRUE);
    Drain();
    Script script;
    // The first dialog of the process: its frame was only estimated when
    // CenterDialog measured it.
    script.until(Within([&] { return Framed(Main()) && Framed(Dialog()); }, "the main window and the dialog framed"));
    script.then([&] {
        QRect outer = OuterRect(Dialog());
        RECT box;
        GetWindowRect(Dlg(), &box);
        EXPECT_EQ(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)), outer)
            << "GetWindowRect holds the manager's frame";
        RECT client;
        GetClientRect(hwndMain, &client);
        POINT centre{static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom / 2)};
        ClientToScreen(hwndMain, &centre);
        EXPECT_LE(std::abs(outer.left() + outer.width() / 2 - centre.x), 1) << outer.x() << "," << outer.width();
        EXPECT_LE(std::abs(outer.top() + outer.height() / 2 - centre.y), 1) << outer.y() << "," << outer.height();
        Key(Button(IDOK), Qt::Key_Return);
    });
    EXPECT_EQ(RunAbout(script), 1);
    EXPECT_FALSE(script.timedOut());
}

TEST_F(WindowManagerTest, TwoHundredDialogsLeaveNoWidgetsNoNativeWindowsAndLittleMemoryBehind)
{
    // Each dialog is cancelled as soon as it shows.
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [] {
        HWND hDlg = ActiveDialog();
        if (hDlg && IsWindowVisible(hDlg))
            PostMessage(hDlg, WM_COMMAND, IDCANCEL, 0L);
    });
    canceller.start(1);
    auto round = [&] {
        SendMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L);
        SendMessage(hwndMain, WM_COMMAND, IDM_ABOUT, 0L);
        Drain();
    };
    for (int i = 0; i < 5; ++i)
        round();
    const long residentBefore = ResidentKilobytes();
    const qsizetype widgetsBefore = QApplication::allWidgets().size();
    const qsizetype windowsBefore = QGuiApplication::allWindows().size();
    EXPECT_EQ(WindowsTitled("Open Grafel File"), 0);
    EXPECT_EQ(WindowsTitled("About Plotvue"), 0);

    for (int i = 0; i < 100; ++i)
        round();
    canceller.stop();
    EXPECT_EQ(QApplication::allWidgets().size(), widgetsBefore);
    EXPECT_EQ(QGuiApplication::allWindows().size(), windowsBefore);
    EXPECT_EQ(WindowsTitled("Open Grafel File"), 0) << "no native window of a dialog is left on the display";
    EXPECT_EQ(WindowsTitled("About Plotvue"), 0);
    EXPECT_TRUE(OpenDialogs().empty());
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory in quarantine; the counts above tell.
    (void)residentBefore;
#else
    EXPECT_LT(ResidentKilobytes() - residentBefore, 8 * 1024) << "kilobytes grown over 200 dialogs";
#endif
}

// The window of the process (_NET_WM_PID) that the manager framed, within
// 10 s; empty when none appeared.
QString FramedWindowOf(pid_t pid)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QStringList found = QString::fromStdString(Tool("xdotool", {"search", "--pid", QString::number(pid)}))
                                .split('\n', Qt::SkipEmptyParts);
        for (const QString& candidate : found)
            if (Tool("xprop", {"-id", candidate, "_NET_FRAME_EXTENTS"}).find('=') != std::string::npos)
                return candidate;
        usleep(50000);
    }
    return {};
}

// A viewer process, ended however the test ends.
struct Viewer {
    pid_t pid;
    ~Viewer()
    {
        if (pid > 0 && testsupport::Running(pid)) {
            kill(pid, SIGTERM);
            testsupport::WaitFor(pid, 10);
        }
    }
};

QRect WorkArea()
{
    QRegularExpressionMatch m = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)")
                                    .match(QString::fromStdString(Tool("xprop", {"-root", "_NET_WORKAREA"})));
    return m.hasMatch()
               ? QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt())
               : QRect();
}

// The viewer itself at QT_SCALE_FACTOR=2 on the 1280 x 1024 test screen: its
// default size does not fit at twice the scale, and its frame stays inside
// the manager's work area all the same.
TEST(WindowManager, TheViewerAtScaleFactorTwoStaysInsideTheWorkArea)
{
    std::string problem = testsupport::WindowManagerProblem({"xwininfo", "xdotool"});
    if (!problem.empty()) {
        if (InCi())
            FAIL() << problem;
        GTEST_SKIP() << problem;
    }
    std::string session = testsupport::TempDir();
    Viewer viewer{testsupport::Spawn({PLOTVUE_BIN},
                                     {"QT_SCALE_FACTOR=2", "QT_QPA_PLATFORM=xcb", "PLOTVUE_SESSION_DIR=" + session})};
    ASSERT_GT(viewer.pid, 0);
    QString id = FramedWindowOf(viewer.pid);
    ASSERT_FALSE(id.isEmpty()) << "the viewer's window did not appear";
    QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    QRect outer = OuterRect(id);
    EXPECT_TRUE(area.contains(outer)) << outer.x() << "," << outer.y() << " " << outer.width() << "x" << outer.height()
                                      << " in " << area.width() << "x" << area.height();
    EXPECT_GT(outer.width(), area.width() / 2) << "the window is as large as fits";
}

// Two viewers of one session: the second opens a step down and to the right
// of the first, by about a caption's height, not on top of it; the
// manager keeps the places asked for.
TEST(WindowManager, ASecondViewerOpensDownAndRightOfTheFirst)
{
    std::string problem = testsupport::WindowManagerProblem({"xwininfo", "xdotool"});
    if (!problem.empty()) {
        if (InCi())
            FAIL() << problem;
        GTEST_SKIP() << problem;
    }
    std::string session = testsupport::TempDir();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=xcb", "PLOTVUE_SESSION_DIR=" + session};
    Viewer first{testsupport::Spawn({PLOTVUE_BIN}, env)};
    ASSERT_GT(first.pid, 0);
    QString firstId = FramedWindowOf(first.pid);
    ASSERT_FALSE(firstId.isEmpty()) << "the first viewer's window did not appear";
    Viewer second{testsupport::Spawn({PLOTVUE_BIN}, env)};
    ASSERT_GT(second.pid, 0);
    QString secondId = FramedWindowOf(second.pid);
    ASSERT_FALSE(secondId.isEmpty()) << "the second viewer's window did not appear";

    QRect one = OuterRect(firstId), two = OuterRect(secondId);
    QPoint step = two.topLeft() - one.topLeft();
    EXPECT_EQ(step.x(), step.y()) << "as far down as right: " << step.x() << "," << step.y();
    EXPECT_GE(step.x(), 20) << "about a caption's height";
    EXPECT_LE(step.x(), 48);
    EXPECT_EQ(two.size(), one.size());
    QRect area = WorkArea();
    ASSERT_FALSE(area.isEmpty());
    EXPECT_TRUE(area.contains(one) && area.contains(two)) << "both inside the work area";
}
