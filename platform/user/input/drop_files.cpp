// DragAcceptFiles, DragQueryFile, DragQueryPoint and DragFinish: files
// dropped on a window, as Windows 3.1's SHELL offers them.
#include <windows.h>

#include "platform/kernel/window_text.h"
#include "platform/user/input/drop_block.h"
#include "platform/user/input/file_drop_target.h"
#include "platform/user/windows/window.h"

#include <QWidget>

#include <cstring>

void DragAcceptFiles(HWND hWnd, BOOL fAccept)
{
    user::Window* window = user::LookUp(hWnd);
    if (!window || !window->widget)
        return;
    QWidget* widget = window->widget;
    user::FileDropTarget* target = user::FileDropTarget::Of(widget);
    // A repeated accept keeps the existing target, as a second filter on the same widget would
    // handle the same events.
    if (fAccept && !target)
        new user::FileDropTarget(hWnd, widget);
    // Deleting a null target does nothing; deleting a real one also takes its event filter off the
    // widget.
    if (!fAccept)
        delete target;
    widget->setAcceptDrops(fAccept != FALSE);
}

WORD DragQueryFile(HDROP hDrop, WORD iFile, LPSTR lpszFile, WORD cb)
{
    user::DropBlockReader block(hDrop);
    if (!block.valid())
        return 0;
    const auto& files = block.files();
    if (iFile == 0xFFFF)
        return static_cast<WORD>(files.size());
    if (iFile >= files.size())
        return 0;
    std::string_view name = files[iFile];
    // Without a buffer the answer is the name's length, not counting its NUL and capped at 0xFFFF
    // to fit a WORD.
    if (!lpszFile) {
        if (name.size() > 0xFFFF)
            return 0xFFFF;
        return static_cast<WORD>(name.size());
    }
    if (cb == 0)
        return 0;
    // Cut to the buffer between two characters, never inside one.
    return static_cast<WORD>(kernel::window_text::CopyCut(lpszFile, cb, name));
}

// A point outside the client area is still stored in lppt; FALSE then tells the caller where it
// lies.
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt)
{
    user::DropBlockReader block(hDrop);
    if (!block.valid() || !lppt)
        return FALSE;
    *lppt = block.point();
    return block.nonClient() ? FALSE : TRUE;
}

void DragFinish(HDROP hDrop)
{
    // The temporary reader is destroyed at the end of the condition, so the block is already
    // unlocked when GlobalFree runs. A handle that does not read as a drop block is left alone.
    if (user::DropBlockReader(hDrop).valid())
        GlobalFree(hDrop);
}
