// The window's own scroll bars: what a user's clicks, drags, keys and wheel
// turns send, and that only SetScrollPos moves the thumb, inside the range.
#include <windows.h>

#include "platform/user/widgets/client_widget.h"
#include "platform/user/widgets/frame_widget.h"
#include "platform/user/scroll_bars/scroll_bar.h"
#include "platform/user/windows/window.h"
#include "user_test_support.h"

#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

using usertest::Calls;
using usertest::Drain;

namespace {

// A key message as the window procedure got it, with Ctrl's state then.
struct KeySeen {
    WORD message;
    WORD key;
    bool control;
    bool operator==(const KeySeen&) const = default;
};
// gtest prints KeySeen values through this operator when a comparison fails, so a mismatch reads
// "down 17 with Ctrl" rather than raw bytes.
std::ostream& operator<<(std::ostream& os, const KeySeen& k)
{
    return os << (k.message == WM_KEYDOWN ? "down "
                  : k.message == WM_KEYUP ? "up "
                                          : "other ")
              << k.key << (k.control ? " with Ctrl" : "");
}
// SetUp does not empty this list, so a test that compares it has to clear it first.
std::vector<KeySeen>& Keys()
{
    static std::vector<KeySeen> keys;
    return keys;
}

// Records scroll and key messages, then hands every message on to DefWindowProc so that default
// handling still runs. It never answers a scroll with SetScrollPos, which is why the position
// stays put until a test sets it.
LONG FAR PASCAL ScrollProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    if (message == WM_HSCROLL || message == WM_VSCROLL)
        Calls().push_back({hwnd, message, wParam, lParam});
    // Ctrl is sampled while the message is being handled, because GetKeyState follows the message
    // taken last. Asked after the queue had run, it would give the final state for all keys.
    if (message == WM_KEYDOWN || message == WM_KEYUP)
        Keys().push_back({message, wParam, GetKeyState(VK_CONTROL) < 0});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

struct Seen {
    WORD message;
    WORD code;
    // Signed, because a range may reach below zero: LOWORD yields an unsigned word, and 0xFFCE has
    // to read as -50.
    int16_t position;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s)
{
    return os << (s.message == WM_HSCROLL ? "H" : "V") << s.code << "@" << s.position;
}

std::vector<Seen> Scrolls()
{
    std::vector<Seen> out;
    for (const auto& c : Calls())
        out.push_back({c.message, c.wParam, static_cast<int16_t>(LOWORD(c.lParam))});
    return out;
}

class ScrollBarTest : public ::testing::Test {
public:
    void SetUp() override
    {
        usertest::App();
        // The static runs the registration once per process, as a second one under the same name
        // would fail. Its result is kept, so a failure stops each test at the assertion below.
        static bool registered = [] {
            WNDCLASS wc{};
            wc.lpfnWndProc = ScrollProc;
            wc.hInstance = 1;
            wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
            wc.lpszClassName = const_cast<LPSTR>("TestScroll");
            return RegisterClass(&wc) != 0;
        }();
        ASSERT_TRUE(registered);
        hwnd_ = CreateWindow("TestScroll", "Scroll", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL, 50, 50, 400, 300, 0,
                             0, 1, nullptr);
        ASSERT_NE(hwnd_, 0);
        ShowWindow(hwnd_, SW_SHOW);
        // The ranges go in before the position because SetScrollPos clamps to the current range.
        // Position 100 is the middle of 0..200, which leaves trough on both sides of the thumb for
        // the page clicks and room to drag.
        SetScrollRange(hwnd_, SB_VERT, 0, 200, FALSE);
        SetScrollRange(hwnd_, SB_HORZ, 0, 200, FALSE);
        SetScrollPos(hwnd_, SB_VERT, 100, TRUE);
        Drain();
        // Creating and showing the window may already have been recorded, so the log is emptied
        // once the queue has run dry.
        Calls().clear();
    }
    void TearDown() override
    {
        DestroyWindow(hwnd_);
        Drain();
    }

    QScrollBar* bar(int which) { return user::LookUp(hwnd_)->scrollBar(which)->widget(); }

    // Asks the style where it draws one part of the bar, in the bar's own coordinates. The option
    // is filled by hand since QScrollBar's initStyleOption is protected; a field that differs from
    // the real bar would move the returned rectangle and make clicks miss.
    QRect part(QScrollBar* b, QStyle::SubControl control)
    {
        QStyleOptionSlider opt;
        opt.initFrom(b);
        opt.subControls = QStyle::SC_All;
        opt.orientation = b->orientation();
        opt.minimum = b->minimum();
        opt.maximum = b->maximum();
        // Position and value are separate here: during a drag the slider position moves while the
        // value stays at what SetScrollPos set.
        opt.sliderPosition = b->sliderPosition();
        opt.sliderValue = b->value();
        opt.singleStep = b->singleStep();
        opt.pageStep = b->pageStep();
        opt.upsideDown = false;
        if (b->orientation() == Qt::Horizontal)
            opt.state |= QStyle::State_Horizontal;
        return b->style()->subControlRect(QStyle::CC_ScrollBar, &opt, control, b);
    }

    // Presses and releases at the part's centre, then runs the queue, so the scroll messages have
    // reached ScrollProc when this returns.
    void click(QScrollBar* b, QStyle::SubControl control)
    {
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, part(b, control).center());
        Drain();
    }

    HWND hwnd_ = 0;
};

TEST_F(ScrollBarTest, ClicksAndKeysSendTheirCodesThenEndScrollAndLeaveTheThumb)
{
    struct Case {
        const char* name;
        // The lambdas capture nothing and get the fixture as an argument, so they look up the bar
        // when the case runs.
        std::function<void(ScrollBarTest&)> act;
        WORD code;
    };
    // clang-format off
    const Case cases[] = {
        {"down arrow", [](ScrollBarTest& t) { t.click(t.bar(SB_VERT), QStyle::SC_ScrollBarAddLine); }, SB_LINEDOWN},
        {"up arrow", [](ScrollBarTest& t) { t.click(t.bar(SB_VERT), QStyle::SC_ScrollBarSubLine); }, SB_LINEUP},
        {"trough below", [](ScrollBarTest& t) { t.click(t.bar(SB_VERT), QStyle::SC_ScrollBarAddPage); }, SB_PAGEDOWN},
        {"trough above", [](ScrollBarTest& t) { t.click(t.bar(SB_VERT), QStyle::SC_ScrollBarSubPage); }, SB_PAGEUP},
        {"Home", [](ScrollBarTest& t) { QTest::keyClick(t.bar(SB_VERT), Qt::Key_Home); Drain(); }, SB_TOP},
        {"End", [](ScrollBarTest& t) { QTest::keyClick(t.bar(SB_VERT), Qt::Key_End); Drain(); }, SB_BOTTOM},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        c.act(*this);
        // Line, page, top and bottom codes carry position 0, and so does SB_ENDSCROLL; the drag
        // test covers the codes that carry a real one.
        EXPECT_EQ(Scrolls(), (std::vector<Seen>{{WM_VSCROLL, c.code, 0}, {WM_VSCROLL, SB_ENDSCROLL, 0}}));
        EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 100);
        EXPECT_EQ(bar(SB_VERT)->value(), 100) << "only SetScrollPos moves the thumb";
    }
}

TEST_F(ScrollBarTest, DraggingTracksThenReportsTheReleasePositionAndTheThumbWaitsForSetScrollPos)
{
    QScrollBar* b = bar(SB_VERT);
    // The press must land on the thumb itself; in the trough it would page instead of starting a
    // drag.
    QPoint start = part(b, QStyle::SC_ScrollBarSlider).center();
    QRect groove = part(b, QStyle::SC_ScrollBarGroove);
    QTest::mousePress(b, Qt::LeftButton, Qt::NoModifier, start);
    // Two moves downwards, measured on the groove: if it is 200 pixels high, they end 25 and 50
    // pixels below the start.
    QPoint middle(start.x(), start.y() + groove.height() / 8);
    QPoint end(start.x(), start.y() + groove.height() / 4);
    QTest::mouseMove(b, middle);
    QTest::mouseMove(b, end);
    // Read while the button is still down, because after the release the bar is expected to show
    // 100 again.
    int dragged = b->sliderPosition();
    QTest::mouseRelease(b, Qt::LeftButton, Qt::NoModifier, end);
    Drain();

    std::vector<Seen> seen = Scrolls();
    // The least a drag can give is one SB_THUMBTRACK, one SB_THUMBPOSITION and one SB_ENDSCROLL.
    // Stopping here also keeps the size() - 3 below from wrapping round.
    ASSERT_GE(seen.size(), 3u);
    // Covers all but the last two entries. Writing i + 2 on the left avoids an unsigned
    // subtraction; with four messages it checks entries 0 and 1.
    for (std::size_t i = 0; i + 2 < seen.size(); ++i) {
        EXPECT_EQ(seen[i].code, SB_THUMBTRACK);
        EXPECT_GT(seen[i].position, 100);
    }
    EXPECT_EQ(seen[seen.size() - 3].position, dragged);
    EXPECT_EQ(seen[seen.size() - 2], (Seen{WM_VSCROLL, SB_THUMBPOSITION, static_cast<int16_t>(dragged)}));
    EXPECT_EQ(seen.back(), (Seen{WM_VSCROLL, SB_ENDSCROLL, 0}));
    EXPECT_GT(dragged, 100);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 100);
    EXPECT_EQ(b->value(), 100);
    // This is the program's part of a drag: the thumb goes to the reported position once
    // SetScrollPos is called.
    SetScrollPos(hwnd_, SB_VERT, dragged, TRUE);
    EXPECT_EQ(b->value(), dragged);
}

TEST_F(ScrollBarTest, TheWheelScrollsByLinesOnTheBarItTurns)
{
    QWidget* client = user::LookUp(hwnd_)->frame()->client();
    struct Case {
        const char* name;
        QWidget* target;
        // In Qt's eighths of a degree, where 120 is one notch of a common wheel. A negative y
        // turns towards the user and scrolls down.
        QPoint angle;
        Qt::KeyboardModifiers modifiers;
        WORD message;
        WORD code;
    };
    const Case cases[] = {
        {"down", client, {0, -120}, Qt::NoModifier, WM_VSCROLL, SB_LINEDOWN},
        {"up", client, {0, 120}, Qt::NoModifier, WM_VSCROLL, SB_LINEUP},
        {"sideways", client, {-120, 0}, Qt::NoModifier, WM_HSCROLL, SB_LINEDOWN},
        {"shift", client, {0, -120}, Qt::ShiftModifier, WM_HSCROLL, SB_LINEDOWN},
        {"over the horizontal bar", bar(SB_HORZ), {0, 120}, Qt::NoModifier, WM_HSCROLL, SB_LINEUP},
    };
    // The number of line messages expected for one notch. With Qt's setting at 3 lines this is 3 *
    // 16 = 48, followed by a single SB_ENDSCROLL.
    int lines = QApplication::wheelScrollLines() * 16;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        QPointF at(10, 10);
        // The pixel delta is left null, so the angle alone says how far the wheel turned.
        QWheelEvent wheel(at, c.target->mapToGlobal(at), QPoint(), c.angle, Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(c.target, &wheel);
        Drain(1000);
        std::vector<Seen> expected(static_cast<std::size_t>(lines), Seen{c.message, c.code, 0});
        expected.push_back({c.message, SB_ENDSCROLL, 0});
        EXPECT_EQ(Scrolls(), expected);
    }
}

// With Ctrl the wheel zooms, as programs zoom on Ctrl+Plus and Ctrl+Minus:
// each notch is the keypad's + (away from the user) or - pressed and
// released with Ctrl down, and nothing scrolls.
TEST_F(ScrollBarTest, CtrlWithTheWheelPressesTheKeypadsPlusOrMinusWithCtrlDown)
{
    QWidget* client = user::LookUp(hwnd_)->frame()->client();
    struct Case {
        const char* name;
        int angle;
        std::vector<KeySeen> keys;
    };
    // The order of the cases matters, because a part of a notch carries over from one event to the
    // next: 60 gives no key, and the next 60 completes 120 and presses VK_ADD. The -240 before
    // them is two whole notches and leaves no remainder.
    const Case cases[] = {
        {"a notch away", 120, {{WM_KEYDOWN, VK_ADD, true}, {WM_KEYUP, VK_ADD, true}}},
        {"two notches towards",
         -240,
         {{WM_KEYDOWN, VK_SUBTRACT, true},
          {WM_KEYUP, VK_SUBTRACT, true},
          {WM_KEYDOWN, VK_SUBTRACT, true},
          {WM_KEYUP, VK_SUBTRACT, true}}},
        {"half a notch: nothing yet", 60, {}},
        {"the other half", 60, {{WM_KEYDOWN, VK_ADD, true}, {WM_KEYUP, VK_ADD, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        Keys().clear();
        QPointF at(10, 10);
        // Ctrl is given as the event's modifier and no Ctrl key is pressed, yet the key messages
        // must show it as down.
        QWheelEvent wheel(at, client->mapToGlobal(at), QPoint(), QPoint(0, c.angle), Qt::NoButton, Qt::ControlModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &wheel);
        Drain();
        EXPECT_EQ(Keys(), c.keys);
        EXPECT_EQ(Scrolls(), std::vector<Seen>{});
    }
}

// GetKeyState answers for the input message taken last: each key message
// carries the modifiers of its event, also when several wait in the queue,
// and a message sent in between sees the state of the last one taken.
TEST_F(ScrollBarTest, GetKeyStateFollowsTheKeyMessagesAsTheyAreTaken)
{
    QWidget* frame = user::LookUp(hwnd_)->frame();
    Keys().clear();
    // All four clicks are made before the queue runs, so their messages wait together. For a click
    // with ControlModifier QTest also presses and releases Ctrl itself, hence the VK_CONTROL pairs
    // in the expected list.
    QTest::keyClick(frame, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(frame, Qt::Key_B);
    QTest::keyClick(frame, Qt::Key_Equal, Qt::ControlModifier);
    // KeypadModifier is what makes this minus arrive as VK_SUBTRACT.
    QTest::keyClick(frame, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier);
    Drain();
    // clang-format off
    const std::vector<KeySeen> expected = {
        {WM_KEYDOWN, VK_CONTROL, true}, {WM_KEYDOWN, 'A', true}, {WM_KEYUP, 'A', true}, {WM_KEYUP, VK_CONTROL, false},
        {WM_KEYDOWN, 'B', false}, {WM_KEYUP, 'B', false},
        {WM_KEYDOWN, VK_CONTROL, true}, {WM_KEYDOWN, VK_OEM_PLUS, true}, {WM_KEYUP, VK_OEM_PLUS, true},
        {WM_KEYUP, VK_CONTROL, false},
        {WM_KEYDOWN, VK_CONTROL, true}, {WM_KEYDOWN, VK_SUBTRACT, true}, {WM_KEYUP, VK_SUBTRACT, true},
        {WM_KEYUP, VK_CONTROL, false},
    };
    // clang-format on
    EXPECT_EQ(Keys(), expected);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0) << "released, as the last message taken says";

    QTest::keyPress(frame, Qt::Key_Shift, Qt::ShiftModifier);
    Drain();
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_EQ(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(GetKeyState('A'), 0) << "only Shift, Ctrl and Alt are kept";
    Keys().clear();
    // SendMessage calls the procedure directly, past the queue, so the key state is still that of
    // the Shift press.
    SendMessage(hwnd_, WM_KEYDOWN, 'C', 1);
    EXPECT_EQ(Keys(), (std::vector<KeySeen>{{WM_KEYDOWN, 'C', false}}));
    EXPECT_LT(GetKeyState(VK_SHIFT), 0) << "a message sent changes nothing";
    QTest::keyRelease(frame, Qt::Key_Shift, Qt::NoModifier);
    Drain();
    EXPECT_EQ(GetKeyState(VK_SHIFT), 0);
}

TEST_F(ScrollBarTest, ThePositionStaysInsideTheRange)
{
    struct Case {
        int16_t min, max, set, expected;
    };
    // Columns are minimum, maximum, requested and resulting position. In {10, 20, 0, 10} the
    // request lies below the range and becomes 10; in {-50, 50, -60, -50} the same happens under a
    // negative minimum.
    const Case cases[] = {
        {0, 200, 150, 150}, {0, 200, 250, 200}, {0, 200, -5, 0}, {10, 20, 0, 10}, {-50, 50, -60, -50}};
    for (const Case& c : cases) {
        SetScrollRange(hwnd_, SB_HORZ, c.min, c.max, TRUE);
        SetScrollPos(hwnd_, SB_HORZ, c.set, TRUE);
        EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), c.expected) << c.min << ".." << c.max << " set " << c.set;
        EXPECT_EQ(bar(SB_HORZ)->value(), c.expected);
        int16_t lo = 0, hi = 0;
        GetScrollRange(hwnd_, SB_HORZ, &lo, &hi);
        EXPECT_EQ(lo, c.min);
        EXPECT_EQ(hi, c.max);
    }
    // A range that shrinks below the position pulls the thumb in; the
    // previous position is SetScrollPos's result.
    SetScrollRange(hwnd_, SB_HORZ, 0, 300, TRUE);
    // The last case left the position at -50, and the new range 0..300 pulled it up to 0, which is
    // the previous position returned here.
    EXPECT_EQ(SetScrollPos(hwnd_, SB_HORZ, 280, TRUE), 0);
    SetScrollRange(hwnd_, SB_HORZ, 0, 100, TRUE);
    EXPECT_EQ(GetScrollPos(hwnd_, SB_HORZ), 100);
    EXPECT_EQ(SetScrollPos(hwnd_, SB_HORZ, 3, TRUE), 100);
}

TEST_F(ScrollBarTest, AnEmptyRangeHidesTheBarAndTheClientGrowsIntoItsPlace)
{
    RECT before, after;
    GetClientRect(hwnd_, &before);
    // Equal ends make the range empty. The horizontal bar keeps its own range and stays, so the
    // client grows in width but not in height.
    SetScrollRange(hwnd_, SB_VERT, 0, 0, TRUE);
    GetClientRect(hwnd_, &after);
    EXPECT_FALSE(bar(SB_VERT)->isVisible());
    EXPECT_GT(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    SetScrollRange(hwnd_, SB_VERT, 0, 10, TRUE);
    GetClientRect(hwnd_, &after);
    EXPECT_TRUE(bar(SB_VERT)->isVisible());
    EXPECT_EQ(after.right, before.right);
}

} // namespace
