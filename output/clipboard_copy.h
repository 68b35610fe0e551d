/* Edit > Copy_Metafile and Edit > Copy_Bitmap for the window hWnd: the
   diagram on the clipboard as a metafile picture or as a bitmap of the
   client area. Each says so when the clipboard cannot take the copy. */
#ifndef PLOTVUE_CLIPBOARD_COPY_H
#define PLOTVUE_CLIPBOARD_COPY_H

#include <windows.h>

void CopyMetafileToClipboard(HWND hWnd);
void CopyBitmapToClipboard(HWND hWnd);

#endif
