/* The link pass: a straight line between the centres of a link's nodes,
   with an arrowhead at its middle pointing at the first node when arrows
   are on. */
#include "render/render.h"
#include "render/view_state.h"

#include <math.h>

/* A link names its nodes by number, counting from 1. One that names a node
   outside the loaded diagram is not drawn: its slot is empty or holds a
   node of an earlier diagram. */
static BOOL LinkIsDrawable(int16_t first, int16_t second)
{
    return first >= 1 && first <= nodeCount && second >= 1 && second <= nodeCount;
}

void DrawLinks(HDC hdc)
{
    int16_t k;

    for (k = 0; k < linkCount; k++) {
        int16_t a = linkFirst[k];
        int16_t b = linkSecond[k];
        int16_t x1, y1, x2, y2;

        if (!LinkIsDrawable(a, b))
            continue;
        x1 = (int16_t)(nodeX[a - 1] - scrollX);
        y1 = (int16_t)(nodeY[a - 1] - scrollY);
        x2 = (int16_t)(nodeX[b - 1] - scrollX);
        y2 = (int16_t)(nodeY[b - 1] - scrollY);
        if (showArrows == 0) {
            MoveTo(hdc, x1, y1);
            LineTo(hdc, x2, y2);
        } else {
            DrawLink(hdc, x1, y1, x2, y2);
        }
    }
}

/* Converts by truncation toward zero and keeps the low 16 bits. */
static int16_t Truncate(double v)
{
    return (int16_t)(int32_t)v;
}

/* The spokes' slopes, tan(0.06 (i + 0.5)) for i = -5 .. 5, kept in single
   precision. They depend on i alone, so they are worked out once, with the
   same arithmetic as always. */
static const float *SpokeSlopes(void)
{
    static float slopes[11];
    static BOOL ready = FALSE;
    int16_t i;

    if (!ready) {
        for (i = -5; i <= 5; i++) {
            float t = (float)((i + 0.5) / 10.0f);
            slopes[i + 5] = (float)tan((double)t * 0.6f);
        }
        ready = TRUE;
    }
    return slopes;
}

void DrawLink(HDC hdc, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    const float *slopes = SpokeSlopes();
    float dx, dy, length, mx, my, ux, uy, ax, ay, px, py;
    int16_t i;

    MoveTo(hdc, x1, y1);
    LineTo(hdc, x2, y2);

    dx = (float)(int16_t)(x2 - x1);
    dy = (float)(int16_t)(y2 - y1);
    length = (float)sqrt((double)(float)((double)dx * dx + (double)dy * dy));
    if (!(length >= 0.5f))
        return;

    mx = (float)(x1 + (double)dx / 2.0);
    my = (float)(y1 + (double)dy / 2.0);
    ux = (float)((double)dx / length);
    uy = (float)((double)dy / length);
    ax = (float)((double)ux * 10.0f);
    ay = (float)((double)uy * 10.0f);
    px = (float)(mx - (double)ax * 0.5f);
    py = (float)(my - (double)ay * 0.5f);

    for (i = -5; i <= 5; i++) {
        float s = slopes[i + 5];
        float c = 1.0f;
        float ox = (float)((double)ax * c - (double)ay * s);
        float oy = (float)((double)ax * s + (double)ay * c);

        LineTo(hdc, Truncate((double)px + 0.5f), Truncate((double)py + 0.5f));
        MoveTo(hdc, Truncate((double)px + ox + 0.5f), Truncate((double)py + oy + 0.5f));
    }
}
