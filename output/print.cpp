/* File > Print: the diagram on the default printer, one job of one page, the
   client width scaled to the page width. When there is no printer, or the
   job fails, a message says so. */
#include "output/printer_dc.h"
#include "output/print.h"
#include "resources/plotvue_ids.h"

#include <stdio.h>
#include <string.h>
#include <strings.h>
#include <sys/stat.h>

/* The port that prints into a file, the path after it. */
static char filePort[] = "FILE:";

/* The string that says why a job failed, for an escape's SP_ code. */
static WORD FailureReason(int16_t code)
{
    if (code < SP_OUTOFMEMORY || code > SP_ERROR)
        return IDS_SPERROR;
    return (WORD)(IDS_SPBASE - code);
}

/* The folder of a FILE: port's path when it does not exist, in folder;
   FALSE for any other port, or a folder that is there. */
static BOOL MissingPortFolder(LPCSTR port, LPSTR folder, int size)
{
    const char *path = port + sizeof(filePort) - 1;
    const char *slash;
    struct stat status;
    int length;

    if (strncasecmp(port, filePort, sizeof(filePort) - 1) != 0 || path[0] == '\0')
        return FALSE;
    slash = strrchr(path, '/');
    if (slash == NULL)
        return FALSE; /* the current folder */
    length = slash == path ? 1 : (int)(slash - path);
    if (length >= size)
        length = size - 1;
    memcpy(folder, path, (size_t)length);
    folder[length] = '\0';
    return stat(folder, &status) != 0 || !S_ISDIR(status.st_mode);
}

/* No printer context: a FILE: port whose folder is missing says so and
   names it; anything else says that no printer is set up, naming the
   WIN.INI file that was read. */
static void NoPrinterMessage(HWND hWnd)
{
    char format[128];
    char port[80];
    char folder[80];
    char wininame[160];
    char text[sizeof(format) + sizeof(port) + sizeof(wininame)];
    HANDLE hInst = GetWindowWord(hWnd, GWW_HINSTANCE);

    GetPrinterPort(port, sizeof(port));
    if (MissingPortFolder(port, folder, sizeof(folder))) {
        LoadString(hInst, IDS_NOFOLDER, format, sizeof(format));
        snprintf(text, sizeof(text), format, port + sizeof(filePort) - 1, folder);
    } else {
        if (GetProfileFileName(wininame, sizeof(wininame)) == 0)
            LoadString(hInst, IDS_WININI, wininame, sizeof(wininame));
        LoadString(hInst, IDS_NOPRINTER, format, sizeof(format));
        snprintf(text, sizeof(text), format, wininame);
    }
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONHAND);
}

static void PrintFailedMessage(HWND hWnd, int16_t code)
{
    char format[64];
    char reason[96];
    char text[sizeof(format) + sizeof(reason)];
    HANDLE hInst = GetWindowWord(hWnd, GWW_HINSTANCE);

    LoadString(hInst, IDS_PRINTFAILED, format, sizeof(format));
    LoadString(hInst, FailureReason(code), reason, sizeof(reason));
    snprintf(text, sizeof(text), format, reason);
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONHAND);
}

void PrintDiagram(HWND hWnd)
{
    HDC hdc;
    RECT rect;
    int16_t result;

    hdc = GetPrinterDC();
    if (hdc == 0) {
        NoPrinterMessage(hWnd);
        return;
    }
    GetClientRect(hWnd, &rect);
    result = PrintPage(hdc, rect.right);
    if (result < 0)
        PrintFailedMessage(hWnd, result);
}
