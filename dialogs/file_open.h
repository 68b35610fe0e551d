/* Control ids of the Open dialog (template OPEN). Included by the resource
   script, so it holds nothing but #defines. */
#ifndef PLOTVUE_FILE_OPEN_H
#define PLOTVUE_FILE_OPEN_H

#define IDC_FILENAME_LABEL 400 /* "Open File &Name:" */
#define IDC_FILENAME 401
#define IDC_FILES_LABEL 402 /* "&Files in" */
#define IDC_PATH 403
#define IDC_FILES 404

#endif
