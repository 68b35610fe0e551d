/*
 * Keeps decoded menu templates in a handle table and turns one into a QMenuBar on request.
 * LoadMenu finds the resource, decodes it and gives the template to the table; BuildMenuBar looks
 * it up by handle and walks its items, with AddItems recursing into nested pop-ups. The way back
 * is a posted WM_COMMAND, whose handler holds copies of the window handle and item id rather than
 * the template.
 */
#include "platform/user/menus/menus.h"

#include "platform/kernel/handle_table.h"
#include "platform/kernel/resources/resource_table.h"
#include "platform/user/text/ansi_text.h"
#include "platform/user/menus/menu_keyboard.h"
#include "platform/user/painting/system_palette.h"
#include "platform/user/windows/window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace user {
namespace {

constexpr uint16_t kGrayed = 0x0001;    // MF_GRAYED
constexpr uint16_t kDisabled = 0x0002;  // MF_DISABLED
constexpr uint16_t kChecked = 0x0008;   // MF_CHECKED
constexpr uint16_t kSeparator = 0x0800; // MF_SEPARATOR

kernel::HandleTable<kernel::MenuTemplate>& Menus()
{
    static kernel::HandleTable<kernel::MenuTemplate> menus(kernel::HandleKind::Menu);
    return menus;
}

void Configure(QAction* action, const kernel::MenuItem& item, HWND hwnd)
{
    action->setEnabled((item.flags & (kGrayed | kDisabled)) == 0);
    if (item.flags & kChecked) {
        // Qt ignores setChecked on an action that is not checkable, so setCheckable has to come
        // first.
        action->setCheckable(true);
        action->setChecked(true);
    }
    WORD id = item.id;
    // Posted, not sent, so the window procedure runs from the message loop and not inside Qt's
    // menu handling. The id is copied first because the lambda outlives the item reference.
    QObject::connect(action, &QAction::triggered, action, [hwnd, id] { PostMessage(hwnd, WM_COMMAND, id, 0L); });
}

void AddItems(QMenu* menu, const std::vector<kernel::MenuItem>& items, HWND hwnd)
{
    for (const kernel::MenuItem& item : items) {
        if (item.isSeparator() || (item.flags & kSeparator)) {
            menu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* sub = menu->addMenu(FromAnsi(item.text.c_str()));
            sub->setPalette(MenuPalette());
            sub->setEnabled((item.flags & (kGrayed | kDisabled)) == 0);
            AddItems(sub, item.children, hwnd);
        } else {
            Configure(menu->addAction(FromAnsi(item.text.c_str())), item, hwnd);
        }
    }
}

} // namespace

const kernel::MenuTemplate* MenuContents(HMENU menu)
{
    return Menus().find(menu);
}

QMenuBar* BuildMenuBar(HMENU menu, HWND hwnd, QWidget* parent)
{
    const kernel::MenuTemplate* contents = MenuContents(menu);
    if (!contents)
        return nullptr;
    QMenuBar* bar = MakeMenuBar(parent);
    bar->setNativeMenuBar(false);
    bar->setPalette(MenuPalette());
    for (const kernel::MenuItem& item : contents->items) {
        if (item.isPopup()) {
            QMenu* popup = bar->addMenu(FromAnsi(item.text.c_str()));
            popup->setPalette(MenuPalette());
            popup->setEnabled((item.flags & (kGrayed | kDisabled)) == 0);
            AddItems(popup, item.children, hwnd);
        } else if (!item.isSeparator()) {
            Configure(bar->addAction(FromAnsi(item.text.c_str())), item, hwnd);
        }
    }
    // Has to follow the loop: it installs its key filter on the pop-ups present now and would miss
    // any added later.
    EnableMenuKeyboard(bar);
    return bar;
}

BOOL DestroyMenuObject(HMENU menu)
{
    return Menus().remove(menu) ? TRUE : FALSE;
}

} // namespace user

// A successful call decodes afresh and adds a new entry, so loading one name twice gives two
// menus, each removed separately.
HMENU LoadMenu(HANDLE hInstance, LPCSTR lpMenuName)
{
    (void)hInstance;
    if (!lpMenuName)
        return 0;
    const kernel::Resource* resource =
        kernel::ModuleResources().find(kernel::ResourceType::Menu, kernel::ResourceId::fromWin16(lpMenuName));
    if (!resource)
        return 0;
    auto decoded = kernel::DecodeMenuTemplate(resource->data);
    if (!decoded)
        return 0;
    return user::Menus().add(std::make_unique<kernel::MenuTemplate>(std::move(*decoded)));
}

HMENU GetMenu(HWND hWnd)
{
    user::Window* window = user::LookUp(hWnd);
    // A child window answers 0 whatever its menu field holds.
    return window && !window->isChild() ? window->menu : 0;
}
