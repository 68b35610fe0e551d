/*
 * Arranges a window's menu bar, client area and scroll bars, and translates Qt's events for the
 * frame into window messages. Sizes run one way: clientRectFor works out the client area,
 * layoutChildren places the children by it, and reportClient passes the size on in GDI pixels. A
 * resize or a new menu bar goes through relayout, which keeps that order. Key events pass from the
 * menu check to PostKey, which builds the message, its lParam and the modifier state. Handlers
 * that need the Window look it up from hwnd_ and stop if it is gone.
 */
#include "platform/user/widgets/frame_widget.h"

#include "platform/user/input/key_state.h"

#include "platform/user/widgets/client_widget.h"
#include "platform/user/menus/menu_keyboard.h"
#include "platform/user/widgets/pixel_scale.h"
#include "platform/user/widgets/retired_widgets.h"
#include "platform/user/scroll_bars/scroll_bar.h"
#include "platform/user/windows/window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>

namespace user {

FrameWidget::FrameWidget(HWND hwnd, DWORD style, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
{
    // The client must exist before layoutChildren, which uses it without a test. A scroll bar
    // pointer stays null when its style bit is missing, so the code tests each one before use.
    client_ = new ClientWidget(hwnd, this);
    if (style & WS_HSCROLL) {
        barWidgets_[SB_HORZ] = new QScrollBar(Qt::Horizontal, this);
        bars_[SB_HORZ] = new ScrollBar(hwnd, SB_HORZ, barWidgets_[SB_HORZ]);
    }
    if (style & WS_VSCROLL) {
        barWidgets_[SB_VERT] = new QScrollBar(Qt::Vertical, this);
        bars_[SB_VERT] = new ScrollBar(hwnd, SB_VERT, barWidgets_[SB_VERT]);
    }
    if (barWidgets_[SB_HORZ] && barWidgets_[SB_VERT]) {
        corner_ = new QWidget(this);
        corner_->setAutoFillBackground(true);
    }
    // Focus given to the frame lands on the client widget. That one handles no keys, so Qt passes
    // them up to the key handlers here.
    setFocusProxy(client_);
    layoutChildren();
}

FrameWidget::~FrameWidget() = default;

ScrollBar* FrameWidget::scrollBar(int bar) const
{
    return bar == SB_HORZ || bar == SB_VERT ? bars_[bar] : nullptr;
}

void FrameWidget::setMenuBar(QMenuBar* menuBar)
{
    if (menuBar_ == menuBar)
        return;
    // The old bar is hidden now and deleted at a later message retrieval, so this can run from
    // within one of its own handlers.
    if (menuBar_)
        RetiredWidgets::instance().retire(menuBar_);
    menuBar_ = menuBar;
    if (menuBar_) {
        menuBar_->setParent(this);
        menuBar_->setNativeMenuBar(false);
        // Changing a widget's parent hides it, so it has to be shown again.
        menuBar_->show();
    }
    relayout();
}

QRect FrameWidget::clientRectFor(QSize size) const
{
    // The menu bar's height comes from its size hint, not its geometry, so the result holds before
    // any layout has run.
    int top = menuBar_ ? menuBar_->sizeHint().height() : 0;
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    bool hbar = bars_[SB_HORZ] && bars_[SB_HORZ]->wanted();
    bool vbar = bars_[SB_VERT] && bars_[SB_VERT]->wanted();
    int width = size.width() - (vbar ? extent : 0);
    int height = size.height() - top - (hbar ? extent : 0);
    // A frame smaller than its bars gives an empty client area, not a negative one.
    return QRect(0, top, std::max(width, 0), std::max(height, 0));
}

QSize FrameWidget::sizeForClient(QSize client) const
{
    // Measures what menu and bars take from a size large enough to stay clear of the clamp at 0.
    // With a 20-pixel menu and a 16-pixel vertical bar the probe is 9984 x 9980, so a client of
    // 300 x 200 needs 316 x 220.
    QRect probe = clientRectFor(QSize(10000, 10000));
    return QSize(client.width() + 10000 - probe.width(), client.height() + 10000 - probe.height());
}

void FrameWidget::layoutChildren()
{
    QRect area = clientRectFor(size());
    int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (menuBar_)
        menuBar_->setGeometry(0, 0, width(), area.top());
    client_->setGeometry(area);
    bool hbar = bars_[SB_HORZ] && bars_[SB_HORZ]->wanted();
    bool vbar = bars_[SB_VERT] && bars_[SB_VERT]->wanted();
    if (barWidgets_[SB_HORZ]) {
        barWidgets_[SB_HORZ]->setVisible(hbar);
        // QRect's bottom() is the last row inside: an area from 20 with height 100 ends at 119,
        // and the bar starts at 120. The same holds for right() below.
        barWidgets_[SB_HORZ]->setGeometry(0, area.bottom() + 1, area.width(), extent);
    }
    if (barWidgets_[SB_VERT]) {
        barWidgets_[SB_VERT]->setVisible(vbar);
        barWidgets_[SB_VERT]->setGeometry(area.right() + 1, area.top(), extent, area.height());
    }
    if (corner_) {
        corner_->setVisible(hbar && vbar);
        corner_->setGeometry(area.right() + 1, area.bottom() + 1, extent, extent);
    }
}

void FrameWidget::reportClient()
{
    Window* window = LookUp(hwnd_);
    if (!window || window->destroyed)
        return;
    QRect area = clientRectFor(size());
    int width = LogicalToGdi(this, area.width()), height = LogicalToGdi(this, area.height());
    // An unchanged size sends no second WM_SIZE, but a window still without a surface goes on to
    // resizeClient.
    if (width == window->clientWidth && height == window->clientHeight && window->surface)
        return;
    window->resizeClient(width, height);
    // Before creation is complete the new size goes to the Window, but the window procedure gets
    // no WM_SIZE.
    if (!window->created)
        return;
    WORD kind = isMinimized() ? SIZEICONIC : (isMaximized() ? SIZEFULLSCREEN : SIZENORMAL);
    SendMessage(hwnd_, WM_SIZE, kind, MAKELONG(static_cast<WORD>(width), static_cast<WORD>(height)));
}

void FrameWidget::relayout()
{
    layoutChildren();
    reportClient();
}

void FrameWidget::showClientPixels(const QRect& gdiRect)
{
    // Position and size are rounded separately, so a pixel is added to each extent: at 1.5 GDI
    // pixels per logical pixel a width of 2 becomes 1.33, rounds to 1 and is widened to 2.
    QRect logical(GdiToLogical(client_, gdiRect.left()), GdiToLogical(client_, gdiRect.top()),
                  GdiToLogical(client_, gdiRect.width()) + 1, GdiToLogical(client_, gdiRect.height()) + 1);
    client_->update(logical);
}

void FrameWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void FrameWidget::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    Window* window = LookUp(hwnd_);
    if (!window || window->destroyed || !window->created)
        return;
    // The client area's top-left corner: on the screen for a top-level
    // window, in the parent's client area for a child.
    QPoint origin = isWindow() ? client_->mapToGlobal(QPoint(0, 0)) : pos() + client_->pos();
    SendMessage(
        hwnd_, WM_MOVE, 0,
        MAKELONG(static_cast<WORD>(LogicalToGdi(this, origin.x())), static_cast<WORD>(LogicalToGdi(this, origin.y()))));
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The program decides: the request goes the Windows way, through
    // DefWindowProc's SC_CLOSE to the window procedure's WM_CLOSE.
    event->ignore();
    Window* window = LookUp(hwnd_);
    if (!window || window->destroyed || !window->enabled)
        return;
    if (window->cls && (window->cls->style & CS_NOCLOSE))
        return;
    // Posted, not sent, so that the program acts on it from its message loop, after this handler
    // has returned.
    PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// Letters and digits have their ASCII codes as virtual keys, and the function keys run on from
// 0x70, so F10 is 0x70 + 9 = 0x79. Other keys go through the switch; for a result of 0 PostKey
// posts nothing.
WORD VirtualKeyFor(int key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<WORD>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<WORD>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<WORD>(0x70 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    // Qt names a key by the character it gives, so the same key can come as Equal or, with Shift,
    // as Plus. Both must yield one code.
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return VK_OEM_MINUS;
    }
    return 0;
}

namespace {

void PostKey(HWND hwnd, QKeyEvent* event, bool down)
{
    WORD vk = VirtualKeyFor(event->key());
    if (vk == 0)
        return;
    // VirtualKeyFor sees no modifiers, so the keypad's plus and minus are told from the main ones
    // here.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (vk == VK_OEM_PLUS)
            vk = VK_ADD;
        else if (vk == VK_OEM_MINUS)
            vk = VK_SUBTRACT;
    }
    bool alt = (event->modifiers() & Qt::AltModifier) != 0;
    // Alt itself and F10 are system keys, as Windows sends them (F10 without
    // the context bit); DefWindowProc takes F10 to the menu bar.
    bool system = alt || vk == VK_MENU || vk == VK_F10;
    if (vk == VK_MENU)
        alt = down; // Alt's own release comes with the modifier gone
    // lParam: repeat count 1, the context bit (29) with Alt, the previous
    // state (30) and the transition (31) as Windows sets them.
    DWORD lParam = 1;
    if (alt)
        lParam |= 0x20000000u;
    if (event->isAutoRepeat() || !down)
        lParam |= 0x40000000u;
    if (!down)
        lParam |= 0x80000000u;
    // With Alt held, pressing F gives WM_SYSKEYDOWN with lParam 0x20000001, and releasing it
    // WM_SYSKEYUP with 0xE0000001. A first press of F alone is WM_KEYDOWN with 1.
    WORD message = system ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
    // A modifier key is down from its own press to its release, whatever
    // the event's modifiers say of it.
    uint8_t state = KeyStateOf(event->modifiers());
    uint8_t own = vk == VK_SHIFT ? kShiftDown : vk == VK_CONTROL ? kControlDown : vk == VK_MENU ? kAltDown : 0;
    state = down ? static_cast<uint8_t>(state | own) : static_cast<uint8_t>(state & ~own);
    PostInput(hwnd, message, vk, static_cast<LONG>(lParam), state);
}

} // namespace

void FrameWidget::keyPressEvent(QKeyEvent* event)
{
    // A key the menu bar left while it has the keyboard is the menu's, not
    // the window procedure's, as in Windows' menu loop.
    if (MenuKeyboardActive(menuBar_)) {
        event->accept();
        return;
    }
    Window* window = LookUp(hwnd_);
    if (!window || !window->enabled) {
        // The base class ignores the key, which lets Qt offer it to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    PostKey(hwnd_, event, true);
}

void FrameWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (MenuKeyboardActive(menuBar_)) {
        event->accept();
        return;
    }
    Window* window = LookUp(hwnd_);
    if (!window || !window->enabled) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    PostKey(hwnd_, event, false);
}

} // namespace user
