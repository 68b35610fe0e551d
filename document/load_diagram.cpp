/*
 * LoadDiagram: reads a Grafel diagram file into the diagram tables.
 *
 * The file is a plain text file, one field per line: the node count, four
 * lines per node (text, shape, x, y), the link count, two lines per link
 * (first and second node number). Nothing after the last link is read.
 *
 * The line reader and the number scanner below spell out exactly what the
 * loader expects of a text-mode read and of "%d", so that the result is the
 * same on every C library:
 *   - CR LF reads as LF; any other CR is an ordinary byte.
 *   - A byte 0x1A ends the file for good.
 *   - One read takes at most NODE_TEXT_SIZE - 1 bytes; the rest of a longer
 *     line is read by the next read.
 *   - A read that gets no byte fails and leaves the line buffer as it was,
 *     so a short file repeats its last line into every field still to come.
 *   - Numbers are taken modulo 65536 whatever their number of digits.
 */
#include "document/diagram.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#define LINE_LIMIT (NODE_TEXT_SIZE - 1) /* bytes one read takes at most */
#define END_OF_FILE_BYTE 0x1A           /* Ctrl-Z */
#define SEPARATOR_BACKSLASH 0x5C
#define SEPARATOR_POUND 0x9C

/* The file being read. Once fileEnded is set (end of file, Ctrl-Z or a
   device error), nothing more is read from it. */
static FILE *diagramFile;
static BOOL fileEnded;
static BOOL fileFailed; /* the stream reported a read error */
static int pendingByte; /* the byte read ahead after a CR, or -1 */

static int NextByte(void)
{
    int c;

    if (pendingByte >= 0) {
        c = pendingByte;
        pendingByte = -1;
        return c;
    }
    c = fgetc(diagramFile);
    if (c == EOF && ferror(diagramFile))
        fileFailed = TRUE;
    return c;
}

/* Reads the next line, its LF included, into buffer (NODE_TEXT_SIZE bytes)
   and ends it with a NUL. A line that stops at the end of the file, or at a
   device error, is returned as far as it got. Returns FALSE, with buffer
   untouched, when not a single byte could be read. */
static BOOL ReadLine(char *buffer)
{
    int16_t count = 0;

    while (!fileEnded && count < LINE_LIMIT) {
        int c = NextByte();

        if (c == EOF || c == END_OF_FILE_BYTE) {
            fileEnded = TRUE;
            break;
        }
        if (c == '\r') {
            int next = NextByte();

            if (next == '\n')
                c = '\n';
            else if (next == EOF)
                fileEnded = TRUE;
            else
                pendingByte = next; /* Ctrl-Z included: the next turn sees it */
        }
        buffer[count++] = (char)c;
        if (c == '\n')
            break;
    }
    if (count == 0)
        return FALSE;
    buffer[count] = '\0';
    return TRUE;
}

static BOOL IsScanSpace(unsigned char c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

/* Scans a signed decimal number at the start of line, after white space,
   into *field, modulo 65536. A line without a digit there stores nothing. */
static void ScanNumber(const char *line, int16_t *field)
{
    const unsigned char *p = (const unsigned char *)line;
    uint16_t value = 0;
    BOOL negative = FALSE;

    while (IsScanSpace(*p))
        p++;
    if (*p == '+' || *p == '-') {
        negative = (*p == '-');
        p++;
    }
    if (*p < '0' || *p > '9')
        return;
    while (*p >= '0' && *p <= '9') {
        value = (uint16_t)(value * 10u + (unsigned)(*p - '0'));
        p++;
    }
    if (negative)
        value = (uint16_t)(0u - value);
    *field = (int16_t)value;
}

/* Copies the line into a node's text, up to its first NUL. */
static void CopyText(const char *line, char *text)
{
    size_t length = strnlen(line, LINE_LIMIT);

    memcpy(text, line, length);
    text[length] = '\0';
}

static BOOL IsSeparator(unsigned char c)
{
    return c == SEPARATOR_BACKSLASH || c == SEPARATOR_POUND;
}

/* Splits node i's text into display lines at the separator bytes. A node
   keeps at most MAX_NODE_LINES lines: the last one runs to the end of the
   text, and separators within it stay ordinary bytes of that line. */
static void SplitText(int16_t i)
{
    const char *text = nodeText[i];
    int16_t n = (int16_t)strnlen(text, NODE_TEXT_SIZE - 1);
    int16_t s = 0;
    int16_t p;
    int16_t last;

    nodeLineCount[i] = 0;
    for (p = 0; p < n && nodeLineCount[i] < MAX_NODE_LINES - 1; p++) {
        if (IsSeparator((unsigned char)text[p])) {
            lineStart[i][nodeLineCount[i]] = s;
            lineLength[i][nodeLineCount[i]] = (int16_t)(p - s);
            nodeLineCount[i]++;
            s = (int16_t)(p + 1);
        }
    }
    last = (int16_t)(n - s);
    if (n > 0 && text[n - 1] == '\n')
        last--;
    lineStart[i][nodeLineCount[i]] = s;
    lineLength[i][nodeLineCount[i]] = last;
    nodeLineCount[i]++;
}

/* Opens path for reading when it names a regular file, and only then. The
   open itself never waits: a FIFO without a writer, a device or a socket
   would otherwise hold the caller until somebody else acts. Anything that is
   not a regular file (directories included) is refused with errno set to
   LOAD_NOT_REGULAR_FILE; other failures leave open's own errno. */
static FILE *OpenDiagramFile(const char *path)
{
    struct stat info;
    int fd;
    int flags;
    FILE *file;

    fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        int openError = errno;

        /* A socket, or a device without a driver, cannot even be opened. */
        if (stat(path, &info) == 0 && !S_ISREG(info.st_mode))
            openError = LOAD_NOT_REGULAR_FILE;
        errno = openError;
        return NULL;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        int statError = errno;

        if (fstat(fd, &info) == 0)
            statError = LOAD_NOT_REGULAR_FILE;
        close(fd);
        errno = statError;
        return NULL;
    }
    flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    file = fdopen(fd, "r");
    if (file == NULL) {
        int openError = errno;

        close(fd);
        errno = openError;
    }
    return file;
}

int16_t LoadDiagram(void)
{
    FILE *file;

    /* A name that is not terminated inside its buffer names no file. */
    if (memchr(fileName, '\0', sizeof(fileName)) == NULL) {
        errno = ENAMETOOLONG;
        return 0;
    }
    file = OpenDiagramFile(fileName);
    if (file == NULL)
        return 0;
    return ReadDiagram(file);
}

int16_t ReadDiagram(FILE *file)
{
    char line[NODE_TEXT_SIZE];
    int16_t count;
    int16_t i, j;

    diagramFile = file;
    fileEnded = FALSE;
    fileFailed = FALSE;
    pendingByte = -1;

    if (!ReadLine(line)) {
        /* Not a single line. A stream that could not be read at all (a
           directory, a device error) counts as a file that cannot be
           opened; an empty file is an empty diagram. */
        BOOL failed = fileFailed;

        int readError = errno;

        fclose(diagramFile);
        diagramFile = NULL;
        if (failed) {
            errno = readError;
            return 0;
        }
        nodeCount = 0;
        linkCount = 0;
        errno = 0;
        return 0;
    }
    ScanNumber(line, &nodeCount);

    /* Records past the tables' capacity are read and dropped, so that the
       link section is still found where the file has it. */
    count = nodeCount;
    for (i = 0; i < count; i++) {
        if (i < MAX_NODES) {
            ReadLine(line);
            CopyText(line, nodeText[i]);
            ReadLine(line);
            ScanNumber(line, &nodeShape[i]);
            ReadLine(line);
            ScanNumber(line, &nodeX[i]);
            ReadLine(line);
            ScanNumber(line, &nodeY[i]);
        } else {
            if (fileEnded)
                break; /* every further read fails and changes nothing */
            for (j = 0; j < 4; j++)
                ReadLine(line);
        }
    }
    if (nodeCount > MAX_NODES)
        nodeCount = MAX_NODES;

    ReadLine(line);
    ScanNumber(line, &linkCount);
    /* Links past the capacity are not read: nothing after them is. */
    if (linkCount > MAX_LINKS)
        linkCount = MAX_LINKS;
    for (j = 0; j < linkCount; j++) {
        ReadLine(line);
        ScanNumber(line, &linkFirst[j]);
        ReadLine(line);
        ScanNumber(line, &linkSecond[j]);
    }

    for (i = 0; i < nodeCount; i++)
        SplitText(i);

    i = (int16_t)(fclose(diagramFile) == 0 ? 0 : -1);
    diagramFile = NULL;
    if (i == 0)
        errno = 0;
    return i;
}
