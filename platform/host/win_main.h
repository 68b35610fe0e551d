// The program's entry, which it defines itself; the start-up code calls it.
#pragma once

#include <windows.h>

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
