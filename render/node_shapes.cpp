/* The shape pass: a white box, an outlined, borderless or shadowed box, or a
   diamond behind every visible node, sized from its measured text. */
#include "render/render.h"
#include "render/view_state.h"

POINT diamondPoints[4];

void DrawNodeShapes(HDC hdc)
{
    HBRUSH whiteBrush, greyBrush;
    int16_t i;

    // The pen carries over from node to node: plain boxes and diamonds select none, so they are
    // drawn with this one or with whatever an earlier node left selected.
    SelectObject(hdc, GetStockObject(NULL_PEN));
    whiteBrush = CreateSolidBrush(RGB(255, 255, 255));
    greyBrush = CreateSolidBrush(RGB(200, 200, 200));
    SelectObject(hdc, whiteBrush);

    for (i = 0; i < nodeCount; i++) {
        int16_t shape = nodeShape[i];
        int16_t x = (int16_t)(nodeX[i] - scrollX);
        int16_t y = (int16_t)(nodeY[i] - scrollY);
        int16_t halfWidth = (int16_t)(nodeTextWidth[i] / 2);
        int16_t halfHeight = (int16_t)(nodeTextHeight[i] / 2);
        int16_t left, top, right, bottom;

        if (!IsNodeVisible(i))
            continue;
        if (shape == SHAPE_TEXT_ONLY)
            continue;

        // Leaves a margin of 4 pixels at the sides and 2 above and below: text of 60 by 32 centred
        // on (100, 50) gives a box from (66, 32) to (134, 68).
        left = (int16_t)(x - 4 - halfWidth);
        right = (int16_t)(x + 4 + halfWidth);
        top = (int16_t)(y - 2 - halfHeight);
        bottom = (int16_t)(y + 2 + halfHeight);

        if (shape == SHAPE_OUTLINED_BOX || shape == SHAPE_SHADOWED_BOX)
            SelectObject(hdc, GetStockObject(BLACK_PEN));
        else if (shape == SHAPE_BORDERLESS_BOX)
            SelectObject(hdc, GetStockObject(NULL_PEN));

        // The shadow goes first, 4 pixels right and down, so that the white box drawn later covers
        // all but its right and bottom strips.
        if (shape == SHAPE_SHADOWED_BOX) {
            SelectObject(hdc, greyBrush);
            Rectangle(hdc, (int16_t)(left + 4), (int16_t)(top + 4), (int16_t)(right + 4),
                      (int16_t)(bottom + 4));
            SelectObject(hdc, whiteBrush);
        }

        if (shape == SHAPE_DIAMOND) {
            // The diamond reaches three quarters of the text size from the centre, plus the
            // margin: text of 60 by 32 gives q = 45 and r = 24, so its points lie 49 pixels to the
            // sides and 26 above and below.
            int16_t q = (int16_t)((int16_t)(3 * nodeTextWidth[i]) / 4);
            int16_t r = (int16_t)((int16_t)(3 * nodeTextHeight[i]) / 4);

            diamondPoints[0].x = x;
            diamondPoints[0].y = (int16_t)(y - 2 - r);
            diamondPoints[1].x = (int16_t)(x + 4 + q);
            diamondPoints[1].y = y;
            diamondPoints[2].x = x;
            diamondPoints[2].y = (int16_t)(y + 2 + r);
            diamondPoints[3].x = (int16_t)(x - 4 - q);
            diamondPoints[3].y = y;
            Polygon(hdc, diamondPoints, 4);
        } else {
            Rectangle(hdc, left, top, right, bottom);
        }
    }

    // GDI does not delete a brush that is still selected into a device context, so a stock brush
    // replaces it first.
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    DeleteObject(whiteBrush);
    DeleteObject(greyBrush);
}
