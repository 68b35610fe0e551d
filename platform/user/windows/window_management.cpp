// CreateWindow, DestroyWindow, ShowWindow and the other calls on a window's
// place, state and text.
#include <windows.h>

#include "platform/kernel/window_text.h"
#include "platform/user/text/ansi_text.h"
#include "platform/user/widgets/client_widget.h"
#if PLOTVUE_TEST_SEAMS
#include "platform/user/windows/fault_injection.h"
#endif
#include "platform/user/widgets/frame_margins.h"
#include "platform/user/widgets/frame_style.h"
#include "platform/user/widgets/frame_widget.h"
#include "platform/user/painting/icons.h"
#include "platform/user/instances/instance_registry.h"
#include "platform/user/menus/menus.h"
#include "platform/user/messages/message_queue.h"
#include "platform/user/messages/modal_loop.h"
#include "platform/user/widgets/pixel_scale.h"
#include "platform/user/widgets/retired_widgets.h"
#include "platform/user/scroll_bars/scroll_bar.h"
#include "platform/user/painting/system_palette.h"
#include "platform/user/windows/window.h"
#include "platform/user/widgets/window_state_guard.h"
#include "platform/user/widgets/x11_window_hints.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cstring>

namespace user {
namespace {

// The size and place that CW_USEDEFAULT stands for: a client area of
// 640 x 480, each new top-level window a step further down and right of the
// last, by about a caption's height, in this process and across the
// session's instances (the instance registry keeps the slots), round to
// the first place before a frame would leave the screen.
constexpr int kDefaultClientWidth = 640;
constexpr int kDefaultClientHeight = 480;
constexpr int kCascadeOrigin = 32;
constexpr int kCascadeStep = 24;

QRect AvailableArea()
{
    if (QScreen* s = QGuiApplication::primaryScreen())
        return s->availableGeometry();
    return QRect(0, 0, 1024, 768);
}

// The step: the manager's caption where it is known and larger.
int CascadeStep(const QMargins& frame)
{
    return std::max(kCascadeStep, frame.top());
}

// How many places of the cascade a frame of that size has inside the
// screen (at least one).
int CascadeSlots(QSize outer, int step)
{
    QRect area = AvailableArea();
    int across = (area.width() - kCascadeOrigin - outer.width()) / step;
    int down = (area.height() - kCascadeOrigin - outer.height()) / step;
    return std::max(1, 1 + std::min(across, down));
}

QPoint CascadePoint(int slot, int step)
{
    return AvailableArea().topLeft() + QPoint(kCascadeOrigin + slot * step, kCascadeOrigin + slot * step);
}

// The next slot of this process alone, when the registry is not used.
int NextLocalSlot(int places)
{
    static int count = 0;
    return count++ % places;
}

// A window placed or sized by CW_USEDEFAULT stays inside the screen's
// available area, its frame included: smaller first, then moved in.
QRect FitDefaultPlace(QRect interior, const QMargins& frame)
{
    QRect area = AvailableArea().marginsRemoved(frame);
    if (area.isEmpty())
        return interior;
    interior.setSize(interior.size().boundedTo(area.size()));
    if (interior.right() > area.right())
        interior.moveRight(area.right());
    if (interior.bottom() > area.bottom())
        interior.moveBottom(area.bottom());
    if (interior.left() < area.left())
        interior.moveLeft(area.left());
    if (interior.top() < area.top())
        interior.moveTop(area.top());
    return interior;
}

// Sets a top-level widget's own area (inside the window manager's frame);
// a window without a sizing border is fixed at that size.
void SetInteriorGeometry(Window& window, QRect interior)
{
    QWidget* widget = window.widget;
    interior.setWidth(std::max(interior.width(), 1));
    interior.setHeight(std::max(interior.height(), 1));
    if (!IsResizableFrame(window.style))
        widget->setFixedSize(interior.size());
    widget->setGeometry(interior);
}

QWidget* ParentWidgetFor(const Window* parent, bool child)
{
    if (!parent)
        return nullptr;
    return child ? parent->clientWidget() : nullptr;
}

void DestroyTree(HWND hwnd);

// What a child window or an owned popup leaves behind goes with it.
void DestroyOwned(HWND hwnd)
{
    for (HWND other : std::vector<HWND>(WindowOrder())) {
        Window* w = LookUp(other);
        if (w && !w->isChild() && w->parent == hwnd)
            DestroyWindow(other);
    }
}

void SendDestroy(HWND hwnd)
{
    Window* window = LookUp(hwnd);
    if (!window)
        return;
    window->destroyed = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0L);
    for (HWND child : ChildrenOf(hwnd))
        SendDestroy(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0L);
}

void DestroyTree(HWND hwnd)
{
    for (HWND child : ChildrenOf(hwnd))
        DestroyTree(child);
    std::unique_ptr<Window> window = TakeWindow(hwnd);
    if (!window)
        return;
    Queue().forget(hwnd);
    if (window->cls && !window->cls->system)
        InstanceRegistry::session().removeWindow(hwnd);
    if (window->menu)
        DestroyMenuObject(window->menu);
}

void SetLogicalGeometry(Window& window, QRect gdiRect)
{
    QWidget* widget = window.widget;
    if (!widget)
        return;
    QRect logical(GdiToLogical(widget, gdiRect.x()), GdiToLogical(widget, gdiRect.y()),
                  GdiToLogical(widget, gdiRect.width()), GdiToLogical(widget, gdiRect.height()));
    if (widget->isWindow()) {
        // Windows' window rectangle holds the frame the window manager adds.
        SetInteriorGeometry(window, logical.marginsRemoved(FrameMarginsOf(widget)));
    } else {
        widget->setGeometry(logical);
    }
}

void SyncClient(Window& window)
{
    if (FrameWidget* frame = window.frame()) {
        frame->relayout();
        return;
    }
    QWidget* widget = window.widget;
    if (!widget)
        return;
    int w = LogicalToGdi(widget, widget->width()), h = LogicalToGdi(widget, widget->height());
    if (w != window.clientWidth || h != window.clientHeight || !window.surface) {
        window.resizeClient(w, h);
        if (window.created)
            SendMessage(window.handle, WM_SIZE, SIZENORMAL, MAKELONG(static_cast<WORD>(w), static_cast<WORD>(h)));
    }
}

// An owned popup (a dialog, a message box) is transient for its owner's
// window, so that it stays above it, and stays out of the task bar.
void TieToOwner(Window& window)
{
    Window* owner = window.isChild() ? nullptr : LookUp(TopLevelOf(window.parent));
    if (!owner || !owner->widget || !window.widget)
        return;
    window.widget->winId();
    owner->widget->winId();
    QWindow* handle = window.widget->windowHandle();
    QWindow* ownerHandle = owner->widget->windowHandle();
    if (handle && ownerHandle && handle->transientParent() != ownerHandle)
        handle->setTransientParent(ownerHandle);
    MarkSkipTaskbar(window.widget);
}

POINT ClientOrigin(const Window& window)
{
    POINT pt{0, 0};
    QWidget* client = window.clientWidget();
    if (!client)
        return pt;
    QPoint p = client->mapToGlobal(QPoint(0, 0));
    pt.x = static_cast<int16_t>(LogicalToGdi(client, p.x()));
    pt.y = static_cast<int16_t>(LogicalToGdi(client, p.y()));
    return pt;
}

// CreateWindow's steps, in the order it takes them.

// The window's entry in the table, made before its widget so that the
// widget can be given the window's handle.
HWND AddWindowEntry(const std::shared_ptr<WindowClass>& cls, LPCSTR text, DWORD style, HWND parent, HMENU hMenu,
                    HANDLE instance)
{
    auto window = std::make_unique<Window>();
    window->cls = cls;
    window->proc = cls->proc;
    window->style = style & ~WS_VISIBLE;
    window->parent = parent;
    window->instance = instance;
    window->enabled = (style & WS_DISABLED) == 0;
    window->text = text ? text : "";
    if ((style & WS_CHILD) != 0)
        window->id = hMenu;
    return AddWindow(std::move(window));
}

// The widget that is the window: the class's own (a control's), or a
// FrameWidget for the program's classes, which `frame` then names. Hidden
// until ShowWindow. False when the class made none.
bool MakeWindowWidget(Window& window, DWORD style, const Window* parent, FrameWidget*& frame)
{
    bool child = (style & WS_CHILD) != 0;
    QWidget* parentWidget = ParentWidgetFor(parent, child);
    frame = nullptr;
    if (window.cls->makeWidget) {
        window.widget = window.cls->makeWidget(window, parentWidget);
    } else {
        frame = new FrameWidget(window.handle, style, parentWidget);
        window.widget = frame;
    }
    if (!window.widget)
        return false;
    QWidget* widget = window.widget;
    // Drawn in the system colours, whatever the desktop's theme.
    widget->setPalette(SystemPalette());
    if (!child) {
        if (frame)
            frame->setWindowFlags(FrameFlagsFor(style, false));
        new WindowStateGuard(widget, AllowsMinimize(style), AllowsMaximize(style));
    }
    widget->hide();
    widget->setEnabled(window.enabled);
    return true;
}

// A top-level window's title, icon and menu: the menu given, or else the
// class's.
void DressTopLevel(Window& window, FrameWidget* frame, HMENU hMenu)
{
    QWidget* widget = window.widget;
    const WindowClass& cls = *window.cls;
    widget->setWindowTitle(FromAnsi(window.text.c_str()));
    QIcon icon = IconFor(cls.icon);
    if (!icon.isNull())
        widget->setWindowIcon(icon);
    HMENU menu = hMenu;
    if (menu == 0 && !cls.menuName.empty()) {
        const std::string& m = cls.menuName;
        menu = m[0] == '#' ? LoadMenu(window.instance, MAKEINTRESOURCE(std::atoi(m.c_str() + 1)))
                           : LoadMenu(window.instance, m.c_str());
    }
    window.menu = menu;
    if (frame && menu)
        frame->setMenuBar(BuildMenuBar(menu, window.handle, frame));
}

// Places and sizes a new window from CreateWindow's numbers (GDI pixels, or
// CW_USEDEFAULT); gives the place in the widget's own pixels: a child's in
// its parent's client area, a top-level window's frame on the screen.
// A window of an application class (shared) is entered in the session's
// registry here, with its cascade slot when it is placed by default.
QPoint PlaceNewWindow(Window& window, FrameWidget* frame, int X, int Y, int nWidth, int nHeight, bool shared)
{
    QWidget* widget = window.widget;
    bool child = window.isChild();
    bool defaultPlace = X == CW_USEDEFAULT, defaultSize = nWidth == CW_USEDEFAULT;
    QSize size;
    if (defaultSize && frame && !child)
        size = frame->sizeForClient(
            QSize(GdiToLogical(frame, kDefaultClientWidth), GdiToLogical(frame, kDefaultClientHeight)));
    else if (defaultSize)
        size = QSize(0, 0);
    else
        size = QSize(GdiToLogical(widget, nWidth), GdiToLogical(widget, std::max(nHeight, 0)));
    QPoint place;
    if (!defaultPlace)
        place = QPoint(GdiToLogical(widget, X), GdiToLogical(widget, Y));
    if (child) {
        if (shared)
            InstanceRegistry::session().addWindow(window.handle, window.cls->name);
        widget->move(place);
        widget->resize(std::max(size.width(), 0), std::max(size.height(), 0));
        return place;
    }
    // The place is the frame's; a default size is the widget's own.
    if (!IsResizableFrame(window.style))
        widget->setFixedSize(size.expandedTo(QSize(1, 1)));
    QMargins margins = FrameMarginsOf(widget);
    if (defaultPlace) {
        int step = CascadeStep(margins);
        QSize outer = defaultSize ? size.grownBy(margins) : size;
        int places = CascadeSlots(outer, step);
        int slot = shared ? InstanceRegistry::session().addWindow(window.handle, window.cls->name, places) : -1;
        place = CascadePoint(slot >= 0 ? slot : NextLocalSlot(places), step);
    } else if (shared) {
        InstanceRegistry::session().addWindow(window.handle, window.cls->name);
    }
    QRect interior(place + QPoint(margins.left(), margins.top()), size);
    if (!defaultSize)
        interior.setSize((QRect(QPoint(), size).marginsRemoved(margins)).size());
    if (defaultPlace || defaultSize) {
        interior = FitDefaultPlace(interior, margins);
        window.placedByDefault = true;
    }
    SetInteriorGeometry(window, interior);
    return place;
}

// WM_CREATE, then the WM_SIZE and WM_MOVE that tell the new window where it
// is, then WS_VISIBLE's ShowWindow. The window procedure may destroy the
// window in any of these messages (DestroyWindow frees its entry and
// widget), so no pointer to it is kept across a message: each step looks
// the handle up again, and CreateWindow gives 0 for a window that is gone.
HWND SendCreationMessages(HWND hwnd, QPoint place, bool visible)
{
    if (SendMessage(hwnd, WM_CREATE, 0, 0L) == -1) {
        DestroyWindow(hwnd);
        return 0;
    }
    Window* window = LookUp(hwnd);
    if (!window)
        return 0;
    window->created = true;
    SyncClient(*window);
    if (!(window = LookUp(hwnd)))
        return 0;
    SendMessage(hwnd, WM_SIZE, SIZENORMAL,
                MAKELONG(static_cast<WORD>(window->clientWidth), static_cast<WORD>(window->clientHeight)));
    if (!(window = LookUp(hwnd)))
        return 0;
    bool child = window->isChild();
    POINT origin = child ? POINT{static_cast<int16_t>(LogicalToGdi(window->widget, place.x())),
                                 static_cast<int16_t>(LogicalToGdi(window->widget, place.y()))}
                         : ClientOrigin(*window);
    SendMessage(hwnd, WM_MOVE, 0, MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    if (visible && LookUp(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return LookUp(hwnd) ? hwnd : 0;
}

} // namespace
} // namespace user

using user::LookUp;
using user::Window;

HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HANDLE hInstance, LPSTR lpParam)
{
    (void)lpParam;
    if (!lpClassName)
        return 0;
#if PLOTVUE_TEST_SEAMS
    if (user::FaultInjected("CreateWindow"))
        return 0;
#endif
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return 0;
    std::shared_ptr<user::WindowClass> cls = user::FindClass(user::ResourceNameKey(lpClassName));
    if (!cls)
        return 0;
    bool child = (dwStyle & WS_CHILD) != 0;
    Window* parent = LookUp(hWndParent);
    if (hWndParent != 0 && !parent)
        return 0;
    if (child && !parent)
        return 0;

    HWND hwnd = user::AddWindowEntry(cls, lpWindowName, dwStyle, hWndParent, hMenu, hInstance);
    if (hwnd == 0)
        return 0;
    Window* window = LookUp(hwnd);
    user::FrameWidget* frame = nullptr;
    if (!user::MakeWindowWidget(*window, dwStyle, parent, frame)) {
        user::TakeWindow(hwnd);
        return 0;
    }
    if (!child)
        user::DressTopLevel(*window, frame, hMenu);
    if (frame && cls->cursor)
        frame->client()->setCursor(user::CursorFor(cls->cursor));
    window->widget->ensurePolished();
    QPoint place = user::PlaceNewWindow(*window, frame, X, Y, nWidth, nHeight, !cls->system);
    user::SyncClient(*window);
    if (!LookUp(hwnd))
        return 0;
    return user::SendCreationMessages(hwnd, place, (dwStyle & WS_VISIBLE) != 0);
}

BOOL DestroyWindow(HWND hWnd)
{
    Window* window = LookUp(hWnd);
    if (!window || window->destroyed)
        return FALSE;
    user::DestroyOwned(hWnd);
    window = LookUp(hWnd);
    if (!window)
        return FALSE;
    QPointer<QWidget> widget = window->widget;
    bool topLevel = !window->isChild();
    if (widget)
        widget->hide();
    window->visible = false;
    user::SendDestroy(hWnd);
    user::DestroyTree(hWnd);
    // Deleted at the next message retrieval, outside every handler of the
    // widget: the call may come from inside one of them.
    if (widget && (topLevel || widget->parent()))
        user::RetiredWidgets::instance().retire(widget);
    return TRUE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    Window* window = LookUp(hWnd);
    if (!window || window->destroyed || !window->widget)
        return FALSE;
    BOOL wasVisible = window->visible ? TRUE : FALSE;
    QWidget* widget = window->widget;
    bool show = nCmdShow != SW_HIDE;
    if (show != window->visible)
        SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0L);
    window = LookUp(hWnd);
    if (!window)
        return wasVisible;
    if (show && widget->isWindow() && !widget->isVisible())
        user::TieToOwner(*window);
    switch (nCmdShow) {
    case SW_HIDE: widget->hide(); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: widget->isWindow() ? widget->showMinimized() : widget->show(); break;
    case SW_SHOWMAXIMIZED: widget->isWindow() ? widget->showMaximized() : widget->show(); break;
    case SW_SHOWNORMAL:
    case SW_RESTORE: widget->isWindow() ? widget->showNormal() : widget->show(); break;
    default: widget->show(); break;
    }
    window = LookUp(hWnd);
    if (!window)
        return wasVisible;
    window->visible = show;
    // The frame may be known only now that the window is shown.
    if (show && !wasVisible && window->placedByDefault && widget->isWindow() && !widget->isMaximized() &&
        !widget->isFullScreen()) {
        QRect interior = user::FitDefaultPlace(widget->geometry(), user::FrameMarginsOf(widget));
        if (interior != widget->geometry())
            user::SetInteriorGeometry(*window, interior);
    }
    if (show && !wasVisible) {
        // A window that appears is painted whole.
        window->invalidate(nullptr, true);
        user::SyncClient(*window);
    }
    return wasVisible;
}

void UpdateWindow(HWND hWnd)
{
    Window* window = LookUp(hWnd);
    if (!window || !window->visible || window->update.isEmpty())
        return;
    SendMessage(hWnd, WM_PAINT, 0, 0L);
}

BOOL IsWindow(HWND hWnd)
{
    Window* window = LookUp(hWnd);
    return window && !window->destroyed ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hWnd)
{
    for (Window* w = LookUp(hWnd); w; w = w->isChild() ? LookUp(w->parent) : nullptr) {
        if (!w->visible)
            return FALSE;
        if (!w->isChild())
            return TRUE;
    }
    return FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    Window* window = LookUp(hWnd);
    if (!window)
        return FALSE;
    bool wasDisabled = !window->enabled;
    bool enable = bEnable != FALSE;
    if (window->enabled != enable) {
        window->enabled = enable;
        if (window->widget)
            window->widget->setEnabled(enable);
        SendMessage(hWnd, WM_ENABLE, enable ? TRUE : FALSE, 0L);
    }
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    Window* window = LookUp(hWnd);
    return window && window->enabled ? TRUE : FALSE;
}

HWND GetParent(HWND hWnd)
{
    Window* window = LookUp(hWnd);
    return window ? window->parent : 0;
}

void GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return;
    *lpRect = RECT{0, 0, 0, 0};
    if (Window* window = LookUp(hWnd)) {
        lpRect->right = static_cast<int16_t>(window->clientWidth);
        lpRect->bottom = static_cast<int16_t>(window->clientHeight);
    }
}

void GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return;
    *lpRect = RECT{0, 0, 0, 0};
    Window* window = LookUp(hWnd);
    if (!window || !window->widget)
        return;
    QWidget* widget = window->widget;
    QRect r = widget->isWindow() ? widget->geometry().marginsAdded(user::FrameMarginsOf(widget))
                                 : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    lpRect->left = static_cast<int16_t>(user::LogicalToGdi(widget, r.left()));
    lpRect->top = static_cast<int16_t>(user::LogicalToGdi(widget, r.top()));
    lpRect->right = static_cast<int16_t>(user::LogicalToGdi(widget, r.left() + r.width()));
    lpRect->bottom = static_cast<int16_t>(user::LogicalToGdi(widget, r.top() + r.height()));
}

void ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    Window* window = LookUp(hWnd);
    if (!window || !lpPoint)
        return;
    POINT origin = user::ClientOrigin(*window);
    lpPoint->x = static_cast<int16_t>(lpPoint->x + origin.x);
    lpPoint->y = static_cast<int16_t>(lpPoint->y + origin.y);
}

void ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    Window* window = LookUp(hWnd);
    if (!window || !lpPoint)
        return;
    POINT origin = user::ClientOrigin(*window);
    lpPoint->x = static_cast<int16_t>(lpPoint->x - origin.x);
    lpPoint->y = static_cast<int16_t>(lpPoint->y - origin.y);
}

void MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint)
{
    (void)bRepaint;
    Window* window = LookUp(hWnd);
    if (!window || window->destroyed)
        return;
    // A place of the program's own is kept, on the screen or not.
    window->placedByDefault = false;
    QWidget* widget = window->widget;
    QPoint before = widget ? widget->pos() : QPoint();
    user::SetLogicalGeometry(*window, QRect(X, Y, std::max(nWidth, 0), std::max(nHeight, 0)));
    user::SyncClient(*window);
    // A hidden widget hears of its move only when shown; tell the program now.
    window = LookUp(hWnd);
    if (window && widget && !widget->isVisible() && widget->pos() != before) {
        POINT origin =
            window->isChild() ? POINT{static_cast<int16_t>(X), static_cast<int16_t>(Y)} : user::ClientOrigin(*window);
        SendMessage(hWnd, WM_MOVE, 0, MAKELONG(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
    }
}

void SetWindowText(HWND hWnd, LPCSTR lpString)
{
    Window* window = LookUp(hWnd);
    if (!window)
        return;
    window->text = lpString ? lpString : "";
    if (window->cls && window->cls->textChanged)
        window->cls->textChanged(*window);
    else if (window->widget && !window->isChild())
        window->widget->setWindowTitle(user::FromAnsi(window->text.c_str()));
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = '\0';
    Window* window = LookUp(hWnd);
    if (!window)
        return 0;
    std::string text = window->cls && window->cls->currentText ? window->cls->currentText(*window) : window->text;
    // Cut to the buffer between two characters, never inside one.
    return static_cast<int>(kernel::window_text::CopyCut(lpString, static_cast<std::size_t>(nMaxCount), text));
}

HWND GetFocus(void)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return 0;
    // The innermost window whose widget holds the focus widget.
    HWND best = 0;
    for (HWND hwnd : user::WindowOrder()) {
        Window* w = LookUp(hwnd);
        if (!w || w->destroyed || !w->widget)
            continue;
        if (w->widget == focus || w->clientWidget() == focus || w->widget->isAncestorOf(focus)) {
            if (best == 0 || LookUp(best)->widget->isAncestorOf(w->widget))
                best = hwnd;
        }
    }
    return best;
}

HWND SetFocus(HWND hWnd)
{
    HWND previous = GetFocus();
    if (hWnd == 0) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        if (previous)
            SendMessage(previous, WM_KILLFOCUS, 0, 0L);
        return previous;
    }
    Window* window = LookUp(hWnd);
    if (!window || window->destroyed || !window->widget)
        return 0;
    if (previous == hWnd)
        return previous;
    if (previous)
        SendMessage(previous, WM_KILLFOCUS, hWnd, 0L);
    window = LookUp(hWnd);
    if (!window || !window->widget)
        return previous;
    QWidget* target = window->clientWidget() ? window->clientWidget() : window->widget.data();
    if (QWidget* top = target->window(); top->isVisible())
        top->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
    SendMessage(hWnd, WM_SETFOCUS, previous, 0L);
    return previous;
}
