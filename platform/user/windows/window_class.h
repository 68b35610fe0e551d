// Window classes of this instance: what RegisterClass was given, or what a
// class registered by another running instance of the program resolves to
// here. Class names are compared without regard to case, as Windows does.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

class QWidget;

namespace user {

class Window;

struct WindowClass {
    std::string name;
    WORD style = 0;
    WNDPROCPTR proc = nullptr;
    HANDLE instance = 0;
    HICON icon = 0;
    HCURSOR cursor = 0;
    HBRUSH background = 0;
    // Empty for none; "#n" for a menu named by number.
    std::string menuName;
    // Registered by another instance of the program; found through the
    // session's instance registry.
    bool borrowed = false;

    // The platform's own classes (the dialog manager's controls) are never
    // shared with other instances, and make their windows' widgets
    // themselves: makeWidget builds the widget inside the parent's client
    // area; textChanged shows a new window text; currentText reads what the
    // user typed. Application classes leave them empty.
    bool system = false;
    std::function<QWidget*(Window& window, QWidget* parent)> makeWidget;
    std::function<void(Window& window)> textChanged;
    std::function<std::string(const Window& window)> currentText;
};

class ClassTable {
public:
    std::shared_ptr<WindowClass> find(const std::string& name) const;
    bool add(std::shared_ptr<WindowClass> cls);
    bool remove(const std::string& name);

private:
    static std::string key(const std::string& name);
    std::unordered_map<std::string, std::shared_ptr<WindowClass>> classes_;
};

ClassTable& Classes();

// A class by name: this instance's own, or one that another running
// instance of the program registered (resolved through the module's export
// table). nullptr when there is none.
std::shared_ptr<WindowClass> FindClass(const std::string& name);
// Adds one of the platform's own classes (makeWidget set, system true).
bool RegisterSystemClass(std::shared_ptr<WindowClass> cls);

// A resource name as the class keeps it: "#n" for MAKEINTRESOURCE(n).
std::string ResourceNameKey(LPCSTR name);

} // namespace user
