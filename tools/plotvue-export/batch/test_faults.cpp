/*
 * Looks up a fault for an input in one environment variable and carries it out in the calling
 * process, and reads a time limit from another. Both are read afresh on each call, and an unset
 * variable, unlisted input or unknown kind changes nothing.
 */
#include "batch/test_faults.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace plotvue_export {

namespace {

// The kind of fault named for this input, or an empty view.
std::string_view fault_for(const std::string &input)
{
    const char *faults = std::getenv("PLOTVUE_EXPORT_TEST_FAULTS");
    if (!faults)
        return {};
    std::string_view list(faults);
    while (!list.empty()) {
        size_t comma = list.find(',');
        std::string_view entry = list.substr(0, comma);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        // Split at the first colon, so an input may hold colons but no comma: "hang:a:b.txt" names
        // the input "a:b.txt". An entry without a colon is passed over, and the first match wins.
        size_t colon = entry.find(':');
        if (colon != std::string_view::npos && entry.substr(colon + 1) == input)
            return entry.substr(0, colon);
    }
    return {};
}

} // namespace

void inject_test_fault(const std::string &input)
{
    std::string_view kind = fault_for(input);
    if (kind == "kill") {
        raise(SIGKILL);
    } else if (kind == "hang") {
        std::signal(SIGTERM, SIG_IGN);
        for (;;)
            pause();
    } else if (kind == "grow") {
        std::vector<char *> held;
        for (;;) {
            constexpr size_t block = size_t(64) << 20;
            char *bytes = new char[block];
            // Writing to the block makes its pages really take memory, not just address space.
            std::memset(bytes, 1, block);
            held.push_back(bytes);
        }
    }
}

std::optional<std::chrono::milliseconds> test_time_limit()
{
    const char *text = std::getenv("PLOTVUE_EXPORT_TEST_TIME_LIMIT_MS");
    if (!text)
        return std::nullopt;
    long ms = 0;
    std::string_view view(text);
    auto [end, ec] = std::from_chars(view.data(), view.data() + view.size(), ms);
    // The whole text must be a positive number: "250" gives 250 ms, while "250ms", "0" and "-5"
    // give no limit.
    if (ec != std::errc() || end != view.data() + view.size() || ms <= 0)
        return std::nullopt;
    return std::chrono::milliseconds(ms);
}

} // namespace plotvue_export
