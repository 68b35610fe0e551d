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

#endif
