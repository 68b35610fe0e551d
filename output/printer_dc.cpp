/* The default printer: WIN.INI's "Device" entry, device name, driver name
   and port, cut out of one buffer in place. An entry that fills the whole
   buffer may have been cut short, and a cut port could name another file
   than the one meant: such an entry is not used. */
#include "output/printer_dc.h"

/* Reads the entry into printer (80 bytes) and cuts it: FALSE when there is
   none to use. */
static BOOL ReadDevice(char *printer, int size, char **driver, char **port)
{
    int length;
    char *p;

    length = GetProfileString("windows", "Device", "", printer, size);
    if (length == 0 || length >= size - 1)
        return FALSE;

    *driver = NULL;
    *port = NULL;
    p = printer;
    while (*p) {
        if (*p == ',') {
            *p++ = '\0';
            while (*p == ' ')
                p = AnsiNext(p);
            if (*driver == NULL) {
                *driver = p;
                continue;
            }
            *port = p;
            break;
        }
        p = AnsiNext(p);
    }
    return TRUE;
}

HDC GetPrinterDC(void)
{
    char printer[80];
    char *driver, *port;

    if (!ReadDevice(printer, sizeof(printer), &driver, &port))
        return 0;
    return CreateDC(driver, printer, port, NULL);
}

int16_t GetPrinterPort(LPSTR buffer, int16_t size)
{
    char printer[80];
    char *driver, *port;
    int16_t length = 0;

    if (size <= 0)
        return 0;
    if (ReadDevice(printer, sizeof(printer), &driver, &port) && port != NULL)
        for (; port[length] != '\0' && length < size - 1; length++)
            buffer[length] = port[length];
    buffer[length] = '\0';
    return length;
}
