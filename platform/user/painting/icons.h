// Icons and cursors: LoadIcon and LoadCursor give handles for the program's
// icon resources and for the system's standard icons and cursors. The same
// resource loaded twice gives the same handle, as in Windows.
#pragma once

#include <windows.h>

#include <QCursor>
#include <QIcon>

#include <string>

namespace user {

// The image of an icon handle; a null QIcon for anything else.
QIcon IconFor(HICON icon);
QCursor CursorFor(HCURSOR cursor);
// The name an icon or cursor was loaded by, as the instance registry keeps
// it: a resource key ("GRAFEL", "#5"), "IDI:n" / "IDC:n" for the system's.
std::string IconName(HICON icon);
std::string CursorName(HCURSOR cursor);
// Loads again by such a name.
HICON IconByName(HANDLE instance, const std::string& name);
HCURSOR CursorByName(const std::string& name);

} // namespace user
