// What the clipboard accepts as the data of a format, and how it frees data
// it owns.
#pragma once

#include <windows.h>

namespace user {

// CF_BITMAP takes a bitmap; CF_METAFILEPICT a global block holding at least
// a METAFILEPICT header; any other format a global block.
bool IsClipboardData(WORD format, HANDLE data);

// Frees data the clipboard owns: a bitmap is deleted; a metafile picture's
// metafile is deleted and then its block; any other block is freed. A block
// someone left locked is unlocked first: the clipboard's data is its own.
void FreeClipboardData(WORD format, HANDLE data);

} // namespace user
