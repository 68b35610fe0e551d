/* Opening a diagram by name: after the Open dialog, from the command line
   and from a drop. A file that cannot be opened is said so in a message. */
#ifndef PLOTVUE_OPEN_FILE_H
#define PLOTVUE_OPEN_FILE_H

#include <windows.h>

/* What a confirmed Open does once fileName holds the name: the view is
   reset (the zoom kept, a fitted one fitted again), the diagram loaded,
   the window repainted and titled "Plotvue - NAME" with the file's name.
   When the file cannot be opened, the tables and the title stay as they
   were and a message names it as shownName, with the reason; a file read
   that does not look like a diagram is shown and said so. */
void OpenDiagram(HWND hWnd, LPCSTR shownName);

/* A path given outside the dialog: the default extension is added when
   addExtension is set; the file's folder becomes the
   current directory, as if the user had gone there in the dialog; then the
   file is opened as above. A path that does not fit fileName is refused
   with a message and changes nothing. */
void OpenPath(HWND hWnd, LPCSTR path, BOOL addExtension);

/* The first argument of the command line, if any, opened as a path: as it
   is named when a file goes by that name, else with the default extension
   when the file's own name (after its folders) has no '.'. An argument in
   double quotes may hold blanks; two double quotes inside stand for one. */
void OpenCommandLine(HWND hWnd, LPCSTR lpCmdLine);

/* WM_DROPFILES: the first file dropped, opened as a path as it is named. */
void OpenDroppedFile(HWND hWnd, HDROP hDrop);

#endif
