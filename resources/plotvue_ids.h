/* Command ids of the GRAFEL menu. Included by the resource script and by the
   program, so it holds nothing but #defines. */
#ifndef PLOTVUE_IDS_H
#define PLOTVUE_IDS_H

#define IDM_OPEN 1050
#define IDM_PRINT 1100
#define IDM_EXIT 1150
#define IDM_COPYMETAFILE 2050
#define IDM_COPYBITMAP 2100
#define IDM_ABOUT 2150
#define IDM_TOGGLEARROWS 3050

#endif
