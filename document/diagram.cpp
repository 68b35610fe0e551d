/* The diagram tables. Static storage: all zero at program start. */
#include "document/diagram.h"

#include <string.h>

// Holds the diagram as parallel arrays: one index picks a node's text, shape, position and
// measurements, and another picks both ends of a link. ClearDiagram resets them by name, so a new
// table needs its own line there.
int16_t nodeCount;
int16_t linkCount;

char nodeText[MAX_NODES][NODE_TEXT_SIZE];
int16_t nodeShape[MAX_NODES];
int16_t nodeX[MAX_NODES];
int16_t nodeY[MAX_NODES];
int16_t nodeLineCount[MAX_NODES];
int16_t nodeTextWidth[MAX_NODES];
int16_t nodeTextHeight[MAX_NODES];

int16_t lineStart[MAX_NODES][MAX_NODE_LINES];
int16_t lineLength[MAX_NODES][MAX_NODE_LINES];
int16_t lineWidth[MAX_NODES][MAX_NODE_LINES];

int16_t linkFirst[MAX_LINKS];
int16_t linkSecond[MAX_LINKS];

char fileName[FILE_NAME_SIZE];

void ClearDiagram(void)
{
    nodeCount = 0;
    linkCount = 0;
    // sizeof gives the whole table only because these are true arrays; for a pointer it would
    // cover just the pointer's own bytes.
    memset(nodeText, 0, sizeof(nodeText));
    memset(nodeShape, 0, sizeof(nodeShape));
    memset(nodeX, 0, sizeof(nodeX));
    memset(nodeY, 0, sizeof(nodeY));
    memset(nodeLineCount, 0, sizeof(nodeLineCount));
    memset(nodeTextWidth, 0, sizeof(nodeTextWidth));
    memset(nodeTextHeight, 0, sizeof(nodeTextHeight));
    memset(lineStart, 0, sizeof(lineStart));
    memset(lineLength, 0, sizeof(lineLength));
    memset(lineWidth, 0, sizeof(lineWidth));
    memset(linkFirst, 0, sizeof(linkFirst));
    memset(linkSecond, 0, sizeof(linkSecond));
}
