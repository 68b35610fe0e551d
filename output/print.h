#ifndef PLOTVUE_PRINT_H
#define PLOTVUE_PRINT_H

#include <windows.h>

#include "output/print_page.h"

/* File > Print for the window hWnd: the diagram on the default printer,
   its client width across the page. Says so when there is no printer or
   the job fails. */
void PrintDiagram(HWND hWnd);

#endif
