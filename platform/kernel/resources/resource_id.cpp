/*
 * Builds resource names from Win16 pointers, compares them and prints them. An ordinal and a
 * string never match, whatever the string spells.
 */
#include "platform/kernel/resources/resource_id.h"

#include <strings.h>

namespace kernel {

ResourceId ResourceId::fromWin16(LPCSTR name)
{
    // Must come before name[0] is read, as an ordinal is no readable address.
    if (IS_INTRESOURCE(name))
        return ResourceId(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)));
    if (name[0] == '#' && name[1] != '\0') {
        unsigned long value = 0;
        const char* p = name + 1;
        // Stopping above 0xFFFF prevents overflow. "#70000" and "#12a" both fail the test below
        // and stay string names.
        while (*p >= '0' && *p <= '9' && value <= 0xFFFF)
            value = value * 10 + static_cast<unsigned long>(*p++ - '0');
        if (*p == '\0' && value <= 0xFFFF)
            return ResourceId(static_cast<uint16_t>(value));
    }
    return ResourceId(std::string_view(name));
}

bool ResourceId::matches(const ResourceId& other) const
{
    if (isOrdinal() != other.isOrdinal())
        return false;
    if (isOrdinal())
        return ordinal_ == other.ordinal_;
    return name_.size() == other.name_.size() && strncasecmp(name_.c_str(), other.name_.c_str(), name_.size()) == 0;
}

std::string ResourceId::toString() const
{
    return isOrdinal() ? "#" + std::to_string(ordinal_) : name_;
}

} // namespace kernel
