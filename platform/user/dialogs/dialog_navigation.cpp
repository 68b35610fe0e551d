// IsDialogMessage and the dialog manager's keyboard navigation.
#include <windows.h>

#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/dialog_navigation.h"
#include "platform/user/windows/window.h"

#include <algorithm>
#include <vector>

namespace user::dialogs {
namespace {

bool CanTakeFocus(HWND hwnd)
{
    Window* w = LookUp(hwnd);
    return w && !w->destroyed && w->visible && w->enabled && KindOf(hwnd) != ControlKind::Static;
}

int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    auto it = std::find(controls.begin(), controls.end(), control);
    return it == controls.end() ? -1 : static_cast<int>(it - controls.begin());
}

DWORD StyleOf(HWND hwnd)
{
    Window* w = LookUp(hwnd);
    return w ? w->style : 0;
}

bool IsPushButton(HWND hwnd)
{
    // The low four bits of a button's style are its type, and only BS_PUSHBUTTON (0) and
    // BS_DEFPUSHBUTTON (1) pass.
    return KindOf(hwnd) == ControlKind::Button && (StyleOf(hwnd) & 0x0F) <= BS_DEFPUSHBUTTON;
}

// WM_COMMAND for a button id, as a click would send it; nothing when the
// button is there but disabled.
void PressButton(HWND dialog, WORD id)
{
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button))
        return;
    // Without a button of that id the command is still sent, with handle 0, so Esc yields IDCANCEL
    // even in a dialog that has no Cancel button.
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(button, BN_CLICKED));
}

HWND FocusIn(HWND dialog)
{
    HWND focus = GetFocus();
    Window* w = LookUp(focus);
    return w && w->isChild() && w->parent == dialog ? focus : 0;
}

bool IsLetterOrDigit(WORD vk)
{
    return (vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9');
}

bool HandleKey(Dialog& dialog, const MSG& msg, bool shift)
{
    HWND hDlg = dialog.hwnd;
    HWND focus = FocusIn(hDlg);
    ControlKind kind = KindOf(focus);
    WORD vk = msg.wParam;
    if (msg.message == WM_SYSKEYDOWN) {
        if (!IsLetterOrDigit(vk))
            return false;
        // The key counts as handled even when no control has that mnemonic.
        Mnemonic(hDlg, focus, static_cast<char>(vk));
        return true;
    }
    switch (vk) {
    case VK_TAB:
        if (HWND next = NextTabItem(hDlg, focus, shift))
            FocusControl(next);
        return true;
    case VK_RETURN: {
        // Enter presses the push button that has the focus; from anywhere else it presses the
        // default one.
        WORD id = IsPushButton(focus) ? LookUp(focus)->id : dialog.defaultId;
        PressButton(hDlg, id);
        return true;
    }
    case VK_ESCAPE: PressButton(hDlg, IDCANCEL); return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Returning false makes IsDialogMessage dispatch the key, so the control itself moves its
        // selection or caret.
        if (kind == ControlKind::ListBox || kind == ControlKind::Edit)
            return false;
        if (focus) {
            HWND next = NextGroupItem(hDlg, focus, vk == VK_LEFT || vk == VK_UP);
            if (next && next != focus)
                FocusControl(next);
        }
        return true;
    }
    if (IsLetterOrDigit(vk) && kind != ControlKind::Edit && kind != ControlKind::ListBox) {
        Mnemonic(hDlg, focus, static_cast<char>(vk));
        return true;
    }
    return false;
}

} // namespace

HWND NextTabItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> controls = ChildrenOf(dialog);
    int n = static_cast<int>(controls.size());
    if (n == 0)
        return 0;
    int start = IndexOf(controls, control);
    // With no current control the start is chosen so that the first step lands on an end of the
    // list: going forward from n - 1 gives 0, going back from 0 gives n - 1.
    if (start < 0)
        start = previous ? 0 : n - 1;
    for (int k = 1; k <= n; ++k) {
        // Adding n * 2 keeps the dividend positive, as k goes up to n. With n = 4 and start = 1,
        // going back tries 0, 3, 2 and last 1, the control itself.
        int i = previous ? (start - k + n * 2) % n : (start + k) % n;
        HWND h = controls[static_cast<std::size_t>(i)];
        if ((StyleOf(h) & WS_TABSTOP) && CanTakeFocus(h))
            return h;
    }
    return 0;
}

HWND NextGroupItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> controls = ChildrenOf(dialog);
    int at = IndexOf(controls, control);
    if (at < 0)
        return control;
    int first = at;
    // A group runs from the nearest WS_GROUP control at or before this one up to the control
    // before the next WS_GROUP. Without such marks it reaches to the ends of the list.
    while (first > 0 && !(StyleOf(controls[static_cast<std::size_t>(first)]) & WS_GROUP))
        --first;
    int last = at;
    while (last + 1 < static_cast<int>(controls.size()) &&
           !(StyleOf(controls[static_cast<std::size_t>(last + 1)]) & WS_GROUP))
        ++last;
    int size = last - first + 1;
    for (int k = 1; k < size; ++k) {
        // Wraps inside the group. For controls 2 to 4 with at = 2, one step back gives (0 - 1 + 6)
        // % 3 = 2, which is control 4.
        int offset = previous ? (at - first - k + size * 2) % size : (at - first + k) % size;
        HWND h = controls[static_cast<std::size_t>(first + offset)];
        if (CanTakeFocus(h))
            return h;
    }
    return control;
}

void FocusControl(HWND control)
{
    SetFocus(control);
    // In the 16-bit message the low word is the start and the high word the end, so 0 to 0xFFFF
    // selects the whole text, and typing replaces it.
    if (KindOf(control) == ControlKind::Edit)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
}

bool Mnemonic(HWND dialog, HWND focus, char letter)
{
    std::vector<HWND> controls = ChildrenOf(dialog);
    int n = static_cast<int>(controls.size());
    int start = IndexOf(controls, focus);
    char wanted = AnsiUpper(letter);
    for (int k = 1; k <= n; ++k) {
        // The search starts after the focused control and reaches that one last, so repeating a
        // letter moves on among controls that share it. Without a focus, start is -1 and the first
        // index tried is 0.
        int i = ((start < 0 ? -1 : start) + k + n) % n;
        HWND h = controls[static_cast<std::size_t>(i)];
        Window* w = LookUp(h);
        if (!w || !w->visible || !w->enabled)
            continue;
        ControlKind kind = KindOf(h);
        // With SS_NOPREFIX an '&' is plain text, not the mark of a mnemonic.
        if (kind == ControlKind::Static && (w->style & SS_NOPREFIX))
            continue;
        if ((kind != ControlKind::Static && kind != ControlKind::Button) || MnemonicOf(w->text) != wanted)
            continue;
        if (kind == ControlKind::Button) {
            if (IsPushButton(h))
                PressButton(dialog, w->id);
            else
                FocusControl(h);
            return true;
        }
        // A label leads to the control after it.
        for (int j = 1; j < n; ++j) {
            HWND next = controls[static_cast<std::size_t>((i + j) % n)];
            if (CanTakeFocus(next)) {
                FocusControl(next);
                return true;
            }
        }
        // The first label that matches settles the search, even if no control can take the focus.
        return true;
    }
    return false;
}

} // namespace user::dialogs

BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg)
{
    using namespace user::dialogs;
    if (!lpMsg || !IsWindow(hDlg))
        return FALSE;
    user::Window* target = user::LookUp(lpMsg->hwnd);
    // Only messages for the dialog or its direct children are taken; FALSE leaves others to the
    // caller.
    if (!target || (lpMsg->hwnd != hDlg && !(target->isChild() && target->parent == hDlg)))
        return FALSE;
    Dialog* dialog = FindDialog(hDlg);
    if (dialog && (lpMsg->message == WM_KEYDOWN || lpMsg->message == WM_SYSKEYDOWN)) {
        // Taken out before the key is handled, so the entry is used up even when HandleKey
        // declines the key.
        bool shift = dialog->takeShift(*lpMsg);
        if (HandleKey(*dialog, *lpMsg, shift))
            return TRUE;
    }
    // Keys that HandleKey declined and all other messages take the normal path here. TRUE then
    // tells the caller that the message is done and must not be dispatched again.
    TranslateMessage(lpMsg);
    DispatchMessage(lpMsg);
    return TRUE;
}
