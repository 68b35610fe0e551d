// A window: its class, styles, text, client area with the backing surface
// and the update region, and the Qt widgets that show it. Windows live in one
// table keyed by their handles; an unknown handle finds nothing, so every
// call with a stale or foreign HWND fails instead of crashing.
#pragma once

#include <windows.h>

#include <win16_gdi/raster_surface.h>
#include "platform/user/windows/window_class.h"

#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace user {

class FrameWidget;
class ScrollBar;

class Window {
public:
    HWND handle = 0;
    std::shared_ptr<WindowClass> cls;
    WNDPROCPTR proc = nullptr;
    DWORD style = 0;
    HWND parent = 0; // the parent of a child window, the owner of a popup
    WORD id = 0;     // a child's control id
    HMENU menu = 0;
    HANDLE instance = 0;
    std::string text;
    bool enabled = true;
    bool visible = false;
    bool created = false;         // WM_CREATE handled: size and move messages flow
    bool destroyed = false;       // WM_DESTROY sent; the entry goes soon
    bool placedByDefault = false; // CW_USEDEFAULT: kept inside the screen

    // The client area in GDI pixels, its pixels and what needs painting.
    int clientWidth = 0;
    int clientHeight = 0;
    std::shared_ptr<gdi::RasterSurface> surface;
    QRegion update;
    bool erasePending = false;

    // The widget that is this window: a FrameWidget for the windows of
    // application classes, or a control's own widget.
    QPointer<QWidget> widget;
    FrameWidget* frame() const;
    // The widget that shows the client area (the frame's client, or the
    // control itself).
    QWidget* clientWidget() const;
    ScrollBar* scrollBar(int bar) const;

    bool isChild() const { return (style & WS_CHILD) != 0; }

    // Adds a rectangle (client coordinates, GDI pixels; null for all) to the
    // update region, clipped to the client area.
    void invalidate(const RECT* rect, bool erase);
    void validate(const RECT* rect);
    // The client area got a new size: the surface follows, keeping what
    // still fits; the class styles decide what must be repainted.
    void resizeClient(int width, int height);
    // Shows a surface area on screen (client coordinates, GDI pixels).
    void showPixels(const QRect& rect);
};

Window* LookUp(HWND hwnd);
HWND AddWindow(std::unique_ptr<Window> window);
std::unique_ptr<Window> TakeWindow(HWND hwnd);
// Every window in creation order.
const std::vector<HWND>& WindowOrder();
// The children of a window, in creation order.
std::vector<HWND> ChildrenOf(HWND hwnd);

} // namespace user
