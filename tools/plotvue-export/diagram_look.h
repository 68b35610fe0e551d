// Whether a file looks like a Grafel diagram at all, so that the converter
// can warn about an input that is plainly something else (a picture, a
// binary, a text of other kind) before converting it as the loader reads it.
#pragma once

#include <string_view>

namespace plotvue_export {

// Reads fd from its start: a diagram's first line holds a number (blanks,
// an optional sign, a digit), and no diagram holds a NUL byte before its
// end (a byte 0x1A, or the end of the file). False when either fails.
bool looks_like_diagram(int fd);
// The same of bytes read already (standard input).
bool looks_like_diagram(std::string_view bytes);

} // namespace plotvue_export
