/* The default printer: WIN.INI's "Device" entry, device name, driver name
   and port, cut out of one buffer in place. */
#include "output/printer_dc.h"

HDC GetPrinterDC(void)
{
    char printer[80];
    char *device, *driver, *port, *p;

    if (GetProfileString("windows", "Device", "", printer, sizeof(printer)) == 0)
        return 0;

    device = printer;
    driver = NULL;
    port = NULL;
    p = printer;
    while (*p) {
        if (*p == ',') {
            *p++ = '\0';
            while (*p == ' ')
                p = AnsiNext(p);
            if (driver == NULL) {
                driver = p;
                continue;
            }
            port = p;
            break;
        }
        p = AnsiNext(p);
    }

    return CreateDC(driver, device, port, NULL);
}
