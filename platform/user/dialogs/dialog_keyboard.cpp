/*
 * Filters the application's events and turns chosen key presses inside one dialog into posted key
 * messages. The kind of control that holds the focused widget decides which keys are taken; the
 * rest go on to the widgets. The Shift state is queued in the dialog's record beside each posted
 * message, since the message itself does not carry it. The filter works from construction to
 * destruction, but lets events pass once the dialog has ended or while it is disabled.
 */
#include "platform/user/dialogs/dialog_keyboard.h"

#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/widgets/frame_widget.h"
#include "platform/user/windows/window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace user::dialogs {
namespace {

struct Route {
    WORD message = 0;
    WORD virtualKey = 0;
    bool shift = false;
};

bool IsLetterOrDigit(WORD vk)
{
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

// The message a key press becomes, or message 0 when the widgets keep it.
Route RouteFor(const QKeyEvent& key, ControlKind focus)
{
    Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    bool shift = (mods & Qt::ShiftModifier) != 0;
    bool alt = (mods & Qt::AltModifier) != 0;
    bool control = (mods & Qt::ControlModifier) != 0;
    // Qt reports Shift+Tab as a key of its own, so it is turned back into Tab with Shift set.
    if (key.key() == Qt::Key_Backtab && !alt && !control)
        return {WM_KEYDOWN, VK_TAB, true};
    WORD vk = VirtualKeyFor(key.key());
    if (vk == 0 || control)
        return {};
    if (alt)
        return IsLetterOrDigit(vk) ? Route{WM_SYSKEYDOWN, vk, shift} : Route{};
    switch (vk) {
    case VK_TAB: return {WM_KEYDOWN, vk, shift};
    case VK_RETURN:
    case VK_ESCAPE: return {WM_KEYDOWN, vk, shift};
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    // An edit field keeps the arrows to move its caret. For a list box they are posted, and
    // HandleKey then leaves them to the control.
    case VK_DOWN: return focus == ControlKind::Edit ? Route{} : Route{WM_KEYDOWN, vk, shift};
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT: return focus == ControlKind::ListBox ? Route{WM_KEYDOWN, vk, shift} : Route{};
    case VK_SPACE: return focus == ControlKind::Button ? Route{WM_KEYDOWN, vk, shift} : Route{};
    }
    if (IsLetterOrDigit(vk) && focus != ControlKind::Edit && !shift)
        return {WM_KEYDOWN, vk, shift};
    return {};
}

// The control whose widget holds this widget, else the dialog.
HWND ControlHolding(HWND dialog, QWidget* widget)
{
    for (HWND child : ChildrenOf(dialog)) {
        Window* w = LookUp(child);
        // The event may go to a widget nested inside the control's own, so ancestors are checked
        // too.
        if (w && w->widget && (w->widget == widget || w->widget->isAncestorOf(widget)))
            return child;
    }
    return dialog;
}

} // namespace

DialogKeyboard::DialogKeyboard(HWND dialog) : dialog_(dialog)
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

DialogKeyboard::~DialogKeyboard()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool DialogKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    Window* dialog = LookUp(dialog_);
    Dialog* record = FindDialog(dialog_);
    if (!widget || !dialog || !record || record->ended || !dialog->widget || !dialog->enabled)
        return false;
    // The filter sees the keys of every window in the application, so those outside this dialog,
    // such as in a second dialog opened over it, must pass.
    if (widget->window() != dialog->widget.data())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    HWND target = ControlHolding(dialog_, widget);
    Route route = RouteFor(*key, KindOf(target));
    if (route.message == 0)
        return false;
    key->accept();
    // Qt asks with ShortcutOverride before it sends the KeyPress. Posting only on the KeyPress
    // keeps one press from becoming two messages.
    if (event->type() == QEvent::ShortcutOverride)
        return true; // a key for us, not for a Qt shortcut
    // Laid out as Windows does it: repeat count 1 in the low word, bit 29 for Alt held, bit 30 for
    // a key that was already down.
    LONG lParam = 1;
    if (route.message == WM_SYSKEYDOWN)
        lParam |= 0x20000000L;
    if (key->isAutoRepeat())
        lParam |= 0x40000000L;
    // Recorded only after a successful post; a leftover entry would lend its Shift state to a
    // later press of the same key.
    if (PostMessage(target, route.message, route.virtualKey, lParam))
        record->keys.push_back(PostedKey{target, route.message, route.virtualKey, route.shift});
    return true;
}

} // namespace user::dialogs
