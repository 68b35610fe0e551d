// A window's own scroll bar (WS_HSCROLL, WS_VSCROLL) over a QScrollBar.
// The program owns the position: the thumb moves only through SetScrollPos,
// always kept inside the range. What the user does with the bar becomes
// WM_HSCROLL / WM_VSCROLL messages with the Windows scroll codes:
//   arrow click      SB_LINEUP / SB_LINEDOWN (repeated while held)
//   trough click     SB_PAGEUP / SB_PAGEDOWN (repeated while held)
//   Home / End       SB_TOP / SB_BOTTOM
//   thumb drag       SB_THUMBTRACK, position in LOWORD(lParam); the drag is
//                    shown, the position stays what the program sets
//   thumb release    SB_THUMBPOSITION with the final position
// and SB_ENDSCROLL when the mouse button or key is released.
#pragma once

#include <windows.h>

#include <QObject>

class QScrollBar;
class QWheelEvent;

namespace user {

class ScrollBar : public QObject {
public:
    ScrollBar(HWND owner, int bar, QScrollBar* widget);

    void setRange(int16_t minimum, int16_t maximum);
    int16_t minimum() const { return minimum_; }
    int16_t maximum() const { return maximum_; }
    // Returns the previous position.
    int16_t setPosition(int16_t position);
    int16_t position() const { return position_; }
    QScrollBar* widget() const { return widget_; }
    // Shown when the range is not empty, as Windows hides a bar whose
    // minimum equals its maximum.
    bool wanted() const { return minimum_ != maximum_; }

    // Line steps for a turn of the wheel: up (negative) or down.
    void scrollLines(int lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onAction(int action);
    void onReleased();
    void post(WORD code, int16_t position = 0);
    void showPosition();

    HWND owner_;
    int bar_;
    QScrollBar* widget_;
    int16_t minimum_ = 0;
    int16_t maximum_ = 100;
    int16_t position_ = 0;
    bool acted_ = false; // an action since the button or key went down
};

// The mouse wheel over a window: line steps on the vertical bar, or on the
// horizontal one for a sideways wheel, Shift+wheel, or a wheel over the
// horizontal bar. Each notch is QApplication::wheelScrollLines() lines of
// 16 pixels; a touchpad's pixel deltas give one line per pixel. With Ctrl,
// each notch is the keypad's + (away from the user) or - pressed and
// released with Ctrl down instead (WM_KEYDOWN, WM_KEYUP of VK_ADD or
// VK_SUBTRACT): Windows 3.x has no wheel message, and its programs zoom on
// Ctrl+Plus and Ctrl+Minus.
// Returns false when the window has no bar for it.
bool ScrollByWheel(HWND hwnd, QWheelEvent* event, int forcedBar = -1);

} // namespace user
