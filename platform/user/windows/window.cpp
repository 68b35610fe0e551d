/*
 * Keeps the process's windows and the painting state of each. One static list holds a handle table
 * that owns the windows and a vector of handles in creation order; adding and taking a window
 * update both, so they stay in step. Each window collects its stale area in an update region,
 * which invalidation and resizing grow and validation shrinks, while its pixels live in a surface
 * replaced on resize.
 */
#include "platform/user/windows/window.h"

#include "platform/kernel/handle_table.h"
#include "platform/user/widgets/client_widget.h"
#include "platform/user/widgets/frame_widget.h"

#include <algorithm>
#include <cstring>

namespace user {
namespace {

struct WindowList {
    kernel::HandleTable<Window> table{kernel::HandleKind::Window};
    std::vector<HWND> order;
};

WindowList& List()
{
    static WindowList list;
    return list;
}

// RECT's right and bottom lie just outside the area, while QRect's corner points are inside it:
// left 0 and right 10 give x from 0 to 9, width 10.
QRect ToQRect(const RECT& r)
{
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

FrameWidget* Window::frame() const
{
    return dynamic_cast<FrameWidget*>(widget.data());
}

QWidget* Window::clientWidget() const
{
    if (FrameWidget* f = frame())
        return f->client();
    return widget.data();
}

ScrollBar* Window::scrollBar(int bar) const
{
    FrameWidget* f = frame();
    return f ? f->scrollBar(bar) : nullptr;
}

// An area wholly outside the client changes nothing, not even the erase flag. A pending erase is
// never cleared here, only set.
void Window::invalidate(const RECT* rect, bool erase)
{
    QRect client(0, 0, clientWidth, clientHeight);
    QRect area = rect ? ToQRect(*rect).intersected(client) : client;
    if (area.isEmpty())
        return;
    update += area;
    if (erase)
        erasePending = true;
}

// The erase flag outlives a partial validation and drops only once nothing is left to paint.
void Window::validate(const RECT* rect)
{
    if (!rect) {
        update = QRegion();
        erasePending = false;
        return;
    }
    update -= ToQRect(*rect);
    if (update.isEmpty())
        erasePending = false;
}

void Window::resizeClient(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A missing surface forces the work even at an unchanged size, so a new window of 0 by 0 still
    // gets one.
    if (width == clientWidth && height == clientHeight && surface)
        return;
    int oldWidth = clientWidth, oldHeight = clientHeight;
    auto next = std::make_shared<gdi::RasterSurface>(width, height);
    if (surface) {
        int w = std::min(width, surface->width()), h = std::min(height, surface->height());
        // Copied row by row because the two surfaces differ in row length; a pixel takes four
        // bytes.
        for (int y = 0; y < h; ++y)
            std::memcpy(next->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                        surface->data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface->width()),
                        static_cast<std::size_t>(w) * 4);
    }
    surface = std::move(next);
    clientWidth = width;
    clientHeight = height;
    // After shrinking, stale areas beyond the new edges must go, or the region could never be
    // painted empty.
    update &= QRegion(0, 0, width, height);

    WORD classStyle = cls ? cls->style : 0;
    bool redrawAll =
        ((classStyle & CS_HREDRAW) && width != oldWidth) || ((classStyle & CS_VREDRAW) && height != oldHeight);
    if (redrawAll) {
        invalidate(nullptr, true);
        return;
    }
    // Only the newly uncovered strips need painting.
    QRegion fresh = QRegion(0, 0, width, height) - QRegion(0, 0, oldWidth, oldHeight);
    // Growing from 100 x 50 to 120 x 50 adds only the 20 x 50 strip on the right; shrinking adds
    // nothing.
    if (!fresh.isEmpty()) {
        update += fresh;
        erasePending = true;
    }
}

void Window::showPixels(const QRect& rect)
{
    if (FrameWidget* f = frame())
        f->showClientPixels(rect);
}

Window* LookUp(HWND hwnd)
{
    if (hwnd == 0)
        return nullptr;
    return List().table.find(hwnd);
}

HWND AddWindow(std::unique_ptr<Window> window)
{
    Window* raw = window.get();
    HWND hwnd = List().table.add(std::move(window));
    if (hwnd != 0) {
        raw->handle = hwnd;
        List().order.push_back(hwnd);
    }
    return hwnd;
}

// Hands ownership to the caller, so the window dies with the returned pointer.
std::unique_ptr<Window> TakeWindow(HWND hwnd)
{
    auto& order = List().order;
    order.erase(std::remove(order.begin(), order.end(), hwnd), order.end());
    return List().table.take(hwnd);
}

// This is the live vector: copy it before a loop that may create or destroy windows.
const std::vector<HWND>& WindowOrder()
{
    return List().order;
}

std::vector<HWND> ChildrenOf(HWND hwnd)
{
    std::vector<HWND> children;
    for (HWND h : List().order) {
        Window* w = List().table.find(h);
        if (w && w->isChild() && w->parent == hwnd)
            children.push_back(h);
    }
    return children;
}

} // namespace user
