// The dialog class: its window procedure hands every message to the
// dialog procedure first and does the default dialog work with what the
// procedure leaves (FALSE): WM_CLOSE becomes the Cancel command, as
// Windows' DefDlgProc does, DM_GETDEFID and DM_SETDEFID answer for the
// default push button, and the rest goes to DefWindowProc.
#include <windows.h>

#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/widgets/frame_style.h"
#include "platform/user/widgets/frame_widget.h"
#include "platform/user/messages/modal_loop.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

namespace user::dialogs {
namespace {

LONG FAR PASCAL DialogWindowProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    Dialog* dialog = FindDialog(hwnd);
    if (dialog && message == WM_NCDESTROY)
        EndModalLoop(dialog->ended);
    if (dialog && dialog->proc) {
        BOOL handled = dialog->proc(hwnd, message, wParam, lParam);
        if (handled)
            return handled;
        dialog = FindDialog(hwnd);
    }
    switch (message) {
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case DM_GETDEFID: return dialog ? MAKELONG(dialog->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (dialog) {
            ShowDefaultButton(GetDlgItem(hwnd, dialog->defaultId), false);
            dialog->defaultId = wParam;
            ShowDefaultButton(GetDlgItem(hwnd, wParam), true);
        }
        return TRUE;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

QWidget* MakeDialogWidget(Window& window, QWidget* parent)
{
    auto* frame = new FrameWidget(window.handle, window.style & ~(WS_HSCROLL | WS_VSCROLL), parent);
    frame->setWindowFlags(FrameFlagsFor(window.style, true));
    return frame;
}

} // namespace

void RegisterDialogClass()
{
    auto cls = std::make_shared<WindowClass>();
    cls->name = kDialogClassName;
    cls->proc = DialogWindowProc;
    cls->background = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    cls->makeWidget = MakeDialogWidget;
    RegisterSystemClass(cls);
}

} // namespace user::dialogs
