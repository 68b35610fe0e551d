/* Moving the view: one position setter that the scroll bars' handling,
   the keys and the zoom share, and the keys that scroll. */
#ifndef PLOTVUE_VIEW_POSITION_H
#define PLOTVUE_VIEW_POSITION_H

#include <windows.h>

/* A line of the keys: the system font's line height, the wheel's line. */
#define KEY_LINE 16

/* Stores the position of bar (scrollX for SB_HORZ, scrollY for SB_VERT),
   moves the bar's thumb there and repaints the whole client area. */
void SetViewPosition(HWND hWnd, int bar, int16_t position);

/* WM_KEYDOWN: Up, Down, Left and Right move by KEY_LINE pixels, PgUp and
   PgDn by the client height less one line, Home and End to the start and
   the end of the vertical bar's range; no key moves the view past either
   end of the range (a view already beyond an end stays where it is).
   TRUE for a key that scrolls, moved or not. */
BOOL ScrollByKey(HWND hWnd, WORD key);

#endif
