// DialogBox and EndDialog: a modal dialog built from a template of the
// module's resources, run by our own modal loop over the program's queue.
#include <windows.h>

#include "platform/kernel/resources/dialog_template.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/user/dialogs/controls.h"
#include "platform/user/dialogs/dialog.h"
#include "platform/user/dialogs/dialog_keyboard.h"
#include "platform/user/dialogs/dialog_navigation.h"
#include "platform/user/messages/modal_loop.h"
#include "platform/user/windows/window.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace user::dialogs {
namespace {

// The class a template item names: a predefined one by ordinal, or its
// own name; "" for a class this dialog manager does not have.
std::string ItemClass(const kernel::DialogItemTemplate& item)
{
    switch (item.classOrdinal) {
    case kernel::ControlClass::Button: return "BUTTON";
    case kernel::ControlClass::Edit: return "EDIT";
    case kernel::ControlClass::Static: return "STATIC";
    case kernel::ControlClass::ListBox: return "LISTBOX";
    case kernel::ControlClass::None: return item.className;
    default: return "";
    }
}

std::optional<kernel::DialogTemplate> FindTemplate(LPCSTR name)
{
    const kernel::Resource* resource =
        kernel::ModuleResources().find(kernel::ResourceType::Dialog, kernel::ResourceId::fromWin16(name));
    if (!resource)
        return std::nullopt;
    return kernel::DecodeDialogTemplate(resource->data);
}

// Creates the controls in template order; false when one cannot be made.
bool CreateControls(Dialog& dialog, const kernel::DialogTemplate& tmpl, HANDLE instance)
{
    bool defaultFound = false;
    for (const kernel::DialogItemTemplate& item : tmpl.items) {
        std::string cls = ItemClass(item);
        if (cls.empty())
            return false;
        std::string text = item.title.isOrdinal() ? std::string() : item.title.name();
        DWORD style = (item.style | WS_CHILD) & ~WS_POPUP;
        HWND control = CreateWindow(cls.c_str(), text.c_str(), style, dialog.font.toPixelsX(item.x),
                                    dialog.font.toPixelsY(item.y), dialog.font.toPixelsX(item.cx),
                                    dialog.font.toPixelsY(item.cy), dialog.hwnd, item.id, instance, nullptr);
        if (!control)
            return false;
        if (Window* w = LookUp(control); w && w->widget)
            w->widget->setFont(dialog.font.font);
        if (!defaultFound && KindOf(control) == ControlKind::Button && (style & 0x0F) == BS_DEFPUSHBUTTON) {
            dialog.defaultId = item.id;
            defaultFound = true;
        }
    }
    return true;
}

// Moves and sizes the window so that its client area has that place (in
// screen coordinates) and size: the frame the window manager adds lies
// outside it.
void PlaceClient(HWND hDlg, POINT origin, int width, int height)
{
    RECT window, client;
    GetWindowRect(hDlg, &window);
    GetClientRect(hDlg, &client);
    POINT corner{0, 0};
    ClientToScreen(hDlg, &corner);
    int left = corner.x - window.left, top = corner.y - window.top;
    int right = window.right - (corner.x + client.right), bottom = window.bottom - (corner.y + client.bottom);
    if (left == 0 && top == 0 && right == 0 && bottom == 0 && corner.x == origin.x && corner.y == origin.y &&
        client.right == width && client.bottom == height)
        return;
    MoveWindow(hDlg, origin.x - left, origin.y - top, width + left + right, height + top + bottom, FALSE);
}

// Moves the window so that its client area starts at that screen point,
// keeping the client area's size.
void PlaceClientAt(HWND hDlg, POINT origin)
{
    RECT client;
    GetClientRect(hDlg, &client);
    POINT corner{0, 0};
    ClientToScreen(hDlg, &corner);
    if (corner.x == origin.x && corner.y == origin.y)
        return;
    PlaceClient(hDlg, origin, client.right, client.bottom);
}

// Shows the dialog and puts the keyboard focus where the dialog procedure
// (or the dialog manager) placed it while the dialog was hidden.
void ShowDialog(HWND hDlg)
{
    Window* window = LookUp(hDlg);
    if (!window || !window->widget)
        return;
    QWidget* widget = window->widget;
    // The client area stays where it was placed, also when the window
    // manager's frame appears only now.
    POINT client{0, 0};
    ClientToScreen(hDlg, &client);
    ShowWindow(hDlg, SW_SHOWNORMAL);
    PlaceClientAt(hDlg, client);
    widget->activateWindow();
    if (QWidget* focus = widget->focusWidget())
        focus->setFocus(Qt::ActiveWindowFocusReason);
    UpdateWindow(hDlg);
}

} // namespace
} // namespace user::dialogs

int DialogBox(HANDLE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc)
{
    using namespace user::dialogs;
    if (!lpTemplateName || !lpDialogFunc || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return -1;
    if (hWndParent != 0 && !IsWindow(hWndParent))
        return -1;
    std::optional<kernel::DialogTemplate> tmpl = FindTemplate(lpTemplateName);
    // A template that names a class or a menu of its own asks for more than
    // this dialog manager builds.
    if (!tmpl || tmpl->className || tmpl->menu)
        return -1;
    RegisterDialogClasses();

    // Where the keyboard focus goes back to once the dialog is gone.
    QPointer<QWidget> focusBefore = QApplication::focusWidget();
    Dialog dialog(0);
    dialog.font = tmpl->hasFont ? TemplateDialogFont(tmpl->faceName, tmpl->pointSize) : SystemDialogFont();
    HWND owner = hWndParent ? user::TopLevelOf(hWndParent) : 0;

    // Place and size of the client area: dialog units turned into pixels,
    // counted from the parent's client area unless DS_ABSALIGN.
    POINT origin{static_cast<int16_t>(dialog.font.toPixelsX(tmpl->x)),
                 static_cast<int16_t>(dialog.font.toPixelsY(tmpl->y))};
    if (hWndParent && !(tmpl->style & DS_ABSALIGN))
        ClientToScreen(hWndParent, &origin);
    int width = dialog.font.toPixelsX(tmpl->cx), height = dialog.font.toPixelsY(tmpl->cy);
    DWORD style = (tmpl->style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;

    HWND hDlg = CreateWindow(kDialogClassName, tmpl->caption.c_str(), style, origin.x, origin.y, width, height, owner,
                             0, hInstance, nullptr);
    if (!hDlg)
        return -1;
    dialog.hwnd = hDlg;
    AddDialog(&dialog);
    if (user::Window* w = user::LookUp(hDlg); w && w->widget)
        w->widget->setFont(dialog.font.font);
    PlaceClient(hDlg, origin, width, height);
    if (!CreateControls(dialog, *tmpl, hInstance)) {
        RemoveDialog(&dialog);
        DestroyWindow(hDlg);
        return -1;
    }
    dialog.keyboard = std::make_unique<DialogKeyboard>(hDlg);
    dialog.proc = reinterpret_cast<DLGPROCPTR>(reinterpret_cast<void (*)()>(lpDialogFunc));

    HWND first = NextTabItem(hDlg, 0, false);
    if (dialog.proc(hDlg, WM_INITDIALOG, first, 0L) && first && IsWindow(first))
        FocusControl(first);
    if (!dialog.ended && IsWindow(hDlg))
        ShowDialog(hDlg);

    bool quit = false;
    if (!dialog.ended && IsWindow(hDlg))
        quit = !user::RunModalLoop(owner, dialog.ended, [hDlg](MSG& msg) { return IsDialogMessage(hDlg, &msg) != 0; });
    // A WM_QUIT that arrives while the dialog runs ends it as a cancel; the
    // quit goes on to the program's own loop.
    int result = quit ? 0 : dialog.result;

    dialog.keyboard.reset();
    if (owner && IsWindow(owner)) {
        if (user::Window* w = user::LookUp(owner); w && w->widget)
            w->widget->activateWindow();
    }
    RemoveDialog(&dialog);
    if (IsWindow(hDlg))
        DestroyWindow(hDlg);
    if (focusBefore && focusBefore->isVisible() && focusBefore->isEnabled())
        focusBefore->setFocus(Qt::ActiveWindowFocusReason);
    return result;
}

void EndDialog(HWND hDlg, int nResult)
{
    user::dialogs::Dialog* dialog = user::dialogs::FindDialog(hDlg);
    if (!dialog)
        return;
    dialog->result = nResult;
    user::EndModalLoop(dialog->ended);
    ShowWindow(hDlg, SW_HIDE);
}
