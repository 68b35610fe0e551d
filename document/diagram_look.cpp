/* Whether a file looks like a Grafel diagram at all: the viewer's message
   and the converter's warning about a file that is plainly something else
   (a picture, a binary, a text of another kind). */
#include "document/diagram.h"

#include <errno.h>
#include <unistd.h>

#define END_OF_FILE_BYTE 0x1A /* nothing after it is read */
#define FIRST_LINE_LIMIT 254  /* one read of the loader */

BOOL LooksLikeDiagram(int fd)
{
    unsigned char buffer[4096];
    long length = 0; /* bytes of the first line so far */
    BOOL signSeen = FALSE;
    BOOL lineDone = FALSE;
    BOOL number = FALSE; /* the first line holds a number */
    off_t offset = 0;

    for (;;) {
        ssize_t got = pread(fd, buffer, sizeof(buffer), offset);
        ssize_t k;

        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        offset += got;
        for (k = 0; k < got; k++) {
            unsigned char c = buffer[k];

            if (c == END_OF_FILE_BYTE)
                return number;
            if (c == '\0')
                return FALSE;
            if (lineDone)
                continue;
            /* Blanks, a sign, then a digit. */
            if (++length > FIRST_LINE_LIMIT || c == '\n') {
                lineDone = TRUE;
            } else if (!signSeen && (c == ' ' || (c >= 0x09 && c <= 0x0D))) {
                /* white space before the number */
            } else if (!signSeen && (c == '+' || c == '-')) {
                signSeen = TRUE;
            } else {
                number = (BOOL)(c >= '0' && c <= '9');
                lineDone = TRUE;
            }
        }
    }
    return number;
}
