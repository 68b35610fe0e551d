// cairo writes each number of a PDF page through the C library's fortified
// snprintf, and the exact conversion of a double there costs some two
// thousand instructions: a third of the time a page takes. A program that
// links this file (plotvue-export) defines that function itself and exports
// it, so that cairo, loaded later, binds to it: the fixed-point formats
// cairo uses come from FormatFixedPoint, with the same bytes, and every
// other call goes on to the C library unchanged.
#include "platform/gdi/vector/fixed_point_format.h"

#include <cstdarg>
#include <cstddef>

extern "C" {

int __vsnprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen, const char* format, va_list args) noexcept;

int __snprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen, const char* format, ...) noexcept
{
    va_list args;
    va_start(args, format);
    // The C library's own checks stay: a buffer smaller than it claims
    // fails there.
    int length = slen >= maxlen ? gdi::FormatFixedPoint(s, maxlen, format, args) : -1;
    if (length < 0)
        length = __vsnprintf_chk(s, maxlen, flag, slen, format, args);
    va_end(args);
    return length;
}

} // extern "C"
