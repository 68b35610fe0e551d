// The client area of a window on screen: shows the backing surface's pixels
// (a QImage over the buffer, no copy), scaled by a whole factor without
// smoothing on HiDPI screens, and turns mouse and wheel input into messages.
#pragma once

#include <windows.h>

#include <QWidget>

namespace user {

class ClientWidget : public QWidget {
public:
    ClientWidget(HWND hwnd, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void postMouse(WORD message, QMouseEvent* event);

    HWND hwnd_;
};

} // namespace user
