/*
 * Decides by format whether a handle can be clipboard data, and later frees data of that format.
 * Both switches must treat a format alike, since what the first lets in is handed to the second
 * when the clipboard lets it go.
 */
#include "platform/user/clipboard/clipboard_data.h"

#include <win16_gdi/surface_dc.h>
#include "platform/kernel/handle_space.h"

namespace user {
namespace {

bool IsGlobalBlock(HANDLE data)
{
    return kernel::KindOf(data) == kernel::HandleKind::GlobalMemory;
}

void FreeBlock(HANDLE block)
{
    // GlobalUnlock answers nonzero while locks remain, so a block locked twice takes two calls
    // here before it is freed.
    while (GlobalUnlock(block))
        ;
    GlobalFree(block);
}

} // namespace

bool IsClipboardData(WORD format, HANDLE data)
{
    if (data == 0)
        return false;
    switch (format) {
    case CF_BITMAP: return gdi::BitmapSurface(data) != nullptr;
    case CF_METAFILEPICT: return IsGlobalBlock(data) && GlobalSize(data) >= sizeof(METAFILEPICT);
    default: return IsGlobalBlock(data);
    }
}

void FreeClipboardData(WORD format, HANDLE data)
{
    switch (format) {
    case CF_BITMAP: DeleteObject(data); return;
    case CF_METAFILEPICT:
        if (auto* picture = reinterpret_cast<LPMETAFILEPICT>(GlobalLock(data))) {
            // Read before the unlock, after which the pointer may no longer be used.
            HMETAFILE metafile = picture->hMF;
            GlobalUnlock(data);
            if (metafile)
                DeleteMetaFile(metafile);
        }
        FreeBlock(data);
        return;
    default: FreeBlock(data); return;
    }
}

} // namespace user
