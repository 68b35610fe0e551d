/* The diagram renderer: draws the loaded diagram into any device context. */
#ifndef PLOTVUE_RENDER_H
#define PLOTVUE_RENDER_H

#include <windows.h>

#include "document/diagram.h"

/* Shape codes; any other value is drawn as SHAPE_PLAIN_BOX. */
#define SHAPE_PLAIN_BOX 0
#define SHAPE_OUTLINED_BOX 1
#define SHAPE_TEXT_ONLY 2
#define SHAPE_BORDERLESS_BOX 3
#define SHAPE_SHADOWED_BOX 4
#define SHAPE_DIAMOND 5

/* Each line of text is copied into a buffer of this size. It holds any line
   a node text can hold, so no line is ever cut. */
#define LINE_BUFFER_SIZE NODE_TEXT_SIZE

/* Height of one text line as last measured; steps a node's lines down. */
extern int16_t lineHeight;
/* Vertices of the last diamond drawn: top, right, bottom, left. */
extern POINT diamondPoints[4];

int16_t DrawDiagram(HDC hdc);
/* Puts the renderer's own state back as at program start: the view state,
   lineHeight and diamondPoints. The program never needs it (it keeps the
   view between drawings); a process that draws many diagrams, each as a
   fresh run would, does. The zoom goes back to 100 %. */
void ClearRenderState(void);
BOOL IsNodeVisible(int16_t i);
void CopyNodeLine(int16_t i, int16_t j, char *buffer);

/* The passes, in the order DrawDiagram runs them. */
void DrawLinks(HDC hdc);
void MeasureNodes(HDC hdc);
void DrawNodeShapes(HDC hdc);
void DrawNodeTexts(HDC hdc);
void DrawLink(HDC hdc, int16_t x1, int16_t y1, int16_t x2, int16_t y2);

#endif
