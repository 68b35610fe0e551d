#include "platform/gdi/pdf/pdf_number.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace gdi::pdf {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// Writes the digits of a whole number of units of 10^-decimals, trailing
// zeros of its decimals left out.
void AppendScaled(std::string& out, int64_t units, int decimals)
{
    if (units < 0) {
        out += '-';
        units = -units;
    }
    auto power = static_cast<int64_t>(kPowersOfTen[decimals]);
    int64_t whole = units / power, fraction = units % power;
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, whole).ptr;
    out.append(digits, end);
    if (fraction == 0)
        return;
    char decimal[16];
    for (int i = decimals - 1; i >= 0; --i, fraction /= 10)
        decimal[i] = static_cast<char>('0' + fraction % 10);
    int length = decimals;
    while (decimal[length - 1] == '0')
        --length;
    out += '.';
    out.append(decimal, static_cast<std::size_t>(length));
}

} // namespace

void AppendNumber(std::string& out, double value, int decimals)
{
    // Beyond what a page needs (PDF readers keep about 32767 units), and
    // not a number at all, are written as 0.
    if (!std::isfinite(value) || std::fabs(value) > 1e9)
        value = 0;
    if (decimals < 0)
        decimals = 0;
    // When value * 10^decimals is exact (as for every point on the grid of
    // a path), its rounding to the nearest, ties to even, is the decimal
    // rounding itself; otherwise the library rounds the exact decimal.
    if (decimals <= 9) {
        double power = kPowersOfTen[decimals];
        double scaled = value * power;
        if (std::fma(value, power, -scaled) == 0 && std::fabs(scaled) < 9e15) {
            auto units = static_cast<int64_t>(std::nearbyint(scaled)); // ties to even
            if (units == 0)
                return out.push_back('0');
            return AppendScaled(out, units, decimals);
        }
    }
    char digits[64];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return out.push_back('0');
    char* last = end;
    for (char* p = digits; p < end; ++p) {
        if (*p == '.') {
            while (last > p && (last[-1] == '0' || last[-1] == '.'))
                --last;
            break;
        }
    }
    std::string_view text(digits, static_cast<std::size_t>(last - digits));
    if (text == "-0" || text.empty() || text == "-")
        text = "0";
    out += text;
}

} // namespace gdi::pdf
