// The menu bar by keyboard, on a window of the program's own menu (File,
// Edit, Options): Alt and F10 highlight the first title, the arrows move and
// open, letters seek the next title or item that begins with them, Enter
// carries an item out as a click does, Esc goes back a step, and the keys
// the menu takes never reach the window procedure. Without a key used the
// bar is drawn as a plain Qt menu bar is.
// Built twice: under the offscreen platform, the keys sent with Qt Test to
// the widget that has the keyboard; and with MENU_KEYS_TYPED defined, on the
// test display under its window manager, typed through XTEST with xdotool
// (skipped without a display, a manager or xdotool, but under CI=true).
#include "user_test_support.h"

#include "platform/user/widgets/frame_widget.h"
#include "platform/user/windows/window.h"
#include "resources/plotvue_ids.h"
#include "support/process.h"
#include "support/window_manager_display.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::InCi;
using testsupport::Xdotool;

using usertest::Calls;
using usertest::CallsOf;
using usertest::Drain;

#ifdef MENU_KEYS_TYPED
#define MENU_SUITE MenuKeyboardTypedTest
bool Typed()
{
    return true;
}
#else
#define MENU_SUITE MenuKeyboardTest
bool Typed()
{
    return false;
}
#endif

LONG FAR PASCAL RecordingProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    Calls().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// One key: Qt's key, its text, and its name for xdotool.
struct Key {
    int qt;
    const char* text;
    const char* x;
};

const Key kAlt{Qt::Key_Alt, "", "alt"};
const Key kF10{Qt::Key_F10, "", "F10"};
const Key kLeft{Qt::Key_Left, "", "Left"};
const Key kRight{Qt::Key_Right, "", "Right"};
const Key kDown{Qt::Key_Down, "", "Down"};
const Key kUp{Qt::Key_Up, "", "Up"};
const Key kReturn{Qt::Key_Return, "\r", "Return"};
const Key kEscape{Qt::Key_Escape, "", "Escape"};
const Key kHome{Qt::Key_Home, "", "Home"};

Key Letter(char c)
{
    static char texts[26][2];
    static char names[26][2];
    int i = c - 'a';
    texts[i][0] = names[i][0] = c;
    return Key{Qt::Key_A + i, texts[i], names[i]};
}

class MenuKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (Typed()) {
            std::string problem = testsupport::WindowManagerProblem();
            if (!problem.empty()) {
                if (InCi())
                    FAIL() << problem;
                GTEST_SKIP() << problem;
            }
        }
        usertest::App();
        WNDCLASS wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = 1;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszMenuName = const_cast<LPSTR>("GRAFEL");
        wc.lpszClassName = const_cast<LPSTR>("MenuKeys");
        ASSERT_TRUE(RegisterClass(&wc));
        hwnd_ = CreateWindow("MenuKeys", "Menu keys", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, CW_USEDEFAULT, 0,
                             CW_USEDEFAULT, 0, 0, 0, 1, nullptr);
        ASSERT_NE(hwnd_, 0);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        bar_ = user::LookUp(hwnd_)->frame()->menuBar();
        ASSERT_NE(bar_, nullptr);
        QWidget* top = user::LookUp(hwnd_)->widget;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        top->activateWindow();
        if (Typed())
            Xdotool({"windowactivate", "--sync", QString::number(top->winId())});
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        SetFocus(hwnd_);
        Drain();
        Calls().clear();
    }
    void TearDown() override
    {
        if (hwnd_ && IsWindow(hwnd_))
            DestroyWindow(hwnd_);
        Drain();
        UnregisterClass("MenuKeys", 1);
    }

    // What has the keyboard: "title:NAME" (a title highlighted, no pop-up
    // open), "item:TITLE/ITEM" (a pop-up open, one of its items
    // highlighted), or "none" (the window's client area has it).
    std::string State() const
    {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            auto* menu = qobject_cast<QMenu*>(popup);
            std::string title = menu ? menu->title().toStdString() : "?";
            QAction* item = menu ? menu->activeAction() : nullptr;
            return "item:" + title + "/" + (item ? item->text().toStdString() : "-");
        }
        if (bar_->hasFocus())
            return "title:" + (bar_->activeAction() ? bar_->activeAction()->text().toStdString() : "-");
        QWidget* focus = QApplication::focusWidget();
        return focus == user::LookUp(hwnd_)->clientWidget() ? "none" : "elsewhere";
    }

    void Press(const Key& key)
    {
        if (Typed()) {
            Xdotool({"key", key.x});
            return;
        }
        QWidget* target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        Qt::KeyboardModifiers mods = key.qt == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
        QTest::sendKeyEvent(QTest::Press, target, static_cast<Qt::Key>(key.qt), QString::fromLatin1(key.text), mods);
        if (QApplication::activePopupWidget() && QApplication::activePopupWidget() != target && key.qt != Qt::Key_Alt)
            target = QApplication::activePopupWidget();
        if (!QApplication::focusWidget() && !QApplication::activePopupWidget())
            return;
        QTest::sendKeyEvent(QTest::Release, target, static_cast<Qt::Key>(key.qt), QString::fromLatin1(key.text),
                            key.qt == Qt::Key_Alt ? Qt::NoModifier : mods);
    }

    // Presses the key and waits (typed keys arrive later) for the state.
    void PressExpecting(const Key& key, const std::string& expected)
    {
        Press(key);
        QElapsedTimer timer;
        timer.start();
        do {
            Drain();
            if (State() == expected)
                break;
            QTest::qWait(10);
        } while (timer.elapsed() < (Typed() ? 3000 : 200));
        EXPECT_EQ(State(), expected) << "after the key " << key.x;
    }

    QImage Bar() const { return bar_->grab().toImage(); }

    HWND hwnd_ = 0;
    QMenuBar* bar_ = nullptr;
};
using MenuKeyboardTypedTest = MenuKeyboardTest;

TEST_F(MENU_SUITE, AltAndF10HighlightTheFirstTitleAndArrowsLettersAndEscapeWalkTheBar)
{
    struct Step {
        Key key;
        const char* expected;
    } steps[] = {
        {kAlt, "title:File"},
        {kRight, "title:Edit"},
        {kRight, "title:Options"},
        {kRight, "title:View"},
        {kRight, "title:File"},
        {kLeft, "title:View"},
        {kLeft, "title:Options"},
        {Letter('e'), "title:Edit"},
        {Letter('f'), "title:File"},
        {Letter('f'), "title:File"},
        {Letter('x'), "title:File"},
        {kHome, "title:File"},
        {kEscape, "none"},
        {kF10, "title:File"},
        {kF10, "none"},
        {kAlt, "title:File"},
        {kAlt, "none"},
    };
    for (const Step& step : steps) {
        PressExpecting(step.key, step.expected);
        if (HasFailure())
            return;
    }
    // Of those keys the window procedure saw only what reached the window
    // outside the menu: Alt and F10 as system keys, nothing of the keys the
    // bar took.
    for (const usertest::Call& c : Calls()) {
        if (c.message == WM_KEYDOWN || c.message == WM_SYSKEYDOWN) {
            EXPECT_TRUE(c.wParam == VK_MENU || c.wParam == VK_F10) << "key " << c.wParam << " reached the window";
        }
        EXPECT_NE(c.message, WM_COMMAND);
    }
    auto f10 = CallsOf(WM_SYSKEYDOWN);
    EXPECT_TRUE(std::any_of(f10.begin(), f10.end(), [](const usertest::Call& c) { return c.wParam == VK_F10; }))
        << "F10 comes to the window procedure as WM_SYSKEYDOWN";
    // The keyboard is back: the next key reaches the window procedure.
    Calls().clear();
    Press(kHome);
    QElapsedTimer timer;
    timer.start();
    while (CallsOf(WM_KEYDOWN).empty() && timer.elapsed() < (Typed() ? 3000 : 200)) {
        Drain();
        QTest::qWait(10);
    }
    ASSERT_EQ(CallsOf(WM_KEYDOWN).size(), 1u);
    EXPECT_EQ(CallsOf(WM_KEYDOWN)[0].wParam, VK_HOME);
}

TEST_F(MENU_SUITE, DownOrEnterOpensATitleLettersSeekItemsAndEnterCarriesTheItemOut)
{
    struct Step {
        Key key;
        const char* expected;
    } steps[] = {
        {kF10, "title:File"},
        {kDown, "item:File/Open"},
        {Letter('p'), "item:File/Print"},
        {Letter('e'), "item:File/Exit"},
        {Letter('o'), "item:File/Open"},
        {Letter('z'), "item:File/Open"},
        {kUp, "item:File/Exit"},
        {kEscape, "title:File"},
        {Letter('e'), "title:Edit"},
        {kReturn, "item:Edit/Copy_Metafile"},
        // A letter again: the next item with it, round to the first.
        {Letter('c'), "item:Edit/Copy_Bitmap"},
        {Letter('c'), "item:Edit/Copy_Metafile"},
        {Letter('c'), "item:Edit/Copy_Bitmap"},
        {kRight, "item:Options/Toggle_Arrows"},
        {kLeft, "item:Edit/Copy_Metafile"},
        {Letter('a'), "item:Edit/About"},
        {kReturn, "none"},
    };
    for (const Step& step : steps) {
        PressExpecting(step.key, step.expected);
        if (HasFailure())
            return;
    }
    auto commands = CallsOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u) << "Enter carried out one item";
    EXPECT_EQ(commands[0].wParam, IDM_ABOUT);
    EXPECT_EQ(commands[0].lParam, 0);
    for (const usertest::Call& c : Calls())
        EXPECT_NE(c.message, WM_KEYDOWN) << "key " << c.wParam << " reached the window";

    // F10 or Alt in an open pop-up leaves the menu altogether.
    PressExpecting(kF10, "title:File");
    PressExpecting(kDown, "item:File/Open");
    PressExpecting(kF10, "none");
    PressExpecting(kAlt, "title:File");
    PressExpecting(kDown, "item:File/Open");
    PressExpecting(kAlt, "none");
    EXPECT_EQ(CallsOf(WM_COMMAND).size(), 1u);
}

TEST_F(MENU_SUITE, TheBarIsDrawnAsAPlainOneUntilAKeyHighlightsATitleAndAfterwards)
{
    // A plain Qt bar of the same titles, size and colours (the system
    // colours every menu is drawn in), in a window of the same size.
    QWidget plainWindow;
    auto* plain = new QMenuBar(&plainWindow);
    plain->setNativeMenuBar(false);
    plain->setPalette(bar_->palette());
    for (QAction* title : bar_->actions())
        plain->addMenu(title->text())->addAction("-");
    plain->setGeometry(QRect(QPoint(0, 0), bar_->size()));
    plainWindow.resize(bar_->window()->size());
    plainWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plainWindow));
    QImage before = Bar();
    EXPECT_EQ(before, plain->grab().toImage()) << "the bar is drawn as a plain one";
    user::LookUp(hwnd_)->widget->activateWindow();
    if (Typed())
        Xdotool({"windowactivate", "--sync", QString::number(user::LookUp(hwnd_)->widget->winId())});
    ASSERT_TRUE(QTest::qWaitForWindowActive(user::LookUp(hwnd_)->widget));
    SetFocus(hwnd_);
    Drain();

    // SC_KEYMENU, as DefWindowProc sends it for F10.
    SendMessage(hwnd_, WM_SYSCOMMAND, SC_KEYMENU, 0L);
    Drain();
    ASSERT_EQ(State(), "title:File");
    QImage highlighted = Bar();
    EXPECT_NE(highlighted, before) << "the highlighted title shows";
    QRect first = bar_->actionGeometry(bar_->actions()[0]);
    QRect second = bar_->actionGeometry(bar_->actions()[1]);
    EXPECT_NE(highlighted.copy(first), before.copy(first));
    EXPECT_EQ(highlighted.copy(second), before.copy(second)) << "only the highlighted title changes";
    PressExpecting(kEscape, "none");
    EXPECT_EQ(Bar(), before) << "the bar is as before once the keyboard left it";
}

#ifndef MENU_KEYS_TYPED
TEST(MenuKeyboard, AWindowWithoutAMenuIgnoresF10AndScKeymenu)
{
    usertest::App();
    WNDCLASS wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.hInstance = 1;
    wc.lpszClassName = const_cast<LPSTR>("NoMenuKeys");
    ASSERT_TRUE(RegisterClass(&wc));
    HWND hwnd = CreateWindow("NoMenuKeys", "No menu", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0, 0, 1,
                             nullptr);
    ASSERT_NE(hwnd, 0);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    Drain();
    EXPECT_EQ(DefWindowProc(hwnd, WM_SYSKEYDOWN, VK_F10, 1L), 0);
    EXPECT_EQ(SendMessage(hwnd, WM_SYSCOMMAND, SC_KEYMENU, 0L), 0);
    Drain();
    EXPECT_TRUE(IsWindow(hwnd));
    DestroyWindow(hwnd);
    Drain();
    UnregisterClass("NoMenuKeys", 1);
}
#endif

} // namespace
