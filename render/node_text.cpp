/* The text pass: every visible node's lines, each centred on the node's x,
   the block centred on its y. */
#include "render/render.h"
#include "render/view_state.h"

void DrawNodeTexts(HDC hdc)
{
    char buffer[LINE_BUFFER_SIZE];
    int16_t i, j;

    for (i = 0; i < nodeCount; i++) {
        DWORD extent;
        int16_t y;

        if (!IsNodeVisible(i))
            continue;

        // Gives lineHeight a value from the current font, for lines that measure zero high.
        lstrcpy(buffer, "Test");
        extent = GetTextExtent(hdc, buffer, 4);
        if (HIWORD(extent) != 0)
            lineHeight = (int16_t)HIWORD(extent);

        // Starts half the measured height above the centre: a height of 32 at y = 50 starts at 34.
        y = (int16_t)(nodeY[i] - nodeTextHeight[i] / 2);
        for (j = 0; j < nodeLineCount[i]; j++) {
            int16_t width, height, x, length;

            CopyNodeLine(i, j, buffer);
            length = (int16_t)lstrlen(buffer);
            extent = GetTextExtent(hdc, buffer, length);
            width = (int16_t)LOWORD(extent);
            height = (int16_t)HIWORD(extent);
            // The last nonzero width is kept per line, so a line that now measures zero is centred
            // by its earlier width.
            if (width != 0) {
                lineWidth[i][j] = width;
                x = (int16_t)(nodeX[i] - width / 2);
            } else {
                x = (int16_t)(nodeX[i] - lineWidth[i][j] / 2);
            }
            TextOut(hdc, (int16_t)(x - scrollX), (int16_t)(y - scrollY), buffer, length);
            // Otherwise the step down uses the height last measured.
            if (height != 0)
                lineHeight = height;
            y = (int16_t)(y + lineHeight);
        }
    }
}
