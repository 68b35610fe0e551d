/* The render frame: the four passes, the visibility rule, the line copy and
   the measuring pass that sizes every node from its text. */
#include "render/render.h"
#include "render/view_state.h"

#include <string.h>

int16_t lineHeight = 0;

void ClearRenderState(void)
{
    scrollX = 0;
    scrollY = 0;
    showArrows = 0;
    zoomPercent = ZOOM_ACTUAL;
    lineHeight = 0;
    memset(diamondPoints, 0, sizeof(diamondPoints));
}

int16_t DrawDiagram(HDC hdc)
{
    if (nodeCount == 0)
        return 1;
    // Links run between node centres, so they go first and whatever the later passes draw lands on
    // top. Measuring precedes the shapes so the sizes are from this drawing.
    DrawLinks(hdc);
    MeasureNodes(hdc);
    DrawNodeShapes(hdc);
    DrawNodeTexts(hdc);
    return 1;
}

BOOL IsNodeVisible(int16_t i)
{
    const char *text = nodeText[i];
    size_t length = strnlen(text, NODE_TEXT_SIZE);

    if (length == 0)
        return FALSE;
    // The blank tests apply only to a node of exactly one line; several lines count as visible
    // even if all are blank.
    if (nodeLineCount[i] == 1) {
        if (length == 1 && (text[0] == '\n' || text[0] == ' '))
            return FALSE;
        if (length == 2 && text[0] == ' ')
            return FALSE;
    }
    return TRUE;
}

void CopyNodeLine(int16_t i, int16_t j, char *buffer)
{
    int16_t start = lineStart[i][j];
    int16_t length = lineLength[i][j];
    int16_t k;

    /* Keep the copy inside the node's text and the buffer, whatever the
       tables say. */
    if (start < 0 || start >= NODE_TEXT_SIZE)
        length = 0;
    else if (length > NODE_TEXT_SIZE - start)
        length = (int16_t)(NODE_TEXT_SIZE - start);
    if (length > LINE_BUFFER_SIZE - 1)
        length = LINE_BUFFER_SIZE - 1;

    for (k = 0; k < length; k++)
        buffer[k] = nodeText[i][start + k];
    // A negative length from the table passes both caps and copies nothing; the terminator then
    // goes to index 0, giving an empty string.
    buffer[length > 0 ? length : 0] = '\0';
}

void MeasureNodes(HDC hdc)
{
    char buffer[LINE_BUFFER_SIZE];
    int16_t i, j;

    for (i = 0; i < nodeCount; i++) {
        int16_t widest = 0;
        int16_t heightSum = 0;

        for (j = 0; j < nodeLineCount[i]; j++) {
            DWORD extent;
            int16_t width, height;

            CopyNodeLine(i, j, buffer);
            // An empty line is measured as a space so it still adds its height: "A", "", "B" at 16
            // units each sum to 48.
            if (buffer[0] == '\0')
                lstrcpy(buffer, " ");
            extent = GetTextExtent(hdc, buffer, lstrlen(buffer));
            width = (int16_t)LOWORD(extent);
            height = (int16_t)HIWORD(extent);
            if (width >= widest)
                widest = width;
            heightSum = (int16_t)(heightSum + height);
        }
        // A zero sum, from a node without lines or a device context that reports no extents, keeps
        // the size last measured, which a metafile drawing relies on.
        if (heightSum != 0)
            nodeTextHeight[i] = heightSum;
        if (widest != 0)
            nodeTextWidth[i] = widest;
    }
}
