// What Qt has no call for on X11: asking the window manager how wide the
// frame of a window not yet shown will be (_NET_REQUEST_FRAME_EXTENTS), and
// keeping a window out of the task bar (_NET_WM_STATE_SKIP_TASKBAR). On any
// other platform, or without a window manager that answers, they do nothing.
#pragma once

#include <QMargins>

#include <optional>

class QWidget;

namespace user {

// The frame the window manager would put around this top-level window, in
// logical pixels; nullopt when it cannot tell (within a fifth of a second).
std::optional<QMargins> RequestFrameExtents(QWidget* window);

// Asks that the window, before it is shown, stay out of task bars.
void MarkSkipTaskbar(QWidget* window);

} // namespace user
