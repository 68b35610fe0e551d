/* The default printer: WIN.INI's "Device" entry, device name, driver name
   and port, cut out of one buffer in place. An entry that fills the whole
   buffer may have been cut short, and a cut port could name another file
   than the one meant: such an entry is not used. */
#include "output/printer_dc.h"

HDC GetPrinterDC(void)
{
    char printer[80];
    char *device, *driver, *port, *p;
    int length;

    length = GetProfileString("windows", "Device", "", printer, sizeof(printer));
    if (length == 0 || length >= (int)sizeof(printer) - 1)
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
