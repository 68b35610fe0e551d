// The bridge from the clipboard of USER to the desktop's clipboard (X11 or
// Wayland, through Qt): each change, once the clipboard is closed, replaces
// what the desktop holds from us. Without a Qt GUI application (a tool, a
// test without one) there is no desktop and nothing is offered.
#pragma once

#include "platform/user/clipboard/clipboard.h"

#include <vector>

namespace user {

void PublishToDesktop(const std::vector<ClipboardEntry>& entries);

} // namespace user
