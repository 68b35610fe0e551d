/*
 * Turns what the user does with a QScrollBar or the wheel into scroll messages posted to the owner
 * window. An action arrives in onAction, is posted, and the thumb goes back to position_; the
 * program answers later through setPosition, and showPosition then moves the thumb. acted_ links
 * an action to the button or key release that follows, so that SB_ENDSCROLL is posted for it.
 * ScrollByWheel serves both the window and the bar's own event filter and ends in scrollLines, or
 * in key messages when Ctrl is down.
 */
#include "platform/user/scroll_bars/scroll_bar.h"

#include "platform/user/input/key_state.h"

#include "platform/user/windows/window.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace user {

// The widget becomes this object's QObject parent and deletes it along with itself.
ScrollBar::ScrollBar(HWND owner, int bar, QScrollBar* widget)
    : QObject(widget), owner_(owner), bar_(bar), widget_(widget)
{
    widget_->setRange(minimum_, maximum_);
    widget_->setSingleStep(1);
    widget_->setPageStep(1);
    widget_->setTracking(true);
    widget_->setContextMenuPolicy(Qt::PreventContextMenu);
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->installEventFilter(this);
    connect(widget_, &QAbstractSlider::actionTriggered, this, [this](int action) { onAction(action); });
    connect(widget_, &QAbstractSlider::sliderReleased, this, [this] { onReleased(); });
    showPosition();
}

void ScrollBar::setRange(int16_t minimum, int16_t maximum)
{
    // A reversed range shrinks to its minimum: 10 to 5 becomes 10 to 10, for which wanted() is
    // false. std::clamp below also requires that the minimum not exceed the maximum.
    if (maximum < minimum)
        maximum = minimum;
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = std::clamp(position_, minimum_, maximum_);
    showPosition();
}

int16_t ScrollBar::setPosition(int16_t position)
{
    int16_t previous = position_;
    position_ = std::clamp(position, minimum_, maximum_);
    showPosition();
    return previous;
}

void ScrollBar::showPosition()
{
    // Without the blocker, moving the slider here could come back through onAction as if the user
    // had done it.
    QSignalBlocker block(widget_);
    widget_->setRange(minimum_, maximum_);
    // A thumb held by the user is left where it is; onReleased brings it to position_.
    if (!widget_->isSliderDown())
        widget_->setSliderPosition(position_);
}

void ScrollBar::post(WORD code, int16_t position)
{
    // The position goes through WORD so that its sign does not spill into the high word: -1 gives
    // an lParam of 0x0000FFFF.
    PostMessage(owner_, bar_ == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, code, MAKELONG(static_cast<WORD>(position), 0));
}

// Qt emits actionTriggered after moving the slider position but before taking it over as the
// value, so setting the position back here cancels the step. With position_ at 40, a line down
// moves the slider to 41, posts SB_LINEDOWN and returns it to 40.
void ScrollBar::onAction(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: post(SB_LINEUP); break;
    case QAbstractSlider::SliderSingleStepAdd: post(SB_LINEDOWN); break;
    case QAbstractSlider::SliderPageStepSub: post(SB_PAGEUP); break;
    case QAbstractSlider::SliderPageStepAdd: post(SB_PAGEDOWN); break;
    case QAbstractSlider::SliderToMinimum: post(SB_TOP); break;
    case QAbstractSlider::SliderToMaximum: post(SB_BOTTOM); break;
    case QAbstractSlider::SliderMove:
        if (widget_->isSliderDown()) {
            // The drag is shown; the program hears where the thumb is.
            acted_ = true;
            post(SB_THUMBTRACK, static_cast<int16_t>(widget_->sliderPosition()));
            return;
        }
        // A move without the thumb held is undone and not reported.
        widget_->setSliderPosition(position_);
        return;
    default: widget_->setSliderPosition(position_); return;
    }
    acted_ = true;
    // Undo the step Qt is about to make: only SetScrollPos moves the thumb.
    widget_->setSliderPosition(position_);
}

void ScrollBar::onReleased()
{
    // The slider position is read before the reset below, which would lose the place of release.
    post(SB_THUMBPOSITION, static_cast<int16_t>(widget_->sliderPosition()));
    post(SB_ENDSCROLL);
    acted_ = false;
    // Back to the program's position until it answers with SetScrollPos.
    QSignalBlocker block(widget_);
    widget_->setSliderPosition(position_);
}

bool ScrollBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != widget_)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: acted_ = false; break;
    // The filter runs before the widget handles the release, so isSliderDown() is still true at
    // the end of a drag.
    case QEvent::MouseButtonRelease:
        // A thumb drag ends through sliderReleased.
        if (acted_ && !widget_->isSliderDown()) {
            post(SB_ENDSCROLL);
            acted_ = false;
        }
        break;
    case QEvent::KeyRelease:
        // A held key can produce repeated release events; the scroll ends at the real one.
        if (acted_ && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            post(SB_ENDSCROLL);
            acted_ = false;
        }
        break;
    // Returning true keeps QScrollBar from handling the wheel itself, even when ScrollByWheel
    // declines it.
    case QEvent::Wheel: ScrollByWheel(owner_, static_cast<QWheelEvent*>(event), bar_); return true;
    default: break;
    }
    return false;
}

// For -3 this posts SB_LINEUP three times and then one SB_ENDSCROLL.
void ScrollBar::scrollLines(int lines)
{
    if (lines == 0)
        return;
    WORD code = lines < 0 ? SB_LINEUP : SB_LINEDOWN;
    for (int i = std::abs(lines); i > 0; --i)
        post(code);
    post(SB_ENDSCROLL);
}

namespace {

// Ctrl with the wheel: for each notch the keypad's + (a turn away from the
// user) or - pressed and released with Ctrl down, as programs zoom on
// Ctrl+Plus and Ctrl+Minus; whether the window has bars or not.
bool ZoomKeysByControlWheel(HWND hwnd, int angle, uint8_t keyState)
{
    // The remainder is kept between calls, with its sign: three turns of 50 make 150, which is one
    // notch with 30 left over.
    static int pending = 0;
    pending += angle;
    int notches = pending / 120;
    pending -= notches * 120;
    WORD key = notches > 0 ? VK_ADD : VK_SUBTRACT;
    for (int i = std::abs(notches); i > 0; --i) {
        PostInput(hwnd, WM_KEYDOWN, key, 1, keyState);
        // The two top bits of lParam say that the key was down before and is now being released;
        // the low word is the repeat count of 1.
        PostInput(hwnd, WM_KEYUP, key, static_cast<LONG>(0xC0000001u), keyState);
    }
    return true;
}

} // namespace

bool ScrollByWheel(HWND hwnd, QWheelEvent* event, int forcedBar)
{
    Window* window = LookUp(hwnd);
    if (!window || !window->enabled)
        return false;
    QPoint angle = event->angleDelta();
    QPoint pixels = event->pixelDelta();
    if (event->modifiers() & Qt::ControlModifier)
        return ZoomKeysByControlWheel(hwnd, angle.y(), KeyStateOf(event->modifiers()));
    bool sideways = std::abs(angle.x()) > std::abs(angle.y()) || (event->modifiers() & Qt::ShiftModifier);
    int bar = forcedBar >= 0 ? forcedBar : (sideways ? SB_HORZ : SB_VERT);
    ScrollBar* target = window->scrollBar(bar);
    if (!target || !target->wanted())
        return false;

    // The delta along the chosen direction is preferred, the other taken when it is zero. Shift
    // with an ordinary wheel thus scrolls sideways by its vertical delta.
    auto pick = [sideways](QPoint p) { return sideways && p.x() != 0 ? p.x() : (p.y() != 0 ? p.y() : p.x()); };
    int lines = 0;
    if (!pixels.isNull()) {
        lines = -pick(pixels);
    } else {
        // Whole notches only; a high-resolution wheel adds up its parts.
        static int pending = 0;
        pending += pick(angle);
        int notches = pending / 120;
        pending -= notches * 120;
        // Positive angles scroll up, hence the minus: one notch at 3 wheel lines gives -48, that
        // is 48 SB_LINEUP messages.
        lines = -notches * QApplication::wheelScrollLines() * 16;
    }
    target->scrollLines(lines);
    event->accept();
    return true;
}

} // namespace user
