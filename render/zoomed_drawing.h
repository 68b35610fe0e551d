/* Drawing the diagram at the window's zoom: DrawDiagram itself draws
   unchanged, in logical units; the device context maps them to screen
   pixels, as Windows 3.0 programs zoomed. */
#ifndef PLOTVUE_ZOOMED_DRAWING_H
#define PLOTVUE_ZOOMED_DRAWING_H

#include <windows.h>

/* Sets up a screen device context (mapping mode MM_TEXT, origins 0,0, the
   system font) for a drawing at zoomPercent: MM_ANISOTROPIC with window
   extents 100 and viewport extents zoomPercent, origins that keep scrollX
   and scrollY in screen pixels, and a logical font of the system font's
   face and height, which the mapping scales (a stock font keeps its pixel
   size under any mapping). At 100 % nothing is changed and 0 is returned;
   otherwise the font, for EndZoomedDrawing. */
HFONT BeginZoomedDrawing(HDC hdc);

/* Selects the system font back and deletes the zoomed drawing's font. */
void EndZoomedDrawing(HDC hdc, HFONT hFont);

/* The text-size caches hold what the last measured drawing measured, and
   a zoomed paint measures with its zoomed font. Before a drawing that
   takes the sizes of a 100 % drawing from the caches (a metafile copy),
   this measures once more at 100 % on a memory device context, if a
   zoomed drawing was the last to fill them. */
void MeasureAtActualSize(void);

#endif
