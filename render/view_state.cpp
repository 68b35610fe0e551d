/*
 * Holds the shared view state, starting unscrolled, without arrowheads, at 100 %.
 */
#include "render/view_state.h"

int16_t scrollX = 0;
int16_t scrollY = 0;
int16_t showArrows = 0;
int16_t zoomPercent = ZOOM_ACTUAL;
