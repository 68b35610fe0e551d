/* The Open dialog: a pattern or a name typed into the edit field, or picked
   from the list of matching files, subdirectories and drives. Paths use this
   system's separator '/'; the root and the home directory stand for drives. */
#include "document/diagram.h"
#include "dialogs/file_open.h"
#include "dialogs/dialogs.h"

char filePattern[14] = "*.gfl";
char defaultExtension[6] = ".gfl";
char dirSpec[128] = "";
char dlgPath[256] = "";

static const char noFileNameMessage[] = "No filename specified.";

static BOOL HasWildcard(LPCSTR text)
{
    for (; *text; text++)
        if (*text == '*' || *text == '?')
            return TRUE;
    return FALSE;
}

static BOOL HasChar(LPCSTR text, char c)
{
    for (; *text; text++)
        if (*text == c)
            return TRUE;
    return FALSE;
}

/* Copies src into a buffer of size bytes; a text that does not fit is cut
   before the first character that would not fit whole. */
static void CopyBounded(LPSTR dst, LPCSTR src, int size)
{
    LPCSTR end = src;
    int i;

    while (*end && AnsiNext(end) - src <= size - 1)
        end = AnsiNext(end);
    for (i = 0; src + i < end; i++)
        dst[i] = src[i];
    dst[i] = '\0';
}

static BOOL Contains(LPCSTR text, LPCSTR part)
{
    int length = lstrlen(part);

    for (; *text; text++) {
        int k = 0;
        while (k < length && text[k] == part[k])
            k++;
        if (k == length)
            return TRUE;
    }
    return FALSE;
}

void SplitPath(LPSTR dirOut, int dirSize, LPSTR nameOut, int nameSize, LPCSTR path)
{
    LPCSTR p = path + lstrlen(path);

    while (p > path) {
        p = AnsiPrev(path, p);
        if (*p == '/')
            break;
    }
    if (*p == '/') {
        int dirLength = (int)(p - path) + 1;

        CopyBounded(nameOut, p + 1, nameSize);
        if (dirLength > dirSize - 1)
            dirLength = dirSize - 1;
        lstrcpy(dirOut, "");
        CopyBounded(dirOut, path, dirLength + 1);
    } else {
        CopyBounded(nameOut, path, nameSize);
        dirOut[0] = '\0';
    }
}

void TakeDefaultExtension(LPSTR extOut, int extSize, LPCSTR pattern)
{
    LPCSTR dot = pattern;

    while (*dot && *dot != '.')
        dot++;
    /* An extension with a wildcard, or one too long to keep, leaves the
       default extension as it was. */
    if (*dot == '.' && !HasWildcard(dot) && lstrlen(dot) < extSize)
        lstrcpy(extOut, dot);
}

void AddDefaultExtension(LPSTR name, int nameSize, LPCSTR ext)
{
    if (HasChar(name, '.'))
        return;
    /* A name that has no room left for the extension is kept as typed. */
    if (lstrlen(name) + lstrlen(ext) < nameSize)
        lstrcat(name, ext);
}

void FillFileList(HWND hDlg)
{
    lstrcpy(dlgPath, dirSpec);
    lstrcat(dlgPath, filePattern);
    DlgDirList(hDlg, dlgPath, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY);
    /* An absolute directory names a drive here. */
    if (dirSpec[0] != '/')
        DlgDirList(hDlg, filePattern, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY);
    if (Contains(dirSpec, ".."))
        dirSpec[0] = '\0';
    SetDlgItemText(hDlg, IDC_FILENAME, filePattern);
}

static BOOL OkPath(HWND hDlg)
{
    GetDlgItemText(hDlg, IDC_FILENAME, fileName, sizeof(fileName));
    if (HasWildcard(fileName)) {
        SplitPath(dlgPath, sizeof(dlgPath), filePattern, sizeof(filePattern), fileName);
        if (dlgPath[0] != '\0')
            CopyBounded(dirSpec, dlgPath, sizeof(dirSpec));
        TakeDefaultExtension(defaultExtension, sizeof(defaultExtension), filePattern);
        FillFileList(hDlg);
        return TRUE;
    }
    if (fileName[0] == '\0') {
        MessageBox(hDlg, noFileNameMessage, NULL, MB_OK | MB_ICONHAND);
        return TRUE;
    }
    AddDefaultExtension(fileName, sizeof(fileName), defaultExtension);
    EndDialog(hDlg, 1);
    return TRUE;
}

static void SelectionStep(HWND hDlg)
{
    if (DlgDirSelect(hDlg, dlgPath, IDC_FILES)) {
        if (lstrlen(dlgPath) + lstrlen(filePattern) < (int)sizeof(dlgPath))
            lstrcat(dlgPath, filePattern);
    }
    SetDlgItemText(hDlg, IDC_FILENAME, dlgPath);
    SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
}

BOOL FAR PASCAL FILEOPENMSGPROC(HWND hDlg, WORD message, WORD wParam, LONG lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FillFileList(hDlg);
        SetDlgItemText(hDlg, IDC_FILENAME, filePattern);
        SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
        SetFocus(GetDlgItem(hDlg, IDC_FILENAME));
        return FALSE;

    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            return OkPath(hDlg);
        case IDCANCEL:
            EndDialog(hDlg, 0);
            return FALSE;
        case IDC_FILES:
            switch (HIWORD(lParam)) {
            case LBN_SELCHANGE:
                SelectionStep(hDlg);
                return TRUE;
            case LBN_DBLCLK:
                return OkPath(hDlg);
            }
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}
