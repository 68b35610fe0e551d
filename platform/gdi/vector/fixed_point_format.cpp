#include "platform/gdi/vector/fixed_point_format.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <langinfo.h>
#include <cstring>

namespace gdi {

namespace {

// Digits enough for any finite double at these precisions.
constexpr int kMaxPrecision = 40;

// The quick way below: 5^18 (42 bits) times a 53-bit mantissa fits in 128
// bits, and 18 decimals of a value below 10 in 64.
constexpr int kMaxQuickPrecision = 18;

constexpr uint64_t PowerOfFive(int n)
{
    return n == 0 ? 1 : 5 * PowerOfFive(n - 1);
}

// The usual case, a page coordinate: value * 10^precision rounded to an
// integer, exactly (the value is m * 2^e, so that is m * 5^p * 2^(e+p)),
// ties to even as printf rounds them. False when the digits would not fit
// in 64 bits; std::to_chars writes those.
bool WriteQuickly(double value, int precision, char* out, std::size_t& length)
{
    // clang-format off
    static constexpr uint64_t kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000,
                                                1000000000, 10000000000, 100000000000, 1000000000000,
                                                10000000000000, 100000000000000, 1000000000000000,
                                                10000000000000000, 100000000000000000, 1000000000000000000};
    // clang-format on
    if (precision > kMaxQuickPrecision)
        return false;
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    bool negative = (bits >> 63) != 0;
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
    int exponent = -1074; // a subnormal's
    if (biased != 0) {
        mantissa |= uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    static constexpr auto kPowersOfFive = [] {
        std::array<uint64_t, kMaxQuickPrecision + 1> powers{};
        for (int i = 0; i <= kMaxQuickPrecision; ++i)
            powers[static_cast<std::size_t>(i)] = PowerOfFive(i);
        return powers;
    }();
    unsigned __int128 scaled =
        static_cast<unsigned __int128>(mantissa) * kPowersOfFive[static_cast<std::size_t>(precision)];
    int shift = exponent + precision;
    uint64_t rounded;
    if (shift >= 0) {
        if (shift >= 64 || (scaled >> (64 - shift)) != 0)
            return false;
        rounded = static_cast<uint64_t>(scaled << shift);
    } else if (-shift >= 120) {
        rounded = 0; // below half of the last digit
    } else {
        int drop = -shift;
        unsigned __int128 kept = scaled >> drop;
        unsigned __int128 rest = scaled - (kept << drop);
        unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;
        if ((kept >> 64) != 0)
            return false;
        rounded = static_cast<uint64_t>(kept);
    }
    // The integer part, then exactly `precision` decimals.
    uint64_t whole = rounded / kPowersOfTen[precision];
    uint64_t fraction = rounded - whole * kPowersOfTen[precision];
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + whole % 10);
        whole /= 10;
    } while (whole != 0);
    std::size_t at = 0;
    if (negative)
        out[at++] = '-';
    while (n > 0)
        out[at++] = digits[--n];
    if (precision > 0) {
        out[at++] = '.';
        for (int i = precision - 1; i >= 0; --i) {
            out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        at += static_cast<std::size_t>(precision);
    }
    length = at;
    return true;
}

} // namespace

int FormatFixedPoint(char* buffer, std::size_t size, const char* format, va_list args)
{
    int precision;
    if (std::strcmp(format, "%f") == 0)
        precision = 6;
    else if (std::strcmp(format, "%.*f") == 0)
        precision = -1;
    else if (std::strcmp(format, "%.18f") == 0)
        precision = 18;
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
    const char* point = nl_langinfo(RADIXCHAR);
    if (point[0] != '.' || point[1] != '\0')
        return -1;

    char digits[310 + 1 + kMaxPrecision + 1]; // sign, 309 integer digits, point, decimals
    std::size_t length;
    if (!WriteQuickly(value, precision, digits, length)) {
        std::to_chars_result written =
            std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, precision);
        if (written.ec != std::errc())
            return -1;
        length = static_cast<std::size_t>(written.ptr - digits);
    }
    if (size > 0) {
        std::size_t kept = std::min(length, size - 1);
        std::memcpy(buffer, digits, kept);
        buffer[kept] = '\0';
    }
    return static_cast<int>(length);
}

} // namespace gdi
