#include "platform/user/widgets/frame_style.h"

namespace user {

Qt::WindowFlags FrameFlagsFor(DWORD style, bool dialog)
{
    Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint;
    // An overlapped window always has a caption; a popup only when asked.
    bool caption = (style & WS_CAPTION) == WS_CAPTION || (!dialog && !(style & WS_POPUP));
    if (!caption)
        return flags | Qt::FramelessWindowHint;
    flags |= Qt::WindowTitleHint;
    // Without WS_SYSMENU there is no system menu and no close box.
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    if (style & WS_MAXIMIZEBOX)
        flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

bool IsResizableFrame(DWORD style)
{
    return (style & WS_THICKFRAME) != 0;
}

bool AllowsMinimize(DWORD style)
{
    return (style & WS_MINIMIZEBOX) != 0;
}

bool AllowsMaximize(DWORD style)
{
    return (style & WS_MAXIMIZEBOX) != 0;
}

} // namespace user
