// Numbers as the page formats write them: plain decimal, fixed point, a
// point whatever the process's locale, never an exponent; at most the given
// number of decimals (up to nine), trailing zeros and a bare point left out,
// never "-0". Not a number is written as 0.
//
// The formats round alike but for the rule below, which each has always
// kept: PDF content rounds the value itself, SVG the value scaled to its
// last decimal.
#pragma once

#include <string>

namespace gdi {

enum class PageRounding {
    // To the decimal nearest the value, ties to the even digit (printf's
    // digits); a value beyond +-1e9, past what any page holds (PDF readers
    // keep about 32767 units), is written as 0.
    NearestDecimal,
    // The value times 10^decimals, as a double, to the nearest whole
    // number, ties away from zero.
    ScaledHalfAway,
};

void AppendPageNumber(std::string& out, double value, int decimals, PageRounding rounding);

} // namespace gdi
