/* Start-up: the window class, the main window and the message loop. */
#include "shell/plotvue.h"
#include "shell/open_file.h"

#include <string.h>

HANDLE hInstance = 0;
char className[20];
char messageText[128];

static char iconName[] = "GRAFEL";

int16_t RegisterWindowClass(void)
{
    WNDCLASS wc;

    memset(&wc, 0, sizeof(wc));
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = WNDPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIcon(hInstance, iconName);
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = className;
    wc.lpszClassName = className;

    if (!RegisterClass(&wc))
        return -1;
    return 0;
}

void UnregisterWindowClass(void)
{
    UnregisterClass(className, hInstance);
}

/* The main window of this instance, in hwndMain, shown as nCmdShow says;
   0 when it cannot be created. Its first painting comes with the WM_PAINT
   from the queue. */
HWND CreateMainWindow(int nCmdShow)
{
    hwndMain = CreateWindow(className, "Plotvue",
                            WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, NULL, NULL, hInstance, NULL);
    if (hwndMain != 0)
        ShowWindow(hwndMain, nCmdShow);
    return hwndMain;
}

int PASCAL WinMain(HANDLE hInst, HANDLE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    MSG msg;

    lstrcpy(className, "GRAFEL");
    hInstance = hInst;

    if (hPrevInstance == 0) {
        if (RegisterWindowClass() == -1) {
            LoadString(hInstance, IDS_REGISTERFAILED, messageText, sizeof(messageText));
            MessageBox(NULL, messageText, NULL, MB_ICONEXCLAMATION);
            return -1;
        }
    }

    if (CreateMainWindow(nCmdShow) == 0) {
        LoadString(hInstance, IDS_CREATEFAILED, messageText, sizeof(messageText));
        MessageBox(NULL, messageText, NULL, MB_ICONEXCLAMATION);
        return 2;
    }

    /* Files come from the command line and from drops on the window. */
    DragAcceptFiles(hwndMain, TRUE);
    OpenCommandLine(hwndMain, lpCmdLine);

    while (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    UnregisterWindowClass();
    return (int16_t)msg.wParam;
}
