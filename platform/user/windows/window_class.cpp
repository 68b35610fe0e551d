/*
 * Stores window classes under lower-cased names in one process-wide table, and turns resource
 * names, given as text or number, into strings.
 */
#include "platform/user/windows/window_class.h"

#include <cctype>

namespace user {

std::string ClassTable::key(const std::string& name)
{
    std::string k = name;
    for (char& c : k)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

std::shared_ptr<WindowClass> ClassTable::find(const std::string& name) const
{
    auto it = classes_.find(key(name));
    return it == classes_.end() ? nullptr : it->second;
}

// An existing entry is kept and false returned. The move is only a cast until emplace runs, so the
// key can still read the name.
bool ClassTable::add(std::shared_ptr<WindowClass> cls)
{
    return classes_.emplace(key(cls->name), std::move(cls)).second;
}

bool ClassTable::remove(const std::string& name)
{
    return classes_.erase(key(name)) != 0;
}

ClassTable& Classes()
{
    static ClassTable table;
    return table;
}

std::string ResourceNameKey(LPCSTR name)
{
    if (!name)
        return {};
    // Such a pointer carries a number, not an address, and must not be read as text.
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return name;
}

} // namespace user
