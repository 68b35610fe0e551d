#ifndef PLOTVUE_PRINTER_DC_H
#define PLOTVUE_PRINTER_DC_H

#include <windows.h>

/* A device context for the default printer named by the Device entry of
   WIN.INI's [windows] section, or 0. */
HDC GetPrinterDC(void);

/* The port of that entry (the rest of it after the second comma), cut to
   the buffer; its length, 0 (an empty string) when the entry names none. */
int16_t GetPrinterPort(LPSTR buffer, int16_t size);

#endif
