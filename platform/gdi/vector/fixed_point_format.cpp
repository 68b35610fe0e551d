#include "platform/gdi/vector/fixed_point_format.h"

#include <charconv>
#include <cmath>
#include <clocale>
#include <cstring>

namespace gdi {

namespace {

// Digits enough for any finite double at these precisions.
constexpr int kMaxPrecision = 40;

} // namespace

int FormatFixedPoint(char* buffer, std::size_t size, const char* format, va_list args)
{
    int precision;
    if (std::strcmp(format, "%f") == 0)
        precision = 6;
    else if (std::strcmp(format, "%.18f") == 0)
        precision = 18;
    else if (std::strcmp(format, "%.*f") == 0)
        precision = -1;
    else
        return -1;
    va_list copy;
    va_copy(copy, args);
    if (precision < 0)
        precision = va_arg(copy, int);
    double value = va_arg(copy, double);
    va_end(copy);
    if (precision < 0 || precision > kMaxPrecision || !std::isfinite(value))
        return -1;
    // std::to_chars writes the C locale's point; another locale's is the C
    // library's to write.
    const char* point = std::localeconv()->decimal_point;
    if (point[0] != '.' || point[1] != '\0')
        return -1;

    char digits[310 + 1 + kMaxPrecision + 1]; // sign, 309 integer digits, point, decimals
    std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
    if (written.ec != std::errc())
        return -1;
    std::size_t length = static_cast<std::size_t>(written.ptr - digits);
    if (size > 0) {
        std::size_t kept = std::min(length, size - 1);
        std::memcpy(buffer, digits, kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(length);
}

} // namespace gdi
