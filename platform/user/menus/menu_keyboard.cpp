#include "platform/user/menus/menu_keyboard.h"

#include "platform/user/widgets/frame_widget.h"
#include "platform/user/windows/window.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionMenuItem>

namespace user {
namespace {

// A menu bar that also shows the title highlighted from the keyboard (the
// bar has the focus then, and no pop-up of it is open) as an open one: the
// style highlights a bar title only while it is open. With the mouse, or
// no key used, it is drawn exactly as Qt's own.
class KeyboardMenuBar : public QMenuBar {
public:
    using QMenuBar::QMenuBar;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QMenuBar::paintEvent(event);
        QAction* active = activeAction();
        if (!hasFocus() || !active || (active->menu() && active->menu()->isVisible()))
            return;
        QStyleOptionMenuItem option;
        initStyleOption(&option, active);
        option.rect = actionGeometry(active);
        option.state |= QStyle::State_Selected | QStyle::State_Sunken;
        QPainter painter(this);
        painter.setClipRect(option.rect);
        style()->drawControl(QStyle::CE_MenuBarItem, &option, &painter, this);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QMenuBar::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QMenuBar::focusOutEvent(event);
        update();
    }
};

bool& Entering()
{
    static bool entering = false;
    return entering;
}

QChar FirstLetter(const QAction* action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    return text.isEmpty() ? QChar() : text.at(0).toUpper();
}

bool Reachable(const QAction* action)
{
    return action->isVisible() && !action->isSeparator() && action->isEnabled();
}

// The next action after the current one (from the first when none is) that
// begins with the letter, round to the start; null when none does.
QAction* NextBeginningWith(const QList<QAction*>& actions, QAction* current, QChar letter)
{
    qsizetype count = actions.size();
    qsizetype from = actions.indexOf(current);
    for (qsizetype step = 1; step <= count; ++step) {
        QAction* candidate = actions.at(((from < 0 ? -1 : from) + step + count) % count);
        if (Reachable(candidate) && FirstLetter(candidate) == letter)
            return candidate;
    }
    return nullptr;
}

// A letter or digit typed alone (or with Shift): the key a title or item is
// sought by.
QChar TypedLetter(const QKeyEvent* event)
{
    Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods != Qt::NoModifier || event->text().size() != 1 || !event->text().at(0).isLetterOrNumber())
        return QChar();
    return event->text().at(0).toUpper();
}

void SendKey(QWidget* to, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &press);
}

// Moves the bar's highlight to a title without opening it: Qt's own Right
// key, as often as it takes (it goes round).
void HighlightTitle(QMenuBar* bar, QAction* title)
{
    for (qsizetype i = 0; i < bar->actions().size() && bar->activeAction() != title; ++i)
        SendKey(bar, Qt::Key_Right);
}

class MenuKeys : public QObject {
public:
    explicit MenuKeys(QMenuBar* bar) : QObject(bar), bar_(bar) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == bar_)
            return barKey(key);
        if (auto* menu = qobject_cast<QMenu*>(watched))
            return menuKey(menu, key);
        return false;
    }

private:
    bool barKey(QKeyEvent* key)
    {
        if (!bar_->hasFocus() || !bar_->activeAction())
            return false;
        if (key->key() == Qt::Key_F10) {
            SendKey(bar_, Qt::Key_Escape); // leaves, the focus back where it was
            return true;
        }
        QChar letter = TypedLetter(key);
        if (letter.isNull())
            return false;
        if (QAction* title = NextBeginningWith(bar_->actions(), bar_->activeAction(), letter))
            HighlightTitle(bar_, title);
        return true;
    }

    bool menuKey(QMenu* menu, QKeyEvent* key)
    {
        if (key->key() == Qt::Key_F10) {
            // Closes the pop-up and leaves the bar.
            SendKey(menu, Qt::Key_Escape);
            if (bar_->hasFocus())
                SendKey(bar_, Qt::Key_Escape);
            return true;
        }
        QChar letter = TypedLetter(key);
        if (letter.isNull())
            return false;
        if (QAction* item = NextBeginningWith(menu->actions(), menu->activeAction(), letter))
            menu->setActiveAction(item);
        return true;
    }

    QMenuBar* bar_;
};

void WatchMenus(const QList<QAction*>& actions, MenuKeys* keys)
{
    for (QAction* action : actions) {
        if (QMenu* menu = action->menu()) {
            menu->installEventFilter(keys);
            WatchMenus(menu->actions(), keys);
        }
    }
}

} // namespace

QMenuBar* MakeMenuBar(QWidget* parent)
{
    return new KeyboardMenuBar(parent);
}

void EnableMenuKeyboard(QMenuBar* bar)
{
    if (!bar)
        return;
    auto* keys = new MenuKeys(bar);
    bar->installEventFilter(keys);
    WatchMenus(bar->actions(), keys);
}

BOOL EnterMenuKeyboard(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    FrameWidget* frame = window && !window->destroyed ? window->frame() : nullptr;
    QMenuBar* bar = frame ? frame->menuBar() : nullptr;
    if (!bar || !bar->isVisible() || bar->actions().isEmpty())
        return FALSE;
    if (MenuKeyboardActive(bar))
        return TRUE;
    // Qt's bar enters its keyboard mode on Alt pressed and released alone
    // in its window: the same events, as the bar's parent gets them (while
    // they go, the bar counts as having the keyboard, so that the frame
    // passes none of them on as a key of the window's).
    QWidget* parent = bar->parentWidget();
    Entering() = true;
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(parent, &override);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QCoreApplication::sendEvent(parent, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    QCoreApplication::sendEvent(parent, &release);
    Entering() = false;
    return MenuKeyboardActive(bar) ? TRUE : FALSE;
}

bool MenuKeyboardActive(const QMenuBar* bar)
{
    if (!bar)
        return false;
    if (Entering() || (bar->hasFocus() && bar->activeAction()))
        return true;
    QAction* open = bar->activeAction();
    return open && open->menu() && open->menu()->isVisible();
}

} // namespace user
