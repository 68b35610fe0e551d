/*
 * Tells whether an operation is to fail on purpose, by looking for its name in a comma-separated
 * environment variable.
 */
#include "platform/user/windows/fault_injection.h"

#include <cstdlib>
#include <string_view>

namespace user {

bool FaultInjected(const char* operation)
{
    const char* list = std::getenv("PLOTVUE_FAIL");
    if (!list || !operation)
        return false;
    std::string_view rest(list), wanted(operation);
    while (!rest.empty()) {
        std::size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        while (!item.empty() && item.front() == ' ')
            item.remove_prefix(1);
        while (!item.empty() && item.back() == ' ')
            item.remove_suffix(1);
        // Items are compared whole and with case, after trimming spaces: "A, B" matches "B" but
        // not "b".
        if (item == wanted)
            return true;
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    return false;
}

} // namespace user
