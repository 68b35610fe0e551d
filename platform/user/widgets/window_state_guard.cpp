/*
 * Filters a window's state changes and, when a refused state appears, clears it from a zero timer.
 */
#include "platform/user/widgets/window_state_guard.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace user {

WindowStateGuard::WindowStateGuard(QWidget* window, bool allowMinimize, bool allowMaximize)
    : QObject(window), allowMinimize_(allowMinimize), allowMaximize_(allowMaximize)
{
    window->installEventFilter(this);
}

bool WindowStateGuard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::WindowStateChange || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    Qt::WindowStates refused;
    if (!allowMinimize_)
        refused |= Qt::WindowMinimized;
    if (!allowMaximize_)
        refused |= Qt::WindowMaximized | Qt::WindowFullScreen;
    if (!(window->windowState() & refused))
        return false;
    // Undone once the change has run its course, not from inside it.
    QPointer<QWidget> guarded = window;
    // The state is read afresh when the timer fires, since it may have changed by then. Clearing
    // just the refused bits leaves a maximised window maximised when its minimising is undone.
    QTimer::singleShot(0, window, [guarded, refused] {
        if (!guarded || !guarded->isVisible())
            return;
        Qt::WindowStates state = guarded->windowState();
        if (state & refused)
            guarded->setWindowState(state & ~refused);
    });
    // The event is not swallowed, so the window still handles the change itself.
    return false;
}

} // namespace user
