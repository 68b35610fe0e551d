#include "platform/user/messages/modal_loop.h"

#include "platform/user/windows/window.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace user {

HWND TopLevelOf(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    while (window && window->isChild()) {
        Window* parent = LookUp(window->parent);
        if (!parent)
            break;
        hwnd = window->parent;
        window = parent;
    }
    return window ? hwnd : 0;
}

void EndModalLoop(bool& ended)
{
    ended = true;
    PostMessage(0, WM_NULL, 0, 0L);
}

namespace {

// The owner's window becomes active again and the keyboard focus goes
// back to the widget that had it before the loop began (disabling the
// owner took it away), so that the next key reaches it.
void GiveBackFocus(HWND top, const QPointer<QWidget>& focus)
{
    Window* window = LookUp(top);
    if (!window || window->destroyed || !window->enabled || !window->widget || !window->widget->isVisible())
        return;
    QWidget* widget = window->widget;
    widget->activateWindow();
    if (focus && focus->window() == widget && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::ActiveWindowFocusReason);
}

} // namespace

bool RunModalLoop(HWND owner, const bool& ended, const std::function<bool(MSG&)>& filter)
{
    HWND top = TopLevelOf(owner);
    QPointer<QWidget> focus = QApplication::focusWidget();
    bool reenable = top != 0 && !EnableWindow(top, FALSE);
    bool quit = false;
    MSG msg;
    while (!ended) {
        if (!GetMessage(&msg, 0, 0, 0)) {
            PostQuitMessage(static_cast<int16_t>(msg.wParam));
            quit = true;
            break;
        }
        if (filter && filter(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (reenable && IsWindow(top))
        EnableWindow(top, TRUE);
    GiveBackFocus(top, focus);
    return !quit;
}

} // namespace user
