#include "platform/user/dialogs/dialog.h"

#include "platform/user/dialogs/dialog_keyboard.h"
#include "platform/user/window.h"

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
    while (!keys.empty()) {
        PostedKey key = keys.front();
        keys.pop_front();
        if (key.hwnd == msg.hwnd && key.message == msg.message && key.virtualKey == msg.wParam)
            return key.shift;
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
    for (Window* w = LookUp(hwnd); w; w = w->isChild() ? LookUp(w->parent) : nullptr) {
        if (Dialog* d = FindDialog(w->handle))
            return d;
        if (!w->isChild())
            break;
    }
    return nullptr;
}

} // namespace user::dialogs
