/* File > Print: the diagram on the default printer, one job of one page, the
   client width scaled to the page width. When there is no printer, or the
   job fails, a message says so. */
#include "output/printer_dc.h"
#include "output/print.h"
#include "resources/plotvue_ids.h"

#include <stdio.h>

/* The string that says why a job failed, for an escape's SP_ code. */
static WORD FailureReason(int16_t code)
{
    if (code < SP_OUTOFMEMORY || code > SP_ERROR)
        return IDS_SPERROR;
    return (WORD)(IDS_SPBASE - code);
}

static void NoPrinterMessage(HWND hWnd)
{
    char text[128];

    LoadString(GetWindowWord(hWnd, GWW_HINSTANCE), IDS_NOPRINTER, text, sizeof(text));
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
