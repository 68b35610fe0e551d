/*
 * diagram.h - the one diagram the program holds: fixed global tables that a
 * load fills in place and the renderer reads.
 *
 * Node numbers in links count from 1; every table index counts from 0.
 * Only node indexes below nodeCount and link indexes below linkCount belong
 * to the loaded diagram; the rest keep what an earlier load left in them.
 */
#ifndef PLOTVUE_DIAGRAM_H
#define PLOTVUE_DIAGRAM_H

#include <windows.h>

#include <errno.h>
#include <stdio.h>

#define MAX_NODES 100
#define MAX_NODE_LINES 10
#define MAX_LINKS 100
#define NODE_TEXT_SIZE 255 /* bytes of text per node, the NUL included */
#define FILE_NAME_SIZE 128 /* bytes of fileName, the NUL included */

/* Counters */
extern int16_t nodeCount;
extern int16_t linkCount;

/* Node tables: node number n of the file lives at index n - 1. */
extern char nodeText[MAX_NODES][NODE_TEXT_SIZE]; /* the text line as read, LF included */
extern int16_t nodeShape[MAX_NODES];
extern int16_t nodeX[MAX_NODES];
extern int16_t nodeY[MAX_NODES];
extern int16_t nodeLineCount[MAX_NODES];  /* display lines of the text */
extern int16_t nodeTextWidth[MAX_NODES];  /* measured by the renderer */
extern int16_t nodeTextHeight[MAX_NODES]; /* measured by the renderer */

/* Line tables: display line k of node index i, as offset and length into
   nodeText[i]; neither separators nor the final LF are counted. */
extern int16_t lineStart[MAX_NODES][MAX_NODE_LINES];
extern int16_t lineLength[MAX_NODES][MAX_NODE_LINES];
extern int16_t lineWidth[MAX_NODES][MAX_NODE_LINES]; /* measured by the renderer */

/* Link tables: the node numbers (from 1) of each link's two ends. The
   arrowhead points at the first end. */
extern int16_t linkFirst[MAX_LINKS];
extern int16_t linkSecond[MAX_LINKS];

/* The path of the diagram file, zero-terminated. */
extern char fileName[FILE_NAME_SIZE];

/* Reads the file named in fileName into the tables. Returns 0 when the file
   cannot be opened (nothing is touched), otherwise the result of closing
   it: 0, or -1 when closing fails. Only a regular file is read; the open
   never waits (a FIFO without a writer is refused at once).
   After a result of 0, errno tells which it was: 0 when the file was read,
   else why it could not be: the system's reason (ENOENT, EACCES, ...),
   ENAMETOOLONG for a name not terminated inside fileName, or
   LOAD_NOT_REGULAR_FILE for a directory, FIFO, socket or device. */
int16_t LoadDiagram(void);

/* What LoadDiagram does once the file is open: reads the stream into the
   tables exactly as from a file, reading no further than the diagram goes,
   and closes it. Returns the result of closing it (0, or -1). */
int16_t ReadDiagram(FILE *file);

/* The errno of LoadDiagram for a name that is not a regular file. It is a
   value of the program's own: system calls report their errors as 1 to
   4095, so none of them ever leaves this one, and a system's ENODEV or
   ENXIO keeps its own words. strerror has none for it: say "not a regular
   file". */
#define LOAD_NOT_REGULAR_FILE 4096

/* Whether the open file fd looks like a Grafel diagram at all, read from
   its start: a diagram's first line holds a number (blanks, an optional
   sign, a digit), and no diagram holds a NUL byte before its end (a byte
   0x1A, or the end of the file). FALSE when either fails. */
BOOL LooksLikeDiagram(int fd);

/* The same of count bytes already read (the converter's standard input). */
BOOL BytesLookLikeDiagram(const char *bytes, long count);

/* Puts every table and counter back to its start state (all zero), as at
   program start; fileName is left alone. The viewer never calls it: its
   loads overwrite the tables in place and clear nothing. The converter
   calls it before each input it loads (and when it goes back to its start
   state), so that no diagram of a batch inherits what the one before it
   left; the tests, the fuzzer and the benchmarks call it to start clean. */
void ClearDiagram(void);

#endif
