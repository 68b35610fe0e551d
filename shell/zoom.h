/* The View menu's zoom: the browsers' steps, Fit_Window, and the scroll
   ranges of a zoomed view. */
#ifndef PLOTVUE_ZOOM_H
#define PLOTVUE_ZOOM_H

#include <windows.h>

/* Margin, in screen pixels, around the diagram that Fit_Window fits and
   that the zoomed ranges leave after its right and bottom edges. */
#define ZOOM_MARGIN 8

/* The client size measured at the last view reset: the scroll ranges at
   100 %. Written by ResetView. */
extern int16_t resetWidth;
extern int16_t resetHeight;

/* IDM_ZOOMIN, IDM_ZOOMOUT, IDM_ACTUALSIZE, IDM_FITWINDOW: the new zoom, the
   ranges for it, the view moved so that the point at the client's centre
   stays there (Fit_Window: the diagram's top left corner and margin at the
   client's), and a repaint. */
void ZoomCommand(HWND hWnd, WORD command);

/* After a diagram is loaded with the view reset: fitted again after
   Fit_Window, else the ranges of the zoom kept. Nothing at 100 %. */
void ZoomLoadedDiagram(HWND hWnd);

/* Ctrl+Plus, Ctrl+=, Ctrl+Minus and Ctrl+0 (the keypad's + and - too,
   which the platform also sends for Ctrl with the mouse wheel): the zoom
   command of the key, TRUE; FALSE for any other key or without Ctrl. */
BOOL ZoomByKey(HWND hWnd, WORD key);

#endif
