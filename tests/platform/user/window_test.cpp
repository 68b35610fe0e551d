// Windows, the queue, painting, menus, closing and modal message boxes of
// USER, driven through the Windows API and the real Qt widgets.
#include <windows.h>

#include <win16_gdi/surface_dc.h>
#include "platform/user/widgets/frame_widget.h"
#include "platform/user/windows/window.h"
#include "support/temp_folders.h"
#include "user_test_support.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

using usertest::Calls;
using usertest::CallsOf;
using usertest::Drain;

namespace {

// What one BeginPaint handed to the procedure, copied out because the device context is gone after
// EndPaint.
struct PaintSeen {
    BOOL fErase = FALSE;
    RECT rcPaint{};
    int bkMode = 0;
    int mapMode = 0;
};

std::vector<PaintSeen> paints;
// Written when TestProc gets WM_CREATE and not reset by SetUp, so it describes the window created
// last.
RECT clientAtCreate{};
HBRUSH paintBrush = 0;    // the procedure fills the client area with it on WM_PAINT
bool keepOnClose = false; // the procedure refuses WM_CLOSE

// Logs every message before acting on it, so even a message that leads to the window's destruction
// is on record. What it does on WM_PAINT and WM_CLOSE is steered by the globals above.
LONG FAR PASCAL TestProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    Calls().push_back({hwnd, message, wParam, lParam});
    switch (message) {
    case WM_CREATE: GetClientRect(hwnd, &clientAtCreate); return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region. Without it the window would stay in need of
        // painting and WM_PAINT would keep coming.
        HDC hdc = BeginPaint(hwnd, &ps);
        PaintSeen seen;
        seen.fErase = ps.fErase;
        seen.rcPaint = ps.rcPaint;
        seen.bkMode = GetBkMode(hdc);
        seen.mapMode = GetMapMode(hdc);
        paints.push_back(seen);
        if (paintBrush) {
            RECT client;
            GetClientRect(hwnd, &client);
            // Fills the whole client area on purpose: clipping to the update region is left to the
            // device context, and a test checks the pixels outside it.
            FillRect(hdc, &client, paintBrush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        // Returning here keeps the message from DefWindowProc, which would destroy the window.
        if (keepOnClose)
            return 0;
        break;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Compares the four edges; right and bottom are exclusive, so a 640 by 480 area is 0, 0, 640, 480.
bool SameRect(const RECT& r, int l, int t, int rr, int b)
{
    return r.left == l && r.top == t && r.right == rr && r.bottom == b;
}

// Reads the window's drawing surface, not the screen, as 0xAARRGGBB: opaque dark blue is
// 0xFF000080. The window must exist, as the result of LookUp is used directly.
uint32_t Pixel(HWND hwnd, int x, int y)
{
    return user::LookUp(hwnd)->surface->pixel(x, y);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        usertest::App();
        // The procedure keeps its records and switches in globals that outlive a test, so they are
        // put back here.
        Calls().clear();
        paints.clear();
        paintBrush = 0;
        keepOnClose = false;
        Drain();
    }
    void TearDown() override
    {
        // Windows go before classes, because a class with a live window cannot be unregistered.
        // IsWindow skips the ones a test has destroyed itself.
        for (HWND h : windows_)
            if (IsWindow(h))
                DestroyWindow(h);
        Drain();
        for (const std::string& name : classes_)
            UnregisterClass(name.c_str(), hInstance());
        // Cleared here too, so that a test leaving early on a failed assertion does not make later
        // ones fail.
        unsetenv("PLOTVUE_FAIL");
    }

    static HANDLE hInstance() { return 1; }

    // Registers a class served by TestProc and notes its name for TearDown. A system colour is
    // passed as its index plus one, since a brush of 0 means no background brush.
    bool Register(const char* name, WORD style, HBRUSH background = (HBRUSH)(COLOR_WINDOW + 1),
                  const char* menu = nullptr)
    {
        WNDCLASS wc{};
        wc.style = style;
        wc.lpfnWndProc = TestProc;
        wc.hInstance = hInstance();
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = background;
        wc.lpszMenuName = const_cast<LPSTR>(menu);
        wc.lpszClassName = const_cast<LPSTR>(name);
        // A refused name is not noted, so TearDown does not try to unregister it.
        if (!RegisterClass(&wc))
            return false;
        classes_.push_back(name);
        return true;
    }

    // With CW_USEDEFAULT as x the y is ignored, and as width the height is, so the defaults leave
    // both place and size to the platform. A result of 0 is passed on but not noted.
    HWND Create(const char* cls, DWORD style, int x = CW_USEDEFAULT, int y = 0, int w = CW_USEDEFAULT, int h = 0)
    {
        HWND hwnd = CreateWindow(cls, "Test", style, x, y, w, h, 0, 0, hInstance(), nullptr);
        if (hwnd)
            windows_.push_back(hwnd);
        return hwnd;
    }

    std::vector<std::string> classes_;
    // In order of creation, which the cascade test relies on when it destroys all but the first.
    std::vector<HWND> windows_;
};

TEST_F(WindowTest, CreateWindowSendsCreateSizeAndMoveBeforeItReturnsAndPaintsOnlyOnceShown)
{
    ASSERT_TRUE(Register("TestCreate", CS_HREDRAW | CS_VREDRAW, (HBRUSH)(COLOR_WINDOW + 1), "GRAFEL"));
    HWND hwnd = Create("TestCreate", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN);
    ASSERT_NE(hwnd, 0);

    // Checked without running the queue first: these messages are sent straight to the procedure
    // while CreateWindow is still at work.
    ASSERT_GE(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0].message, WM_CREATE);
    EXPECT_EQ(Calls()[0].hwnd, hwnd);
    EXPECT_EQ(Calls()[1].message, WM_SIZE);
    // WM_SIZE has the client width in the low word and the height in the high word. The window has
    // both scroll bars, so 640 by 480 does not include them.
    EXPECT_EQ(Calls()[1].lParam, MAKELONG(640, 480));
    EXPECT_EQ(Calls()[2].message, WM_MOVE);
    // CW_USEDEFAULT: the platform's default client area, known at WM_CREATE.
    EXPECT_TRUE(SameRect(clientAtCreate, 0, 0, 640, 480));
    // Create passes no menu, so this one comes from the class's "GRAFEL".
    EXPECT_NE(GetMenu(hwnd), 0);

    Drain();
    EXPECT_TRUE(CallsOf(WM_PAINT).empty()) << "a hidden window is not painted";
    EXPECT_FALSE(IsWindowVisible(hwnd));

    ShowWindow(hwnd, SW_SHOWNORMAL);
    Drain();
    ASSERT_EQ(paints.size(), 1u);
    EXPECT_FALSE(paints[0].fErase) << "DefWindowProc erased the background";
    EXPECT_TRUE(SameRect(paints[0].rcPaint, 0, 0, 640, 480));
    EXPECT_EQ(paints[0].bkMode, OPAQUE);
    EXPECT_EQ(paints[0].mapMode, MM_TEXT);
    EXPECT_EQ(Pixel(hwnd, 0, 0), 0xFFFFFFFFu);
    // The last pixel inside 640 by 480, so both far edges were erased.
    EXPECT_EQ(Pixel(hwnd, 639, 479), 0xFFFFFFFFu);

    // A class with a live window cannot go.
    EXPECT_FALSE(UnregisterClass("TestCreate", hInstance()));
    Calls().clear();
    EXPECT_TRUE(DestroyWindow(hwnd));
    ASSERT_FALSE(Calls().empty());
    EXPECT_EQ(Calls()[0].message, WM_DESTROY);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(UnregisterClass("testcreate", hInstance())) << "class names ignore case";
    // The class is already gone, so its name is dropped before TearDown would unregister it again.
    classes_.clear();
}

TEST_F(WindowTest, GetMessageDeliversPostedMessagesInOrderAndPaintOnlyWhenNothingElseWaits)
{
    ASSERT_TRUE(Register("TestQueue", 0));
    HWND hwnd = Create("TestQueue", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOW);
    // Takes the messages from showing the window and its first paint, so the loop below meets just
    // its own four.
    Drain();

    PostMessage(hwnd, WM_USER + 1, 1, 10);
    // Nothing is queued here: the window is marked as needing paint, and WM_PAINT is made up once
    // the posted messages are used up. That is why it comes last although it was asked for second.
    InvalidateRect(hwnd, nullptr, TRUE);
    PostMessage(hwnd, WM_USER + 2, 2, 20);
    // Posted to no window: GetMessage still returns it in its turn, but DispatchMessage has no
    // procedure to call.
    PostMessage(0, WM_USER + 3, 3, 30);
    MSG msg;
    std::vector<WORD> order;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
        order.push_back(msg.message);
        if (msg.message == WM_USER + 2) {
            EXPECT_EQ(msg.lParam, 20);
        }
        // For WM_PAINT the dispatch matters, as TestProc validates the window in it. Otherwise the
        // next GetMessage would return WM_PAINT again instead of sleeping until the timer fires.
        DispatchMessage(&msg);
    }
    EXPECT_EQ(order, (std::vector<WORD>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_PAINT}));

    // GetMessage sleeps in Qt's loop until something arrives.
    QTimer::singleShot(30, [hwnd] { PostMessage(hwnd, WM_USER + 4, 4, 0); });
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 4);

    PostMessage(hwnd, WM_USER + 5, 0, 0);
    // The quit request does not overtake the message already waiting. GetMessage returns that one
    // first, then FALSE with the exit code 7 in wParam.
    PostQuitMessage(7);
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_USER + 5);
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 7);
}

TEST_F(WindowTest, BeginPaintErasesWithTheClassBrushAndClipsToTheUpdateRegion)
{
    // COLOR_HIGHLIGHT is dark blue, so the erase is visible.
    ASSERT_TRUE(Register("TestErase", 0, (HBRUSH)(COLOR_HIGHLIGHT + 1)));
    HWND hwnd = Create("TestErase", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOW);
    Drain();
    EXPECT_EQ(Pixel(hwnd, 0, 0), 0xFF000080u);
    EXPECT_EQ(Pixel(hwnd, 300, 200), 0xFF000080u);

    // Black differs from the dark blue erased before, so each pixel tells whether the new paint
    // reached it.
    paintBrush = (HBRUSH)GetStockObject(BLACK_BRUSH);
    paints.clear();
    RECT area{10, 20, 30, 40};
    InvalidateRect(hwnd, &area, FALSE);
    // Overlaps the first area, and rcPaint is the box around both: the smaller of 10 and 25, and
    // of 20 and 35, up to the larger of 30 and 50, and of 40 and 60.
    RECT more{25, 35, 50, 60};
    InvalidateRect(hwnd, &more, FALSE);
    Drain();
    ASSERT_EQ(paints.size(), 1u) << "two invalidations, one WM_PAINT";
    EXPECT_TRUE(SameRect(paints[0].rcPaint, 10, 20, 50, 60));
    EXPECT_TRUE(paints[0].fErase == FALSE);
    EXPECT_EQ(Pixel(hwnd, 10, 20), 0xFF000000u);
    // With exclusive edges at 50 and 60 this is the last pixel painted, and (50, 60) below is the
    // first one left alone.
    EXPECT_EQ(Pixel(hwnd, 49, 59), 0xFF000000u);
    EXPECT_EQ(Pixel(hwnd, 9, 20), 0xFF000080u) << "nothing drawn outside the update region";
    EXPECT_EQ(Pixel(hwnd, 50, 60), 0xFF000080u);

    // ValidateRect takes the need away; a WM_PAINT handled by
    // DefWindowProc validates too, so no WM_PAINT comes back.
    InvalidateRect(hwnd, nullptr, TRUE);
    ValidateRect(hwnd, nullptr);
    paints.clear();
    Drain();
    EXPECT_TRUE(paints.empty());
}

// A style makes a resize invalidate the whole client only when its own direction changes:
// CS_HREDRAW for the width, CS_VREDRAW for the height. Otherwise just the newly uncovered strip
// needs paint.
TEST_F(WindowTest, RedrawClassStylesDecideWhatAResizeRepaints)
{
    struct Case {
        const char* name;
        WORD style;
        int dw, dh;
        bool whole;
    };
    const Case cases[] = {
        {"TestRedrawBoth", CS_HREDRAW | CS_VREDRAW, 50, 0, true},
        {"TestRedrawNone", 0, 50, 0, false},
        {"TestRedrawV", CS_VREDRAW, 50, 0, false},
        {"TestRedrawV2", CS_VREDRAW, 0, 30, true},
        {"TestRedrawH", CS_HREDRAW, 0, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Register(c.name, c.style));
        HWND hwnd = Create(c.name, WS_OVERLAPPED | WS_CAPTION, 40, 40, 300, 200);
        ShowWindow(hwnd, SW_SHOW);
        Drain();
        RECT before, window;
        GetClientRect(hwnd, &before);
        GetWindowRect(hwnd, &window);
        Calls().clear();
        // The change is added to the outer size. The frame stays as thick as it was, so the client
        // grows by the same dw and dh.
        MoveWindow(hwnd, window.left, window.top, window.right - window.left + c.dw, window.bottom - window.top + c.dh,
                   TRUE);
        RECT after, update;
        GetClientRect(hwnd, &after);
        EXPECT_EQ(after.right - before.right, c.dw);
        EXPECT_EQ(after.bottom - before.bottom, c.dh);
        auto sizes = CallsOf(WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_EQ(sizes[0].lParam, MAKELONG(after.right, after.bottom));
        // Read before the queue runs, since a WM_PAINT would empty the update region. FALSE asks
        // for the rectangle without erasing.
        ASSERT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
        if (c.whole) {
            EXPECT_TRUE(SameRect(update, 0, 0, after.right, after.bottom));
        } else if (c.dw) {
            // The strip at the right: a client 300 wide that grows by 50 needs paint from x = 300
            // to 350, over its full height.
            EXPECT_TRUE(SameRect(update, before.right, 0, after.right, after.bottom));
        } else {
            EXPECT_TRUE(SameRect(update, 0, before.bottom, after.right, after.bottom));
        }
        DestroyWindow(hwnd);
    }
}

TEST_F(WindowTest, TheClassMenuShowsTheResourceAndAnItemPostsWmCommandWithItsId)
{
    ASSERT_TRUE(Register("TestMenu", 0, (HBRUSH)(COLOR_WINDOW + 1), "GRAFEL"));
    HWND hwnd = Create("TestMenu", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOW);
    Drain();
    QMenuBar* bar = user::LookUp(hwnd)->frame()->menuBar();
    ASSERT_NE(bar, nullptr);

    // The whole menu is flattened into one string, so a single comparison covers titles, items and
    // their order.
    std::ostringstream shown;
    for (QAction* top : bar->actions()) {
        shown << top->text().toStdString() << ":";
        for (QAction* item : top->menu()->actions())
            shown << " " << item->text().toStdString();
        shown << ";";
    }
    EXPECT_EQ(shown.str(), "File: Open Print Exit;Edit: Copy_Metafile Copy_Bitmap About;Options: Toggle_Arrows;"
                           "View: Zoom_In Zoom_Out Actual_Size Fit_Window;");

    struct Pick {
        int popup, item;
        WORD id;
    };
    // Popup and item count from 0 in the order shown above: {0, 2} is Exit in File, {1, 1} is
    // Copy_Bitmap in Edit.
    for (Pick p : {Pick{0, 0, 1050}, Pick{0, 2, 1150}, Pick{1, 1, 2100}, Pick{2, 0, 3050}}) {
        Calls().clear();
        // trigger() acts like a user's choice of the item. The command is posted, so it reaches
        // the procedure when the queue runs.
        bar->actions()[p.popup]->menu()->actions()[p.item]->trigger();
        Drain();
        auto commands = CallsOf(WM_COMMAND);
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].wParam, p.id);
        // Zero marks a menu as the source; a control would put its window handle here.
        EXPECT_EQ(commands[0].lParam, 0);
    }
}

// CW_USEDEFAULT's places: each new window a caption's height further down
// and right of the last one still open, round to the first place before a
// frame would leave the screen; a window placed by the program takes no
// place of the cascade.
TEST_F(WindowTest, DefaultPlacedWindowsCascadeAndGoRoundInsideTheScreen)
{
    ASSERT_TRUE(Register("TestCascade", 0));
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    auto topLeft = [](HWND hwnd) {
        RECT r;
        GetWindowRect(hwnd, &r);
        return QPoint(r.left, r.top);
    };
    HWND first = Create("TestCascade", WS_OVERLAPPEDWINDOW);
    ASSERT_NE(first, 0);
    QPoint previous = topLeft(first);
    int places = 1;
    // The limit ends the loop should the cascade never come back to the first place. On a return,
    // places is the number of different places found.
    for (; places < 100; ++places) {
        // Placed by explicit coordinates between every two default windows, so a step of more than
        // 24 would show that it had used up a place.
        HWND placed = Create("TestCascade", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100);
        ASSERT_NE(placed, 0);
        HWND next = Create("TestCascade", WS_OVERLAPPEDWINDOW);
        ASSERT_NE(next, 0);
        RECT outer;
        GetWindowRect(next, &outer);
        // The right and bottom of a RECT are exclusive while QRect's corner points are inclusive,
        // hence the minus one.
        EXPECT_TRUE(area.contains(QRect(QPoint(outer.left, outer.top), QPoint(outer.right - 1, outer.bottom - 1))));
        QPoint at = topLeft(next);
        // Back at the start. This has to come before the check of the step, which does not hold
        // for the jump back.
        if (at == topLeft(first))
            break;
        EXPECT_EQ(at - previous, QPoint(24, 24)) << "window " << places;
        previous = at;
    }
    EXPECT_GT(places, 1) << "more than one place on the screen";
    EXPECT_LT(places, 100) << "the cascade went round";
    // With the later windows gone, the next one is the second's place again.
    for (std::size_t i = 1; i < windows_.size(); ++i)
        DestroyWindow(windows_[i]);
    // Only the first window is still open, so the next place is one step from it.
    HWND again = Create("TestCascade", WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(topLeft(again), topLeft(first) + QPoint(24, 24));
}

TEST_F(WindowTest, WindowManagerCloseAndAltF4GoThroughScCloseToTheProgramsWmClose)
{
    ASSERT_TRUE(Register("TestClose", 0));
    struct Case {
        const char* name;
        std::function<void(QWidget*)> close;
        bool refuse;
    };
    const Case cases[] = {
        {"window manager", [](QWidget* w) { w->close(); }, false},
        {"Alt+F4", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F4, Qt::AltModifier); }, false},
        {"refused by WM_CLOSE", [](QWidget* w) { w->close(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keepOnClose = c.refuse;
        HWND hwnd = Create("TestClose", WS_OVERLAPPEDWINDOW);
        ShowWindow(hwnd, SW_SHOW);
        Drain();
        Calls().clear();
        // A QPointer turns null when the widget is deleted, so the checks after closing can tell a
        // deleted widget from one still there.
        QPointer<QWidget> widget = user::LookUp(hwnd)->widget;
        c.close(widget);
        Drain();
        // Just the three messages that make up closing are compared; activation and other messages
        // around them are left out.
        std::vector<std::pair<WORD, WORD>> seen;
        for (const auto& call : Calls())
            if (call.message == WM_SYSCOMMAND || call.message == WM_CLOSE || call.message == WM_DESTROY)
                seen.emplace_back(call.message, call.wParam);
        std::vector<std::pair<WORD, WORD>> expected = {{WM_SYSCOMMAND, SC_CLOSE}, {WM_CLOSE, 0}};
        if (!c.refuse)
            expected.emplace_back(WM_DESTROY, 0);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(IsWindow(hwnd) != FALSE, c.refuse);
        if (c.refuse)
            EXPECT_TRUE(widget && widget->isVisible()) << "Qt's own close was ignored";
        else
            EXPECT_TRUE(!widget || !widget->isVisible());
        if (IsWindow(hwnd)) {
            // A refused window outlives its case. DestroyWindow does not ask through WM_CLOSE, so
            // it goes now.
            keepOnClose = false;
            DestroyWindow(hwnd);
        }
    }
}

TEST_F(WindowTest, MessageBoxRunsModalOverItsDisabledOwnerWhichStillPaints)
{
    ASSERT_TRUE(Register("TestModal", 0));
    HWND hwnd = Create("TestModal", WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOW);
    Drain();
    paints.clear();

    // Both start as true, the opposite of what is expected, so the checks also fail if the timer
    // never ran.
    bool ownerEnabledDuring = true, widgetEnabledDuring = true;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // MessageBox does not return until it is answered, so everything to be done meanwhile is
    // scheduled first: at 20 ms the owner is inspected and invalidated, at 150 ms OK is clicked,
    // with time between them for the paint.
    QTimer::singleShot(20, [&] {
        ownerEnabledDuring = IsWindowEnabled(hwnd);
        widgetEnabledDuring = user::LookUp(hwnd)->widget->isEnabled();
        InvalidateRect(hwnd, nullptr, TRUE);
    });
    QTimer::singleShot(150, [&] {
        // MessageBox gives no access to its dialog, so the visible QMessageBox is looked for among
        // the top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible())
                continue;
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        }
    });
    int answer = MessageBox(hwnd, "Something went wrong", nullptr, MB_ICONEXCLAMATION);
    EXPECT_EQ(answer, IDOK);
    EXPECT_FALSE(ownerEnabledDuring);
    EXPECT_FALSE(widgetEnabledDuring);
    EXPECT_EQ(paints.size(), 1u) << "the owner repaints while the box is up";
    EXPECT_TRUE(IsWindowEnabled(hwnd)) << "enabled again afterwards";
    EXPECT_EQ(title.toStdString(), "Error") << "a NULL caption shows the default";
    EXPECT_EQ(text.toStdString(), "Something went wrong");
    EXPECT_EQ(icon, QMessageBox::Warning);
}

// With PLOTVUE_MESSAGEBOX_LOG naming a file, MessageBox writes a line there and returns without
// waiting for a user.
TEST_F(WindowTest, MessageBoxLogHookAnswersAtOnce)
{
    std::string folder = testsupport::TempDir("message-box");
    ASSERT_FALSE(folder.empty());
    std::string path = folder + "/log";
    // The unnamed stream creates an empty file and closes it within this statement.
    std::ofstream{path};
    setenv("PLOTVUE_MESSAGEBOX_LOG", path.c_str(), 1);
    EXPECT_EQ(MessageBox(0, "Window creation failed!", nullptr, MB_ICONEXCLAMATION), IDOK);
    EXPECT_EQ(MessageBox(0, "Sure?", "Question", MB_YESNO | MB_ICONQUESTION), IDYES);
    unsetenv("PLOTVUE_MESSAGEBOX_LOG");
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    // Tab-separated, with caption and text first and then the type in hex: MB_YESNO 0x0004 with
    // MB_ICONQUESTION 0x0020 gives 0x0024. The NULL caption is logged as the default "Error".
    EXPECT_EQ(all.str(), "Error\tWindow creation failed!\t0x0030\t0\nQuestion\tSure?\t0x0024\t0\n");
    std::remove(path.c_str());
}

TEST_F(WindowTest, CallsWithAnInvalidWindowFailWithoutHarm)
{
    ASSERT_TRUE(Register("TestGone", 0));
    HWND gone = Create("TestGone", WS_OVERLAPPEDWINDOW);
    DestroyWindow(gone);
    HWND icon = LoadIcon(0, IDI_HAND); // a live handle of another kind
    for (HWND bad : {HWND(0), HWND(0xFFFF), gone, icon}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsWindow(bad));
        EXPECT_FALSE(ShowWindow(bad, SW_SHOW));
        EXPECT_FALSE(DestroyWindow(bad));
        EXPECT_EQ(SendMessage(bad, WM_USER, 0, 0), 0);
        // Zero is left out because PostMessage accepts it: the message then goes to the queue
        // without a window.
        if (bad != 0) {
            EXPECT_FALSE(PostMessage(bad, WM_USER, 0, 0));
        }
        // Filled with other values first, so the zeros checked below must have been written by
        // GetClientRect. The "junk" text serves GetWindowText in the same way.
        RECT r{1, 2, 3, 4};
        GetClientRect(bad, &r);
        EXPECT_TRUE(SameRect(r, 0, 0, 0, 0));
        PAINTSTRUCT ps;
        EXPECT_EQ(BeginPaint(bad, &ps), 0);
        EndPaint(bad, &ps);
        InvalidateRect(bad, nullptr, TRUE);
        MoveWindow(bad, 0, 0, 10, 10, TRUE);
        SetScrollRange(bad, SB_VERT, 0, 10, TRUE);
        EXPECT_EQ(SetScrollPos(bad, SB_VERT, 5, TRUE), 0);
        EXPECT_EQ(GetScrollPos(bad, SB_VERT), 0);
        EXPECT_FALSE(EnableWindow(bad, FALSE));
        SetWindowText(bad, "x");
        char text[8] = "junk";
        EXPECT_EQ(GetWindowText(bad, text, sizeof text), 0);
        EXPECT_STREQ(text, "");
        POINT pt{5, 6};
        ClientToScreen(bad, &pt);
        EXPECT_EQ(pt.x, 5);
        EXPECT_EQ(GetMenu(bad), 0);
        EXPECT_EQ(DefWindowProc(bad, WM_CLOSE, 0, 0), 0);
    }
    EXPECT_TRUE(IsWindow(0) == FALSE);
}

namespace {

WORD destroyOn = 0;    // the message in which DestroyingProc destroys its window
LONG createAnswer = 0; // what it answers WM_CREATE

// Records the message first, so the handle is known to the test even when CreateWindow returns 0.
LONG FAR PASCAL DestroyingProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    Calls().push_back({hwnd, message, wParam, lParam});
    // DestroyWindow sends further messages to this same procedure while it runs; the IsWindow
    // check keeps a repeat of the chosen message from destroying a window already gone.
    if (message == destroyOn && IsWindow(hwnd))
        DestroyWindow(hwnd);
    if (message == WM_CREATE)
        return createAnswer;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

TEST_F(WindowTest, AWindowGoneDuringItsCreationMessagesMakesCreateWindowGiveZero)
{
    // Filled in here because Register installs TestProc. The name is added to classes_ by hand so
    // that TearDown still unregisters it.
    WNDCLASS wc{};
    wc.lpfnWndProc = DestroyingProc;
    wc.hInstance = hInstance();
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = const_cast<LPSTR>("TestDestroying");
    ASSERT_TRUE(RegisterClass(&wc));
    classes_.push_back("TestDestroying");

    struct Case {
        WORD destroyOn;
        LONG createAnswer;
        DWORD style;
    };
    // clang-format off
    const Case cases[] = {
        {0, -1, WS_OVERLAPPEDWINDOW},                  // WM_CREATE refuses
        {WM_CREATE, 0, WS_OVERLAPPEDWINDOW},           // destroyed, yet answers 0
        {WM_SIZE, 0, WS_OVERLAPPEDWINDOW},
        {WM_MOVE, 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE}, // no ShowWindow after
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE("destroyed in message " + std::to_string(c.destroyOn));
        destroyOn = c.destroyOn;
        createAnswer = c.createAnswer;
        Calls().clear();
        EXPECT_EQ(Create("TestDestroying", c.style), 0);
        ASSERT_FALSE(Calls().empty());
        // Create gave 0, so the handle comes from the first message recorded.
        EXPECT_FALSE(IsWindow(Calls()[0].hwnd));
        EXPECT_TRUE(CallsOf(WM_SHOWWINDOW).empty());
    }
    // SetUp does not reset these two. With them back at 0 the same class creates a window
    // normally, so the failed attempts have left it usable.
    destroyOn = 0;
    createAnswer = 0;
    EXPECT_NE(Create("TestDestroying", WS_OVERLAPPEDWINDOW), 0);
}

TEST_F(WindowTest, FaultInjectionRefusesRegistrationAndCreation)
{
    // The variable holds a comma-separated list of the calls that are to fail.
    setenv("PLOTVUE_FAIL", "RegisterClass, CreateWindow", 1);
    EXPECT_FALSE(Register("TestFault", 0));
    unsetenv("PLOTVUE_FAIL");
    // Succeeds under the same name, so the refused attempt registered nothing.
    ASSERT_TRUE(Register("TestFault", 0));
    setenv("PLOTVUE_FAIL", "CreateWindow", 1);
    EXPECT_EQ(Create("TestFault", WS_OVERLAPPEDWINDOW), 0);
    EXPECT_TRUE(Calls().empty()) << "no message for a refused window";
    unsetenv("PLOTVUE_FAIL");
    EXPECT_NE(Create("TestFault", WS_OVERLAPPEDWINDOW), 0);
    EXPECT_FALSE(Register("TestFault", 0)) << "a class is registered once";
}

// A title is UTF-8: shown as such, cut to a buffer between characters, and
// bytes that are not UTF-8 shown as U+FFFD but given back as they were.
TEST_F(WindowTest, WindowTextTravelsAsUtf8)
{
    ASSERT_TRUE(Register("TestText", 0));
    HWND hwnd = Create("TestText", WS_OVERLAPPEDWINDOW);
    SetWindowText(hwnd, "Plotvue - Caf\xC3\xA9 \xE2\x82\xAC 5");
    EXPECT_EQ(user::LookUp(hwnd)->widget->windowTitle(), QString::fromUtf8("Plotvue - Café € 5"));
    // Room for 17 bytes and the terminator. The text up to the space after the é takes 13 + 2 + 1
    // = 16 bytes; a 17th would be the first of the euro sign's three.
    char text[18];
    EXPECT_EQ(GetWindowText(hwnd, text, sizeof text), 16) << "cut before the euro sign, not inside it";
    EXPECT_STREQ(text, "Plotvue - Caf\xC3\xA9 ");
    // Here E9 stands alone: as UTF-8 it would start a longer character, but a full stop follows.
    // The title shows U+FFFD in its place, while GetWindowText below returns the same 18 bytes.
    SetWindowText(hwnd, "Plotvue - caf\xE9.gfl");
    EXPECT_EQ(user::LookUp(hwnd)->widget->windowTitle(), QString::fromUtf8("Plotvue - caf\uFFFD.gfl"));
    char whole[64];
    EXPECT_EQ(GetWindowText(hwnd, whole, sizeof whole), 18);
    EXPECT_STREQ(whole, "Plotvue - caf\xE9.gfl");
}

} // namespace
