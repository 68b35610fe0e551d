/* The shell's globals and procedures, with the dialogs and output commands
   the window procedure calls. */
#ifndef PLOTVUE_PLOTVUE_H
#define PLOTVUE_PLOTVUE_H

#include <windows.h>

#include "dialogs/dialogs.h"
#include "output/clipboard_copy.h"
#include "output/print.h"
#include "resources/plotvue_ids.h"

extern HANDLE hInstance;
extern char className[20];
extern char messageText[128];

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
int16_t RegisterWindowClass(void);
void UnregisterWindowClass(void);
HWND CreateMainWindow(int nCmdShow);

/* The exported window procedure. */
LONG FAR PASCAL WNDPROC(HWND hWnd, WORD message, WORD wParam, LONG lParam);

void ResetView(HWND hWnd);

#endif
