#ifndef PLOTVUE_PRINT_H
#define PLOTVUE_PRINT_H

#include <windows.h>

/* One job of one page on a printer context: the page scaled so that
   clientWidth logical units fill the page width, the diagram drawn, the job
   ended and the context deleted. */
void PrintPage(HDC hdc, int16_t clientWidth);

#endif
