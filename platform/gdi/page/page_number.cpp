#include "platform/gdi/page/page_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace gdi {

namespace {

constexpr double kPowersOfTen[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr int kMostDecimals = 9;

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

// The exact decimal of the value rounded to the decimals (the library's
// rounding, ties to even), trailing zeros and a bare point left out.
void AppendFixed(std::string& out, double value, int decimals)
{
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

// When value * 10^decimals is exact (as for every point on the grid of a
// path), its rounding to the nearest, ties to even, is the decimal rounding
// itself, done without the library; otherwise the library rounds the exact
// decimal.
void AppendNearestDecimal(std::string& out, double value, int decimals)
{
    if (std::fabs(value) > 1e9)
        value = 0;
    double power = kPowersOfTen[decimals];
    double scaled = value * power;
    if (std::fma(value, power, -scaled) == 0 && std::fabs(scaled) < 9e15) {
        auto units = static_cast<int64_t>(std::nearbyint(scaled)); // ties to even
        if (units == 0)
            return out.push_back('0');
        return AppendScaled(out, units, decimals);
    }
    AppendFixed(out, value, decimals);
}

void AppendScaledHalfAway(std::string& out, double value, int decimals)
{
    double power = kPowersOfTen[decimals];
    double rounded = std::round(value * power) / power;
    if (rounded == 0)
        rounded = 0; // no "-0"
    AppendFixed(out, rounded, decimals);
}

} // namespace

void AppendPageNumber(std::string& out, double value, int decimals, PageRounding rounding)
{
    if (!std::isfinite(value))
        value = 0;
    decimals = std::clamp(decimals, 0, kMostDecimals);
    switch (rounding) {
    case PageRounding::NearestDecimal: return AppendNearestDecimal(out, value, decimals);
    case PageRounding::ScaledHalfAway: return AppendScaledHalfAway(out, value, decimals);
    }
}

} // namespace gdi
