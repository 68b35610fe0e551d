#ifndef PLOTVUE_PRINT_PAGE_H
#define PLOTVUE_PRINT_PAGE_H

#include <windows.h>

/* One job of one page on a printer context: the page scaled so that
   clientWidth logical units fill the page width, the diagram drawn, the job
   ended and the context deleted. Returns a positive value when the job's
   escapes all succeeded, else the first failure's SP_ code (SP_ERROR,
   SP_OUTOFDISK, ...). */
int16_t PrintPage(HDC hdc, int16_t clientWidth);

#endif
