/* The view state: what the window shows of the diagram. Written only by the
   main window procedure; read by the renderer on every drawing. */
#ifndef PLOTVUE_VIEW_STATE_H
#define PLOTVUE_VIEW_STATE_H

#include <stdint.h>

/* Pixel offsets subtracted from every x and y the renderer draws. */
extern int16_t scrollX;
extern int16_t scrollY;
/* 1: links carry arrowheads; 0: plain lines. */
extern int16_t showArrows;
/* The zoom the window shows the diagram at, in percent (ZOOM_ACTUAL: the
   drawing as the renderer makes it). The scroll offsets are screen pixels
   at any zoom. Only the window's paint (and the converter's picture of it)
   draws at this zoom; printing and the clipboard copies draw at 100 %. */
extern int16_t zoomPercent;

#define ZOOM_ACTUAL 100
#define ZOOM_MIN 10
#define ZOOM_MAX 400

#endif
