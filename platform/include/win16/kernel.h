/* KERNEL: strings, global memory, the profile, procedure instances. */
#ifndef PLOTVUE_WIN16_KERNEL_H
#define PLOTVUE_WIN16_KERNEL_H

#include <win16/types.h>

/* Strings. The ANSI character set is UTF-8 here, as with a UTF-8 active code
   page: a character is one to four bytes. AnsiNext and AnsiPrev step over
   whole characters (a part of a text that is not well-formed UTF-8 steps as
   one character for each U+FFFD it shows as), never past the terminator or
   before the start. */
int lstrlen(LPCSTR lpString);
LPSTR lstrcpy(LPSTR lpString1, LPCSTR lpString2);
LPSTR lstrcat(LPSTR lpString1, LPCSTR lpString2);
int lstrcmp(LPCSTR lpString1, LPCSTR lpString2);
int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);
LPSTR AnsiNext(LPCSTR lpCurrentChar);
LPSTR AnsiPrev(LPCSTR lpStart, LPCSTR lpCurrentChar);

/* Global memory */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

HANDLE GlobalAlloc(WORD wFlags, DWORD dwBytes);
LPSTR GlobalLock(HANDLE hMem);
BOOL GlobalUnlock(HANDLE hMem);
DWORD GlobalSize(HANDLE hMem);
HANDLE GlobalFree(HANDLE hMem);

/* The profile (WIN.INI) */
int GetProfileString(LPCSTR lpAppName, LPCSTR lpKeyName, LPCSTR lpDefault, LPSTR lpReturnedString, int nSize);
WORD GetProfileInt(LPCSTR lpAppName, LPCSTR lpKeyName, int nDefault);
/* Beyond Windows 3.x, which keeps WIN.INI in its own directory: the path of
   the file that the profile functions read as WIN.INI, cut to the buffer;
   the bytes copied, 0 (an empty string) when no file can be named. */
int GetProfileFileName(LPSTR lpFileName, int nSize);

/* Procedure instances: a thunk for an exported procedure of an instance. */
FARPROC MakeProcInstance(FARPROC lpProc, HANDLE hInstance);
void FreeProcInstance(FARPROC lpProc);

#endif
