/* Control ids of the About box (template IDD_ABOUT). Included by the
   resource script, so it holds nothing but #defines. */
#ifndef PLOTVUE_ABOUT_H
#define PLOTVUE_ABOUT_H

#define IDC_ABOUT_LINE1 101
#define IDC_ABOUT_LINE2 102
#define IDC_ABOUT_LINE3 103
#define IDC_ABOUT_MAKER 104
#define IDC_ABOUT_MAKER2 105
#define IDC_ABOUT_MAKER3 106
#define IDC_ABOUT_MAKER4 107

#endif
