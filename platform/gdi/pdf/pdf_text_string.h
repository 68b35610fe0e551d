// Text for a PDF's document information (a title), as a PDF text string.
#pragma once

#include <string>

namespace gdi::pdf {

// Printable ASCII as a literal string, "(...)", its parentheses and
// backslashes escaped; any other text as UTF-16BE with its byte order mark,
// in hexadecimal, "<FEFF...>", a byte of the UTF-8 that begins no valid
// character becoming U+FFFD.
std::string PdfTextString(const std::string& utf8);

} // namespace gdi::pdf
