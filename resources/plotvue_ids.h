/* Command ids of the GRAFEL menu, the About box's template id and the ids
   of the string table. Included by the resource script and by the program,
   so it holds nothing but #defines. */
#ifndef PLOTVUE_IDS_H
#define PLOTVUE_IDS_H

#define IDM_OPEN 1050
#define IDM_PRINT 1100
#define IDM_EXIT 1150
#define IDM_COPYMETAFILE 2050
#define IDM_COPYBITMAP 2100
#define IDM_ABOUT 2150
#define IDM_TOGGLEARROWS 3050
#define IDM_ZOOMIN 4050
#define IDM_ZOOMOUT 4100
#define IDM_ACTUALSIZE 4150
#define IDM_FITWINDOW 4200

/* The About box's dialog template; the Open dialog's is named "OPEN". */
#define IDD_ABOUT 100

/* Strings of the messages that say the program could not start. */
#define IDS_REGISTERFAILED 1
#define IDS_CREATEFAILED 2

/* Strings of the messages that say a command failed. */
#define IDS_CANNOTOPEN 32 /* the name as given, then the reason */
#define IDS_NOTREGULAR 33
#define IDS_NOPRINTER 34   /* the WIN.INI file read */
#define IDS_PRINTFAILED 35 /* the reason */
#define IDS_CLIPBOARDBUSY 36
#define IDS_NOTDIAGRAM 37 /* the name as given */
#define IDS_NOFOLDER 38   /* the FILE: port's path, then its folder */
#define IDS_WININI 39     /* WIN.INI's name where no path to it is known */
/* Why a job failed, for the printer escapes' SP_ codes: IDS_SPBASE - code. */
#define IDS_SPBASE 40
#define IDS_SPERROR 41 /* SP_ERROR, and any code without a text */
#define IDS_SPAPPABORT 42
#define IDS_SPUSERABORT 43
#define IDS_SPOUTOFDISK 44
#define IDS_SPOUTOFMEMORY 45

#endif
