/* USER: window classes, windows, messages, painting, scroll bars, menus,
   resources, dialogs and controls, message boxes, the clipboard. */
#ifndef PLOTVUE_WIN16_USER_H
#define PLOTVUE_WIN16_USER_H

#include <win16/types.h>

/* Window messages */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETCURSOR 0x0020
#define WM_GETMINMAXINFO 0x0024
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_NCDESTROY 0x0082
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205

/* Mouse message key states */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
#define MK_MBUTTON 0x0010
#define WM_USER 0x0400

/* System commands */
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

/* WM_SIZE types */
#define SIZENORMAL 0
#define SIZEICONIC 1
#define SIZEFULLSCREEN 2

/* Scroll bars and scroll codes */
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3
#define SB_LINEUP 0
#define SB_LINEDOWN 1
#define SB_PAGEUP 2
#define SB_PAGEDOWN 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_BOTTOM 7
#define SB_ENDSCROLL 8

/* Window styles */
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)

/* Class styles */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000
#define CS_GLOBALCLASS 0x4000

#define CW_USEDEFAULT ((int16_t)0x8000)

/* ShowWindow */
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9

/* System colours */
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_BTNFACE 15
#define COLOR_BTNTEXT 18
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20

/* GetSystemMetrics */
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXFRAME 32
#define SM_CYFRAME 33

/* Standard cursors and icons */
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDI_APPLICATION MAKEINTRESOURCE(32512)
#define IDI_HAND MAKEINTRESOURCE(32513)
#define IDI_QUESTION MAKEINTRESOURCE(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCE(32515)
#define IDI_ASTERISK MAKEINTRESOURCE(32516)

/* Message boxes */
#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000

/* Dialog box command ids */
#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* Dialog styles */
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

/* Static controls */
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_NOPREFIX 0x00000080L

/* Edit controls */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOVSCROLL 0x0040L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L
#define ES_OEMCONVERT 0x0400L
#define EM_GETSEL (WM_USER + 0)
#define EM_SETSEL (WM_USER + 1)
#define EM_LIMITTEXT (WM_USER + 21)
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300

/* Buttons */
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_GROUPBOX 0x07L
#define BN_CLICKED 0
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

/* List boxes */
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14)
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_ERR (-1)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

/* DlgDirList attributes */
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010
#define DDL_ARCHIVE 0x0020
#define DDL_POSTMSGS 0x2000
#define DDL_DRIVES 0x4000
#define DDL_EXCLUSIVE 0x8000

/* Clipboard formats */
#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_SYLK 4
#define CF_DIF 5
#define CF_TIFF 6
#define CF_OEMTEXT 7
#define CF_DIB 8

/* Virtual keys */
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_ADD 0x6B      /* the keypad's + */
#define VK_SUBTRACT 0x6D /* the keypad's - */
#define VK_F4 0x73
#define VK_F10 0x79
/* The main keyboard's =+ and -_ keys: OEM codes, the same on every
   keyboard layout (later headers name them VK_OEM_PLUS and VK_OEM_MINUS). */
#define VK_OEM_PLUS 0xBB
#define VK_OEM_MINUS 0xBD

/* Pointers to a window procedure and a dialog procedure. Windows 3.0 writes
   these types out where they are used (WNDCLASS's lpfnWndProc); later
   headers call the first WNDPROC. Here they are WNDPROCPTR and DLGPROCPTR,
   since WNDPROC is the name of this program's own window procedure (the
   export of its module definition), which a type of that name would hide. */
typedef LONG(FAR PASCAL *WNDPROCPTR)(HWND, WORD, WORD, LONG);
/* The BOOL says whether the message was handled. A dialog procedure returns FALSE for the rest and
   does not call DefWindowProc, as the dialog does the default work. DialogBox takes it as a
   FARPROC, so it has to be cast. */
typedef BOOL(FAR PASCAL *DLGPROCPTR)(HWND, WORD, WORD, LONG);

typedef struct tagWNDCLASS {
    WORD style;
    WNDPROCPTR lpfnWndProc;
    int16_t cbClsExtra;
    int16_t cbWndExtra;
    HANDLE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    /* Windows also accepts a system colour's index plus one here, cast to a brush. The one is
       added because COLOR_SCROLLBAR is 0, and 0 means no background brush. */
    HBRUSH hbrBackground;
    LPSTR lpszMenuName;
    LPSTR lpszClassName;
} WNDCLASS, *PWNDCLASS, *NPWNDCLASS, *LPWNDCLASS;

typedef struct tagMSG {
    HWND hwnd;
    WORD message;
    WORD wParam;
    /* 32 bits wide, so a pointer goes through PointerToLParam and comes back through
       LParamToPointer; a direct cast would cut off the address. */
    LONG lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *NPMSG, *LPMSG;

/* BeginPaint fills this in, and the same structure has to go back to EndPaint, once for each
   BeginPaint. The hdc is valid between the two calls. */
typedef struct tagPAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT, *PPAINTSTRUCT, *NPPAINTSTRUCT, *LPPAINTSTRUCT;

/* Classes and windows */
BOOL RegisterClass(LPWNDCLASS lpWndClass);
BOOL UnregisterClass(LPCSTR lpClassName, HANDLE hInstance);
/* WM_CREATE reaches the window procedure before this returns, so a handle that the caller stores
   from the result is not yet set while that message runs. For a child window hMenu carries the
   control id instead of a menu. */
HWND CreateWindow(LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle, int X, int Y, int nWidth, int nHeight,
                  HWND hWndParent, HMENU hMenu, HANDLE hInstance, LPSTR lpParam);
BOOL DestroyWindow(HWND hWnd);
/* Returns whether the window was visible before, not whether the call succeeded. */
BOOL ShowWindow(HWND hWnd, int nCmdShow);
void UpdateWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsWindowEnabled(HWND hWnd);
HWND GetParent(HWND hWnd);
/* The words of a window's data: GWW_HINSTANCE the instance that created
   it, GWW_HWNDPARENT its parent (a popup's owner), GWW_ID a child's control
   id. 0 for another index or a handle that is no window. */
#define GWW_HINSTANCE (-6)
#define GWW_HWNDPARENT (-8)
#define GWW_ID (-12)
WORD GetWindowWord(HWND hWnd, int nIndex);
LONG DefWindowProc(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam);
void GetClientRect(HWND hWnd, LPRECT lpRect);
void GetWindowRect(HWND hWnd, LPRECT lpRect);
void ClientToScreen(HWND hWnd, LPPOINT lpPoint);
void ScreenToClient(HWND hWnd, LPPOINT lpPoint);
/* Takes a width and height, not the far corner: a RECT with left 10 and right 110 is 100 wide. A
   child's position is in its parent's client coordinates. */
void MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
void SetWindowText(HWND hWnd, LPCSTR lpString);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
HWND SetFocus(HWND hWnd);
HWND GetFocus(void);
int GetSystemMetrics(int nIndex);
DWORD GetSysColor(int nIndex);

/* Messages */
BOOL GetMessage(LPMSG lpMsg, HWND hWnd, WORD wMsgFilterMin, WORD wMsgFilterMax);
BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, WORD wMsgFilterMin, WORD wMsgFilterMax, WORD wRemoveMsg);
BOOL TranslateMessage(LPMSG lpMsg);
/* Shift, Ctrl and Alt (VK_SHIFT, VK_CONTROL, VK_MENU) as they were when the
   input message taken last was made: negative (the high bit) while down.
   Any other key gives 0. */
int GetKeyState(int nVirtKey);
LONG DispatchMessage(LPMSG lpMsg);
BOOL PostMessage(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam);
LONG SendMessage(HWND hWnd, WORD wMsg, WORD wParam, LONG lParam);
void PostQuitMessage(int nExitCode);
/* A pointer in lParam. An address is wider than a LONG here, so a message
   that carries a string (WM_SETTEXT, WM_GETTEXT, LB_ADDSTRING, ...) carries
   a 32-bit token for it, which the receiving window turns back. A token
   stands for its pointer until 4096 further pointers have been passed. */
LONG PointerToLParam(const void *lpPointer);
void *LParamToPointer(LONG lParam);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001

/* Painting */
HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void EndPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
void InvalidateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
void ValidateRect(HWND hWnd, LPRECT lpRect);
HDC GetDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
int FillRect(HDC hDC, LPRECT lpRect, HBRUSH hBrush);
/* Call this before BeginPaint, which empties the update region; afterwards the rectangle is empty. */
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);

/* Scroll bars */
void SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
/* LPINT points to 16-bit integers here, so the two variables have to be int16_t; the address of an
   int does not fit. */
void GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
int SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
int GetScrollPos(HWND hWnd, int nBar);

/* Resources */
HICON LoadIcon(HANDLE hInstance, LPCSTR lpIconName);
HCURSOR LoadCursor(HANDLE hInstance, LPCSTR lpCursorName);
HMENU LoadMenu(HANDLE hInstance, LPCSTR lpMenuName);
int LoadString(HANDLE hInstance, WORD wID, LPSTR lpBuffer, int nBufferMax);
HMENU GetMenu(HWND hWnd);

/* Message boxes */
int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType);

/* Dialogs */
int DialogBox(HANDLE hInstance, LPCSTR lpTemplateName, HWND hWndParent, FARPROC lpDialogFunc);
/* nResult becomes DialogBox's return value. The dialog closes after its procedure returns, so code
   after this call still runs. */
void EndDialog(HWND hDlg, int nResult);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
LONG SendDlgItemMessage(HWND hDlg, int nIDDlgItem, WORD wMsg, WORD wParam, LONG lParam);
void SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString);
int GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int nMaxCount);
/* lpPathSpec is written to: the drive and directory are taken off, leaving the file pattern. Pass
   a writable buffer, not a string literal. */
int DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath, WORD wFiletype);
BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox);
/* TRUE means the message has been dealt with, so the loop must not pass it on to TranslateMessage
   and DispatchMessage. */
BOOL IsDialogMessage(HWND hDlg, LPMSG lpMsg);

/* The clipboard */
BOOL OpenClipboard(HWND hWnd);
BOOL CloseClipboard(void);
BOOL EmptyClipboard(void);
/* The clipboard owns hMem from here on, and the caller must not free it. The order is
   OpenClipboard, EmptyClipboard, this call for each format, then CloseClipboard. */
HANDLE SetClipboardData(WORD wFormat, HANDLE hMem);
/* The handle remains the clipboard's: copy the data before CloseClipboard and do not free it. */
HANDLE GetClipboardData(WORD wFormat);
BOOL IsClipboardFormatAvailable(WORD wFormat);
HWND GetClipboardOwner(void);
HWND GetOpenClipboardWindow(void);

#endif
