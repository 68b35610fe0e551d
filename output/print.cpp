/* File > Print: the diagram on the default printer, one job of one page, the
   client width scaled to the page width. When there is no printer, or the
   job fails, a message says so. */
#include "shell/plotvue.h"
#include "output/printer_dc.h"
#include "output/print.h"

#include <stdio.h>

static void PrintMessage(HWND hWnd, WORD id, int16_t code)
{
    char format[64];
    char reason[96];
    char text[sizeof(format) + sizeof(reason)];
    WORD reasonId = (WORD)(IDS_SPBASE - code);

    if (id == IDS_PRINTFAILED) {
        if (code < SP_OUTOFMEMORY || code > SP_ERROR)
            reasonId = IDS_SPERROR;
        LoadString(hInstance, id, format, sizeof(format));
        LoadString(hInstance, reasonId, reason, sizeof(reason));
        snprintf(text, sizeof(text), format, reason);
    } else {
        LoadString(hInstance, id, text, sizeof(text));
    }
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONHAND);
}

void PrintDiagram(HWND hWnd)
{
    HDC hdc;
    RECT rect;
    int16_t result;

    hdc = GetPrinterDC();
    if (hdc == 0) {
        PrintMessage(hWnd, IDS_NOPRINTER, 0);
        return;
    }
    GetClientRect(hWnd, &rect);
    result = PrintPage(hdc, rect.right);
    if (result < 0)
        PrintMessage(hWnd, IDS_PRINTFAILED, result);
}
