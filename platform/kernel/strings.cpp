// KERNEL's string functions. The ANSI character set is UTF-8 on this
// platform (window_text.h), so AnsiNext and AnsiPrev step over whole
// characters.
#include <windows.h>

#include "platform/kernel/window_text.h"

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
    // No character goes on past a terminator, and none is longer than four.
    std::string_view rest(current, strnlen(current, 4));
    return const_cast<LPSTR>(current + kernel::window_text::CharacterAt(rest, 0).length);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current)
        return nullptr;
    if (!start || current <= start)
        return const_cast<LPSTR>(start ? start : current);
    std::string_view before(start, static_cast<std::size_t>(current - start));
    return const_cast<LPSTR>(start + kernel::window_text::PreviousCharacterStart(before, before.size()));
}
