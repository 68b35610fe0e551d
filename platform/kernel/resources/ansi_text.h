// Conversion of resource texts (UTF-16) to the ANSI character set of the
// program, Windows-1252. A character with no Windows-1252 form becomes '?'.
#pragma once

#include <string>
#include <string_view>

namespace kernel {

std::string AnsiFromUtf16(std::u16string_view text);

} // namespace kernel
