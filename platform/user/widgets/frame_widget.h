// The widget of a window of an application class: the menu bar (top-level
// windows with a menu), the client area, and the window's own scroll bars,
// laid out by hand so that the client size is known before the window is
// first shown. It reports size and position changes to the window
// procedure (WM_SIZE, WM_MOVE) and turns the window manager's close request
// into WM_SYSCOMMAND / SC_CLOSE, which the program's WM_CLOSE decides.
#pragma once

#include <windows.h>

#include <QWidget>

#include <memory>

class QMenuBar;
class QScrollBar;

namespace user {

class ClientWidget;
class ScrollBar;

class FrameWidget : public QWidget {
public:
    FrameWidget(HWND hwnd, DWORD style, QWidget* parent);
    ~FrameWidget() override;

    ClientWidget* client() const { return client_; }
    ScrollBar* scrollBar(int bar) const;
    QMenuBar* menuBar() const { return menuBar_; }
    void setMenuBar(QMenuBar* menuBar);

    // The whole widget's size (logical pixels) for a client area of that
    // size, and the client area's place in a widget of a given size.
    QSize sizeForClient(QSize client) const;
    QRect clientRectFor(QSize size) const;
    // Lays the children out again (a bar shown or hidden, a menu changed).
    void relayout();
    void showClientPixels(const QRect& gdiRect);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void layoutChildren();
    void reportClient();

    HWND hwnd_;
    QMenuBar* menuBar_ = nullptr;
    ClientWidget* client_ = nullptr;
    QScrollBar* barWidgets_[2] = {nullptr, nullptr};
    ScrollBar* bars_[2] = {nullptr, nullptr};
    QWidget* corner_ = nullptr;
};

// The Windows virtual-key code for a Qt key, or 0.
WORD VirtualKeyFor(int qtKey);

} // namespace user
