// The running instance: its handle, and whether another instance of the
// same program runs in the session (hPrevInstance). Start-up code calls
// StartInstance once before WinMain and EndInstance after it.
#pragma once

#include <windows.h>

namespace user {

struct InstanceStart {
    HANDLE instance = 0;
    HANDLE previous = 0; // 0 when this is the only instance
};

InstanceStart StartInstance();
void EndInstance();
// This process's instance handle (made on first use).
HANDLE CurrentInstance();

} // namespace user
