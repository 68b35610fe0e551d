// The date our PDF documents carry, as the reproducible-builds convention
// has it: the time SOURCE_DATE_EPOCH gives, in seconds since 1970-01-01
// 00:00:00 UTC, as both the creation and the modification date; without it
// none at all (a PDF needs none), so that one drawing always gives the same
// bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gdi::pdf {

// The PDF date ("D:YYYYMMDDHHmmSSZ", UTC) of a SOURCE_DATE_EPOCH value:
// decimal digits alone, at most 253402300799 (the last second of the year
// 9999). Nothing for any other value (a sign, blanks, a fraction, an
// exponent, a later time).
std::optional<std::string> PdfDateOfEpoch(std::string_view value);

// The date of every document this process writes, read from
// SOURCE_DATE_EPOCH once, when first asked for: empty when the variable is
// unset or empty, and when it holds something else than PdfDateOfEpoch
// takes, which is then said once on standard error ("PROGRAM: warning:
// ...") and otherwise ignored.
const std::string& DocumentDate();

} // namespace gdi::pdf
