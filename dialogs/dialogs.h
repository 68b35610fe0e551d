/* The dialogs' procedures, the Open dialog's buffers and helpers, and the
   About box's centring over the main window. */
#ifndef PLOTVUE_DIALOGS_H
#define PLOTVUE_DIALOGS_H

#include <windows.h>

/* The main window, which WinMain sets and the About box centres on. */
extern HWND hwndMain;

/* The exported dialog procedures. */
BOOL FAR PASCAL ABOUTMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam);
BOOL FAR PASCAL FILEOPENMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam);

extern char filePattern[14];
extern char defaultExtension[6];
extern char dirSpec[128];
extern char dlgPath[256];

void FillFileList(HWND hDlg);
void SplitPath(LPSTR dirOut, int dirSize, LPSTR nameOut, int nameSize, LPCSTR path);
void TakeDefaultExtension(LPSTR extOut, int extSize, LPCSTR pattern);
void AddDefaultExtension(LPSTR name, int nameSize, LPCSTR ext);
void CenterDialog(HWND hDlg, int16_t yOffset);

#endif
