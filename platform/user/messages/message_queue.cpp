// The queue and the Windows calls over it: GetMessage, PeekMessage,
// PostMessage, SendMessage, DispatchMessage, TranslateMessage,
// PostQuitMessage.
#include "platform/user/messages/message_queue.h"

#include "platform/user/input/key_state.h"

#include "platform/user/widgets/retired_widgets.h"
#include "platform/user/windows/window.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>

namespace user {
namespace {

// The window must match exactly, so a parent's handle does not let its children's messages
// through. The range includes both ends: first and last both 0x0200 pass WM_MOUSEMOVE alone.
bool Matches(const MSG& msg, HWND hwnd, WORD first, WORD last)
{
    if (hwnd != 0 && msg.hwnd != hwnd)
        return false;
    if (first == 0 && last == 0)
        return true;
    return msg.message >= first && msg.message <= last;
}

// Milliseconds since the first call, which itself starts the clock, so only differences between
// two times mean anything.
DWORD MessageTime()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return static_cast<DWORD>(clock.elapsed());
}

POINT CursorPoint()
{
    POINT pt{0, 0};
    if (QCoreApplication::instance()) {
        QPoint p = QCursor::pos();
        // Narrowed to 16 bits signed: x = 40000 would come out as -25536.
        pt.x = static_cast<int16_t>(p.x());
        pt.y = static_cast<int16_t>(p.y());
    }
    return pt;
}

// A visible window (in creation order) that waits for painting.
HWND WindowToPaint(HWND filter)
{
    for (HWND hwnd : WindowOrder()) {
        Window* w = LookUp(hwnd);
        if (!w || w->destroyed || !w->visible || w->update.isEmpty())
            continue;
        if (filter != 0 && hwnd != filter)
            continue;
        // A window is painted only while its parents are shown.
        bool shown = true;
        // Climbs from the parent up to and including the first window that is not a child; one
        // hidden link holds the painting back. A top-level window skips the climb.
        for (Window* p = LookUp(w->parent); p && w->isChild(); p = p->isChild() ? LookUp(p->parent) : nullptr) {
            if (!p->visible) {
                shown = false;
                break;
            }
        }
        if (shown)
            return hwnd;
    }
    return 0;
}

} // namespace

void MessageQueue::post(const MSG& msg)
{
    // Mouse movements are merged, as Windows keeps only the latest.
    if (msg.message == WM_MOUSEMOVE && !posted_.empty() && posted_.back().msg.message == WM_MOUSEMOVE &&
        posted_.back().msg.hwnd == msg.hwnd) {
        posted_.back().msg = msg;
        return;
    }
    posted_.push_back({msg, -1});
}

void MessageQueue::postInput(const MSG& msg, uint8_t keyState)
{
    posted_.push_back({msg, keyState});
}

void MessageQueue::postQuit(int exitCode)
{
    // A flag rather than a queue entry, so messages posted after it still come out first. A second
    // call before the quit is taken replaces the exit code.
    quit_ = true;
    quitCode_ = exitCode;
}

bool MessageQueue::next(MSG& msg, HWND hwnd, WORD first, WORD last, bool remove)
{
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!Matches(it->msg, hwnd, first, last))
            continue;
        msg = it->msg;
        if (remove) {
            if (it->keyState >= 0)
                SetCurrentKeyState(static_cast<uint8_t>(it->keyState));
            posted_.erase(it);
        }
        return true;
    }
    // The filter is not asked: a quit is returned for any window and range once no posted message
    // matches, even if others still wait.
    if (quit_) {
        msg = MSG{};
        msg.message = WM_QUIT;
        // An exit code of -1 becomes 0xFFFF here; RunModalLoop casts to int16_t to get -1 back
        // before it posts the quit again.
        msg.wParam = static_cast<WORD>(quitCode_);
        msg.time = MessageTime();
        msg.pt = CursorPoint();
        if (remove)
            quit_ = false;
        return true;
    }
    MSG paint{};
    paint.message = WM_PAINT;
    // Only the range is tested here, as paint.hwnd is still 0; WindowToPaint applies the window
    // filter. Nothing is dequeued even with remove set, so the same window can come up again until
    // its update region is empty.
    if (Matches(paint, 0, first, last)) {
        if (HWND target = WindowToPaint(hwnd)) {
            paint.hwnd = target;
            paint.time = MessageTime();
            paint.pt = CursorPoint();
            msg = paint;
            return true;
        }
    }
    return false;
}

void MessageQueue::forget(HWND hwnd)
{
    posted_.erase(
        std::remove_if(posted_.begin(), posted_.end(), [hwnd](const Posted& p) { return p.msg.hwnd == hwnd; }),
        posted_.end());
}

void MessageQueue::rememberChar(WORD virtualKey, char character)
{
    chars_.emplace_back(virtualKey, character);
    // Characters whose key message is never translated would pile up; the 65th entry pushes out
    // the oldest.
    if (chars_.size() > 64)
        chars_.pop_front();
}

bool MessageQueue::takeChar(WORD virtualKey, char& character)
{
    for (auto it = chars_.begin(); it != chars_.end(); ++it) {
        if (it->first == virtualKey) {
            character = it->second;
            // Drops the entries before the match too, since their keys were passed over: with A,
            // B, C waiting, taking B leaves only C.
            chars_.erase(chars_.begin(), it + 1);
            return true;
        }
    }
    return false;
}

MessageQueue& Queue()
{
    static MessageQueue queue;
    return queue;
}

void PumpHostEvents(bool wait)
{
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

} // namespace user

using user::Queue;

BOOL GetMessage(LPMSG lpMsg, HWND hWnd, WORD wMsgFilterMin, WORD wMsgFilterMax)
{
    if (!lpMsg)
        return FALSE;
    user::RetiredWidgets::instance().deleteAll();
    bool pumped = false;
    for (;;) {
        // WM_QUIT gives FALSE but *lpMsg is still filled in, so the caller can read the exit code
        // from wParam.
        if (Queue().next(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, true))
            return lpMsg->message == WM_QUIT ? FALSE : TRUE;
        if (!QCoreApplication::instance()) {
            // Without a host there is nothing to wait for: an empty queue
            // would never fill. End the loop as a quit would.
            *lpMsg = MSG{};
            lpMsg->message = WM_QUIT;
            return FALSE;
        }
        // First take in what Qt has ready, then sleep until more comes.
        user::PumpHostEvents(pumped);
        pumped = true;
    }
}

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, WORD wMsgFilterMin, WORD wMsgFilterMax, WORD wRemoveMsg)
{
    if (!lpMsg)
        return FALSE;
    user::RetiredWidgets::instance().deleteAll();
    if (Queue().next(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0))
        return TRUE;
    // Qt is asked only when the first look finds nothing, and without waiting; handlers run here
    // may fill the queue for the second look.
    user::PumpHostEvents(false);
    return Queue().next(*lpMsg, hWnd, wMsgFilterMin, wMsgFilterMax, (wRemoveMsg & PM_REMOVE) != 0) ? TRUE : FALSE;
}

namespace user {

bool PostInput(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam, int keyState)
{
    user::Window* window = user::LookUp(hWnd);
    // Handle 0 is accepted as a message for no window; EndModalLoop posts one to make GetMessage
    // return, so that its loop sees the flag.
    if (hWnd != 0 && (!window || window->destroyed))
        return false;
    MSG msg{};
    msg.hwnd = hWnd;
    msg.message = wMsg;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = user::MessageTime();
    msg.pt = user::CursorPoint();
    if (keyState >= 0)
        Queue().postInput(msg, static_cast<uint8_t>(keyState));
    else
        Queue().post(msg);
    return true;
}

} // namespace user

BOOL PostMessage(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam)
{
    return user::PostInput(hWnd, wMsg, wParam, lParam, -1) ? TRUE : FALSE;
}

LONG SendMessage(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam)
{
    user::Window* window = user::LookUp(hWnd);
    if (!window || !window->proc)
        return 0;
    // Runs the procedure at once, inside the caller and ahead of everything queued. Unlike
    // PostInput, this does not refuse a window marked destroyed.
    return window->proc(hWnd, wMsg, wParam, lParam);
}

LONG DispatchMessage(LPMSG lpMsg)
{
    if (!lpMsg)
        return 0;
    user::Window* window = user::LookUp(lpMsg->hwnd);
    if (!window || !window->proc)
        return 0;
    return window->proc(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

BOOL TranslateMessage(LPMSG lpMsg)
{
    if (!lpMsg || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN))
        return FALSE;
    char character = 0;
    if (!Queue().takeChar(lpMsg->wParam, character))
        return FALSE;
    // Goes to the back of the queue, behind what already waits. The step through unsigned char
    // stops sign extension where char is signed: 0xE9 gives 0x00E9, not 0xFFE9.
    PostMessage(lpMsg->hwnd, lpMsg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                static_cast<WORD>(static_cast<unsigned char>(character)), lpMsg->lParam);
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    Queue().postQuit(nExitCode);
}
