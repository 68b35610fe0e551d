#include "platform/user/widgets/frame_margins.h"

#include "platform/user/widgets/x11_window_hints.h"

#include <QWidget>
#include <QWindow>

#include <map>
#include <utility>

namespace user {
namespace {

// Windows of one kind get one frame: the same type and decorations, and
// the same resizability (a resizable frame may have a wider border).
using FrameKind = std::pair<int, bool>;

FrameKind KindOf(const QWidget* window)
{
    bool fixed = window->minimumSize() == window->maximumSize();
    return {static_cast<int>(window->windowFlags()), fixed};
}

std::map<FrameKind, QMargins>& Seen()
{
    static std::map<FrameKind, QMargins> seen;
    return seen;
}

} // namespace

QMargins FrameMarginsOf(QWidget* window)
{
    if (!window || !window->isWindow())
        return {};
    FrameKind kind = KindOf(window);
    QWindow* handle = window->windowHandle();
    if (handle && window->isVisible()) {
        QMargins margins = handle->frameMargins();
        if (!margins.isNull()) {
            Seen()[kind] = margins;
            return margins;
        }
    }
    if (auto it = Seen().find(kind); it != Seen().end())
        return it->second;
    std::optional<QMargins> asked = RequestFrameExtents(window);
    // Asked once per kind: a manager that does not answer is not asked again.
    QMargins margins = asked.value_or(QMargins());
    Seen()[kind] = margins;
    return margins;
}

} // namespace user
