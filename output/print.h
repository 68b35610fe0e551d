#ifndef PLOTVUE_PRINT_H
#define PLOTVUE_PRINT_H

#include <windows.h>

/* One job of one page on a printer context: the page scaled so that
   clientWidth logical units fill the page width, the diagram drawn, the job
   ended and the context deleted. Returns a positive value when the job's
   escapes all succeeded, else the first failure's SP_ code (SP_ERROR,
   SP_OUTOFDISK, ...). */
int16_t PrintPage(HDC hdc, int16_t clientWidth);

/* File > Print for the window hWnd: the diagram on the default printer,
   its client width across the page. Says so when there is no printer or
   the job fails. */
void PrintDiagram(HWND hWnd);

#endif
