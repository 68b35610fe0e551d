#ifndef PLOTVUE_PRINTER_DC_H
#define PLOTVUE_PRINTER_DC_H

#include <windows.h>

/* A device context for the default printer named by the Device entry of
   WIN.INI's [windows] section, or 0. */
HDC GetPrinterDC(void);

#endif
