/* Whether a file looks like a Grafel diagram at all: the viewer's message
   and the converter's warning about a file that is plainly something else
   (a picture, a binary, a text of another kind). */
#include "document/diagram.h"

#include <errno.h>
#include <unistd.h>

#define END_OF_FILE_BYTE 0x1A /* nothing after it is read */
#define FIRST_LINE_LIMIT 254  /* one read of the loader */

/* What has been seen of the file so far. */
typedef struct {
    long length; /* bytes of the first line so far */
    BOOL signSeen;
    BOOL lineDone;
    BOOL number;  /* the first line holds a number */
    BOOL decided; /* the answer is number, whatever follows */
} DIAGRAMLOOK;

/* Takes the next count bytes; FALSE once the answer is known. */
static BOOL TakeBytes(DIAGRAMLOOK *look, const unsigned char *bytes, long count)
{
    long k;

    for (k = 0; k < count; k++) {
        unsigned char c = bytes[k];

        if (c == END_OF_FILE_BYTE) {
            look->decided = TRUE;
            return FALSE;
        }
        if (c == '\0') {
            look->number = FALSE;
            look->decided = TRUE;
            return FALSE;
        }
        if (look->lineDone)
            continue;
        /* Blanks, a sign, then a digit. */
        if (++look->length > FIRST_LINE_LIMIT || c == '\n') {
            look->lineDone = TRUE;
        } else if (!look->signSeen && (c == ' ' || (c >= 0x09 && c <= 0x0D))) {
            /* white space before the number */
        } else if (!look->signSeen && (c == '+' || c == '-')) {
            look->signSeen = TRUE;
        } else {
            look->number = (BOOL)(c >= '0' && c <= '9');
            look->lineDone = TRUE;
        }
    }
    return TRUE;
}

BOOL LooksLikeDiagram(int fd)
{
    DIAGRAMLOOK look = {0, FALSE, FALSE, FALSE, FALSE};
    unsigned char buffer[4096];
    off_t offset = 0;

    for (;;) {
        ssize_t got = pread(fd, buffer, sizeof(buffer), offset);

        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !TakeBytes(&look, buffer, (long)got))
            break;
        offset += got;
    }
    return look.number;
}

BOOL BytesLookLikeDiagram(const char *bytes, long count)
{
    DIAGRAMLOOK look = {0, FALSE, FALSE, FALSE, FALSE};

    TakeBytes(&look, (const unsigned char *)bytes, count);
    return look.number;
}
