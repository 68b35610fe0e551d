// KERNEL's string functions. The ANSI character set is single-byte on this
// platform, so AnsiNext and AnsiPrev step one byte.
#include <windows.h>

#include <cstring>
#include <strings.h>

int lstrlen(LPCSTR s)
{
    return s ? static_cast<int>(std::strlen(s)) : 0;
}

LPSTR lstrcpy(LPSTR dst, LPCSTR src)
{
    if (!dst || !src)
        return nullptr;
    std::memmove(dst, src, std::strlen(src) + 1);
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src)
{
    if (!dst || !src)
        return nullptr;
    std::memmove(dst + std::strlen(dst), src, std::strlen(src) + 1);
    return dst;
}

int lstrcmp(LPCSTR a, LPCSTR b)
{
    return std::strcmp(a ? a : "", b ? b : "");
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    return strcasecmp(a ? a : "", b ? b : "");
}

LPSTR AnsiNext(LPCSTR current)
{
    if (!current)
        return nullptr;
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current)
        return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : start);
}
