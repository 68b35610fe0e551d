// RegisterClass and UnregisterClass, with the classes shared between the
// instances of the program through the session's instance registry.
#include <windows.h>

#include "platform/kernel/resources/module_exports.h"
#if PLOTVUE_TEST_SEAMS
#include "platform/user/windows/fault_injection.h"
#endif
#include "platform/user/painting/icons.h"
#include "platform/user/instances/instance_registry.h"
#include "platform/user/instances/instances.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

#include <cstdio>
#include <cstdlib>

namespace user {
namespace {

// Highest system colour index; a class background holds such an index plus one, so brush values up
// to this plus one are colours and not brush objects.
constexpr int kLastSystemColor = COLOR_BTNHIGHLIGHT;

// Writes a background brush as text that BackgroundByName can turn back into a brush in another
// process. No brush, or one that is not solid, gives an empty string, which reads back as no
// background.
std::string BackgroundName(HBRUSH brush)
{
    if (brush == 0)
        return {};
    // The stored value is the index plus one: 6 becomes "sys:5", and reading it back adds the one
    // again.
    if (brush <= kLastSystemColor + 1)
        return "sys:" + std::to_string(brush - 1);
    LOGBRUSH logBrush{};
    if (GetObject(brush, sizeof logBrush, &logBrush) == 0 || logBrush.lbStyle != BS_SOLID)
        return {};
    char text[16];
    // Masked to 24 bits, the colour takes exactly six hex digits, so the text needs ten characters
    // and its terminator and fits the buffer.
    std::snprintf(text, sizeof text, "rgb:%06X", static_cast<unsigned>(logBrush.lbColor & 0xFFFFFF));
    return text;
}

HBRUSH BackgroundByName(const std::string& name)
{
    if (name.rfind("sys:", 0) == 0)
        return static_cast<HBRUSH>(std::atoi(name.c_str() + 4) + 1);
    if (name.rfind("rgb:", 0) == 0)
        return CreateSolidBrush(static_cast<COLORREF>(std::strtoul(name.c_str() + 4, nullptr, 16)));
    return 0;
}

// Compares class objects by address, not by name. A window stays in the order until its entry is
// taken from the table, so one in the middle of being destroyed still counts.
bool WindowsOfClassLive(const WindowClass* cls)
{
    for (HWND hwnd : WindowOrder()) {
        Window* w = LookUp(hwnd);
        if (w && w->cls.get() == cls)
            return true;
    }
    return false;
}

} // namespace

// Looks in this instance's table first, then in the session's registry. A class found there is
// rebuilt from names, since handles and procedure addresses belong to one process, and is added to
// the table so that later lookups stop at the first step. If this module has no export of the
// procedure's name, the class counts as not found.
std::shared_ptr<WindowClass> FindClass(const std::string& name)
{
    if (auto cls = Classes().find(name))
        return cls;
    InstanceRegistry& registry = InstanceRegistry::session();
    if (!registry.available())
        return nullptr;
    std::optional<SharedClass> shared = registry.findClass(name);
    if (!shared)
        return nullptr;
    const kernel::ModuleExport* proc = kernel::FindExport(shared->procName);
    if (!proc || !proc->address)
        return nullptr;
    auto cls = std::make_shared<WindowClass>();
    cls->name = shared->name;
    cls->style = shared->style;
    cls->proc = reinterpret_cast<WNDPROCPTR>(proc->address);
    // The borrowing instance stands in for the registering one, so the icon is looked up by name
    // against this process's own handle.
    cls->instance = CurrentInstance();
    cls->icon = IconByName(cls->instance, shared->iconName);
    cls->cursor = CursorByName(shared->cursorName);
    cls->background = BackgroundByName(shared->background);
    cls->menuName = shared->menuName;
    cls->borrowed = true;
    Classes().add(cls);
    return cls;
}

// The system mark makes UnregisterClass refuse the class and keeps its windows out of the
// session's registry. Gives false for a null class, an empty name or a name already taken.
bool RegisterSystemClass(std::shared_ptr<WindowClass> cls)
{
    if (!cls || cls->name.empty())
        return false;
    cls->system = true;
    return Classes().add(std::move(cls));
}

} // namespace user

// The class goes to the session's registry before the local table, so a refusal there leaves
// nothing to undo here. A name already in the local table fails too, even if FindClass put it
// there for another instance.
BOOL RegisterClass(LPWNDCLASS lpWndClass)
{
    if (!lpWndClass || !lpWndClass->lpszClassName || !lpWndClass->lpfnWndProc)
        return FALSE;
#if PLOTVUE_TEST_SEAMS
    if (user::FaultInjected("RegisterClass"))
        return FALSE;
#endif
    std::string name = user::ResourceNameKey(lpWndClass->lpszClassName);
    if (name.empty() || user::Classes().find(name))
        return FALSE;

    auto cls = std::make_shared<user::WindowClass>();
    cls->name = name;
    cls->style = lpWndClass->style;
    cls->proc = lpWndClass->lpfnWndProc;
    cls->instance = lpWndClass->hInstance;
    cls->icon = lpWndClass->hIcon;
    cls->cursor = lpWndClass->hCursor;
    cls->background = lpWndClass->hbrBackground;
    cls->menuName = user::ResourceNameKey(lpWndClass->lpszMenuName);

    user::InstanceRegistry& registry = user::InstanceRegistry::session();
    if (registry.available()) {
        user::SharedClass shared;
        shared.name = name;
        shared.style = cls->style;
        // The procedure is published under its export name, which FindClass resolves to an address
        // in its own process; without an export, procName stays unset.
        if (const kernel::ModuleExport* e =
                kernel::FindExportByAddress(reinterpret_cast<kernel::ExportAddress>(cls->proc)))
            shared.procName = e->name;
        shared.iconName = user::IconName(cls->icon);
        shared.cursorName = user::CursorName(cls->cursor);
        shared.background = user::BackgroundName(cls->background);
        shared.menuName = cls->menuName;
        // Another running instance of the program has this class already.
        if (!registry.addClass(shared))
            return FALSE;
    }
    user::Classes().add(std::move(cls));
    return TRUE;
}

// All refusals come before the local entry is removed, so a failed call leaves the class usable. A
// class that only the registry knows can be removed as well, without ever having been looked up
// here.
BOOL UnregisterClass(LPCSTR lpClassName, HANDLE hInstance)
{
    (void)hInstance;
    if (!lpClassName)
        return FALSE;
    std::string name = user::ResourceNameKey(lpClassName);
    std::shared_ptr<user::WindowClass> cls = user::Classes().find(name);
    if (cls && cls->system)
        return FALSE;
    if (cls && user::WindowsOfClassLive(cls.get()))
        return FALSE;

    user::InstanceRegistry& registry = user::InstanceRegistry::session();
    bool shared = registry.available() && registry.findClass(name).has_value();
    if (!cls && !shared)
        return FALSE;
    // Refused while a window of the class lives in another instance.
    if (shared && !registry.removeClass(name))
        return FALSE;
    // Erases nothing when the class was known only to the registry, which still counts as success.
    user::Classes().remove(name);
    return TRUE;
}
