/* Edit > Copy_Metafile and Edit > Copy_Bitmap: the diagram on the clipboard
   as a metafile picture or as a bitmap of the client area. When the
   clipboard cannot be opened or does not take the copy, a message says so. */
#include "output/clipboard_copy.h"
#include "render/render.h"
#include "resources/plotvue_ids.h"

static void ClipboardBusyMessage(HWND hWnd)
{
    char text[96];

    LoadString(GetWindowWord(hWnd, GWW_HINSTANCE), IDS_CLIPBOARDBUSY, text, sizeof(text));
    MessageBox(hWnd, text, NULL, MB_OK | MB_ICONHAND);
}

void CopyMetafileToClipboard(HWND hWnd)
{
    HDC hdcMeta;
    HMETAFILE hmf;
    HANDLE hBlock;
    LPMETAFILEPICT picture;
    RECT rect;
    BOOL placed = FALSE;

    hdcMeta = CreateMetaFile(NULL);
    SetBkMode(hdcMeta, TRANSPARENT);
    GetClientRect(hWnd, &rect);
    SetWindowExt(hdcMeta, rect.right, rect.bottom);
    DrawDiagram(hdcMeta);
    hmf = CloseMetaFile(hdcMeta);

    /* Without a metafile or a header block there is nothing to hand over;
       whatever was made is freed again. */
    hBlock = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    picture = hBlock ? (LPMETAFILEPICT)GlobalLock(hBlock) : NULL;
    if (hmf == 0 || picture == NULL) {
        if (hBlock)
            GlobalFree(hBlock);
        if (hmf)
            DeleteMetaFile(hmf);
        return;
    }
    picture->mm = MM_ISOTROPIC;
    picture->xExt = 0;
    picture->yExt = 0;
    picture->hMF = hmf;
    GlobalUnlock(hBlock);

    if (OpenClipboard(hWnd)) {
        EmptyClipboard();
        placed = SetClipboardData(CF_METAFILEPICT, hBlock) != 0;
        CloseClipboard();
    }
    if (!placed) {
        /* Nobody takes them over: free the block and its metafile. */
        GlobalFree(hBlock);
        DeleteMetaFile(hmf);
        ClipboardBusyMessage(hWnd);
    }
}

void CopyBitmapToClipboard(HWND hWnd)
{
    HDC hdcWindow, hdcMemory;
    HBITMAP hBitmap, hOldBitmap;
    RECT rect;
    BOOL placed = FALSE;

    hdcWindow = GetDC(hWnd);
    hdcMemory = CreateCompatibleDC(hdcWindow);
    GetClientRect(hWnd, &rect);
    hBitmap = CreateCompatibleBitmap(hdcWindow, rect.right, rect.bottom);
    hOldBitmap = SelectObject(hdcMemory, hBitmap);
    PatBlt(hdcMemory, 0, 0, rect.right, rect.bottom, WHITENESS);
    SetWindowOrg(hdcMemory, 0, 0);
    DrawDiagram(hdcMemory);

    if (hBitmap && OpenClipboard(hWnd)) {
        EmptyClipboard();
        placed = SetClipboardData(CF_BITMAP, hBitmap) != 0;
        CloseClipboard();
    }

    SelectObject(hdcMemory, hOldBitmap);
    DeleteDC(hdcMemory);
    ReleaseDC(hWnd, hdcWindow);
    /* A bitmap the clipboard did not take is the command's to free. */
    if (hBitmap && !placed) {
        DeleteObject(hBitmap);
        ClipboardBusyMessage(hWnd);
    }
}
