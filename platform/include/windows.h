/*
 * windows.h - the Windows 3.x API as this platform provides it.
 *
 * Types keep their Win16 widths: WORD and handles are 16 bits, DWORD and
 * LONG 32 bits, BOOL 16 bits. Far and near pointers are plain pointers.
 * Coordinates in structures (POINT, RECT) are 16-bit signed integers; the
 * `int` parameters of the functions carry 16-bit values.
 */
#ifndef PLOTVUE_WINDOWS_H
#define PLOTVUE_WINDOWS_H

#include <win16/types.h>
#include <win16/kernel.h>
#include <win16/gdi.h>
#include <win16/user.h>
#include <win16/shellapi.h>

#endif
