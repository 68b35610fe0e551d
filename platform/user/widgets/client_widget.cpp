/*
 * Paints a window's backing surface into its Qt widget and posts Qt's mouse events to that window.
 * Painting and posting look the Window up from hwnd_ each time, because the widget may outlast it.
 * The button and move handlers pick a message and share postMouse, which drops input for a
 * disabled window; the wheel goes to the scroll bar code.
 */
#include "platform/user/widgets/client_widget.h"

#include "platform/user/widgets/pixel_scale.h"
#include "platform/user/scroll_bars/scroll_bar.h"
#include "platform/user/windows/window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace user {

ClientWidget::ClientWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd_(hwnd)
{
    // Qt then leaves out erasing the background, so paintEvent must cover the whole widget: the
    // image first, white for what lies outside it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void ClientWidget::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Window* window = LookUp(hwnd_);
    if (!window || !window->surface || window->surface->width() == 0 || window->surface->height() == 0) {
        painter.fillRect(event->rect(), QColor(255, 255, 255));
        return;
    }
    const gdi::RasterSurface& surface = *window->surface;
    QImage image(reinterpret_cast<const uchar*>(surface.data()), surface.width(), surface.height(), surface.stride(),
                 QImage::Format_RGB32);
    double ratio = devicePixelRatioF();
    // At a ratio of 2.5 the whole factor is 2 and the image gets 1.25, so each surface pixel
    // covers 2.5 / 1.25 = 2 device pixels.
    image.setDevicePixelRatio(ratio / WholeScaleFactor(ratio));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPoint(0, 0), image);
    QRegion outside = QRegion(rect()) - QRegion(QRect(QPoint(0, 0), image.deviceIndependentSize().toSize()));
    for (const QRect& r : outside)
        painter.fillRect(r, QColor(255, 255, 255));
}

void ClientWidget::postMouse(WORD message, QMouseEvent* event)
{
    Window* window = LookUp(hwnd_);
    if (!window || !window->enabled)
        return;
    WORD keys = 0;
    // On a release Qt has already taken the released button out of this set, so WM_LBUTTONUP comes
    // without MK_LBUTTON.
    Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton)
        keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        keys |= MK_MBUTTON;
    if (event->modifiers() & Qt::ShiftModifier)
        keys |= MK_SHIFT;
    if (event->modifiers() & Qt::ControlModifier)
        keys |= MK_CONTROL;
    QPoint p = event->position().toPoint();
    // The cast to WORD keeps the low 16 bits, so a negative position in a drag past the left or
    // top edge can be read back as a signed value.
    PostMessage(hwnd_, message, keys,
                MAKELONG(static_cast<WORD>(LogicalToGdi(this, p.x())), static_cast<WORD>(LogicalToGdi(this, p.y()))));
}

void ClientWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        postMouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton)
        postMouse(WM_RBUTTONDOWN, event);
}

void ClientWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        postMouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton)
        postMouse(WM_RBUTTONUP, event);
}

void ClientWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    Window* window = LookUp(hwnd_);
    // Without CS_DBLCLKS the second press of a double click arrives as one more WM_LBUTTONDOWN.
    bool wantsDouble = window && window->cls && (window->cls->style & CS_DBLCLKS);
    if (event->button() == Qt::LeftButton)
        postMouse(wantsDouble ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, event);
}

void ClientWidget::mouseMoveEvent(QMouseEvent* event)
{
    postMouse(WM_MOUSEMOVE, event);
}

void ClientWidget::wheelEvent(QWheelEvent* event)
{
    // An ignored wheel event is offered to the parent widget.
    if (!ScrollByWheel(hwnd_, event))
        event->ignore();
}

} // namespace user
