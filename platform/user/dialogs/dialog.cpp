/*
 * Keeps the running dialogs in one list of plain pointers, which it does not own, and finds a
 * record by its window handle. The Shift state of a posted key waits in the record until its
 * message is handled, and is then taken out by matching window, message and key.
 */
#include "platform/user/dialogs/dialog.h"

#include "platform/user/dialogs/dialog_keyboard.h"
#include "platform/user/windows/window.h"

#include <algorithm>
#include <vector>

namespace user::dialogs {
namespace {

std::vector<Dialog*>& Dialogs()
{
    static std::vector<Dialog*> dialogs;
    return dialogs;
}

} // namespace

Dialog::Dialog(HWND handle) : hwnd(handle) {}

Dialog::~Dialog() = default;

bool Dialog::takeShift(const MSG& msg)
{
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it->hwnd == msg.hwnd && it->message == msg.message && it->virtualKey == msg.wParam) {
            bool shift = it->shift;
            // What came before it was taken by another loop; it is stale.
            keys.erase(keys.begin(), it + 1);
            return shift;
        }
    }
    return false;
}

Dialog* FindDialog(HWND hwnd)
{
    if (hwnd == 0)
        return nullptr;
    for (Dialog* d : Dialogs())
        if (d->hwnd == hwnd)
            return d;
    return nullptr;
}

void AddDialog(Dialog* dialog)
{
    Dialogs().push_back(dialog);
}

void RemoveDialog(Dialog* dialog)
{
    auto& dialogs = Dialogs();
    dialogs.erase(std::remove(dialogs.begin(), dialogs.end(), dialog), dialogs.end());
}

Dialog* DialogOf(HWND hwnd)
{
    // Climbs from a control towards its dialog and stops after the first window that is not a
    // child, so a popup never counts as part of its owner's dialog.
    for (Window* w = LookUp(hwnd); w; w = w->isChild() ? LookUp(w->parent) : nullptr) {
        if (Dialog* d = FindDialog(w->handle))
            return d;
        if (!w->isChild())
            break;
    }
    return nullptr;
}

} // namespace user::dialogs
