// Numbers as a PDF content stream writes them: fixed point, at most the
// given number of decimals, trailing zeros and a bare point left out, never
// an exponent, whatever the locale.
#pragma once

#include <string>

namespace gdi::pdf {

void AppendNumber(std::string& out, double value, int decimals = 4);

} // namespace gdi::pdf
