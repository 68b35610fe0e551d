/* What the parts of Plotvue share: the instance and the main window, the
   exported procedures, and the command bodies the window procedure calls. */
#ifndef PLOTVUE_PLOTVUE_H
#define PLOTVUE_PLOTVUE_H

#include <windows.h>

#include "resources/plotvue_ids.h"

extern HANDLE hInstance;
extern HWND hwndMain;
extern char className[20];
extern char messageText[128];

int PASCAL WinMain(HANDLE hInstance, HANDLE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
int16_t RegisterWindowClass(void);
void UnregisterWindowClass(void);

/* The exported procedures. */
LONG FAR PASCAL WNDPROC(HWND hWnd, WORD message, WORD wParam, LONG lParam);
BOOL FAR PASCAL ABOUTMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam);
BOOL FAR PASCAL FILEOPENMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam);

void ResetView(HWND hWnd);

/* Command bodies of the menu. */
void PrintDiagram(HWND hWnd);
void CopyMetafileToClipboard(HWND hWnd);
void CopyBitmapToClipboard(HWND hWnd);

#endif
