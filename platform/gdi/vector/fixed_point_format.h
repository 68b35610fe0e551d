// printf's fixed-point conversion of a double, the way cairo asks for it
// when it writes a PDF page's numbers: "%f", "%.18f" and "%.*f". The digits
// are std::to_chars', which are by definition printf's in the C locale, at a
// small part of the C library's cost.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace gdi {

// What snprintf(buffer, size, format, ...) would write and return, for one
// of those three formats (exactly) and a finite value, while the locale's
// decimal point is '.'; -1, with nothing written, for any other format,
// value or locale, which the caller then leaves to the C library.
int FormatFixedPoint(char* buffer, std::size_t size, const char* format, va_list args);

} // namespace gdi
