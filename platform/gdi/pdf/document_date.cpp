#include "platform/gdi/pdf/document_date.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace gdi::pdf {

namespace {

constexpr int64_t kLastSecond = 253402300799; // 9999-12-31 23:59:59 UTC

// The value as a message shows it: printable ASCII as it is, every other
// byte as \xHH, so that it can neither drive a terminal nor break the line;
// a long value is cut.
std::string Shown(std::string_view value)
{
    constexpr std::size_t kShown = 40;
    std::string out;
    for (std::size_t i = 0; i < value.size() && i < kShown; ++i) {
        auto byte = static_cast<unsigned char>(value[i]);
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            out += static_cast<char>(byte);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        }
    }
    if (value.size() > kShown)
        out += "...";
    return out;
}

std::string ReadDate()
{
    const char* value = std::getenv("SOURCE_DATE_EPOCH");
    if (!value || !*value)
        return {};
    if (std::optional<std::string> date = PdfDateOfEpoch(value))
        return *date;
    std::string message = std::string(program_invocation_short_name) + ": warning: SOURCE_DATE_EPOCH '" + Shown(value) +
                          "' is not a number of seconds since 1970 (up to the year 9999); PDFs get no date\n";
    // One write, so that it never mixes with another process's message.
    ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    (void)written;
    return {};
}

} // namespace

std::optional<std::string> PdfDateOfEpoch(std::string_view value)
{
    if (value.empty() || value.size() > 12)
        return std::nullopt;
    int64_t seconds = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return std::nullopt;
        seconds = seconds * 10 + (c - '0');
    }
    if (seconds > kLastSecond)
        return std::nullopt;
    std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    char date[32];
    if (!gmtime_r(&time, &utc) || std::strftime(date, sizeof date, "D:%Y%m%d%H%M%SZ", &utc) == 0)
        return std::nullopt;
    return std::string(date);
}

const std::string& DocumentDate()
{
    static const std::string date = ReadDate();
    return date;
}

} // namespace gdi::pdf
