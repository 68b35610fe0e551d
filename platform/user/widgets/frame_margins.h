// The frame a window manager puts around a top-level window, which
// Windows counts in the window's rectangle (GetWindowRect, MoveWindow).
// Once the window is shown and framed, the frame Qt reports; before that,
// the frame last seen on a window of the same kind, or what the window
// manager says it will be. No frame off-screen or without a manager.
#pragma once

#include <QMargins>

class QWidget;

namespace user {

QMargins FrameMarginsOf(QWidget* window);

} // namespace user
