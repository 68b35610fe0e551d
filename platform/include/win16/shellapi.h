/* SHELL: files dragged from the desktop and dropped on a window, as
   Windows 3.1 has them. A window that called DragAcceptFiles gets
   WM_DROPFILES, posted, with the drop's handle in wParam; the receiver reads
   the names with DragQueryFile and frees the handle with DragFinish. */
#ifndef PLOTVUE_WIN16_SHELLAPI_H
#define PLOTVUE_WIN16_SHELLAPI_H

#include <win16/types.h>

#define WM_DROPFILES 0x0233

/* A global memory block: the drop point, where it fell, and the names. */
typedef HANDLE HDROP;

void DragAcceptFiles(HWND hWnd, BOOL fAccept);
/* iFile 0xFFFF: the number of files. A NULL buffer: the length of file
   iFile's name, without its NUL. Otherwise the name, cut to cb - 1 bytes and
   NUL-terminated, and the number of bytes copied. 0 for a bad handle or an
   index past the last file. */
WORD DragQueryFile(HDROP hDrop, WORD iFile, LPSTR lpszFile, WORD cb);
/* The drop point in the window's client coordinates; TRUE when it lies in
   the client area. */
BOOL DragQueryPoint(HDROP hDrop, LPPOINT lppt);
void DragFinish(HDROP hDrop);

#endif
