/*
 * Hands out the indexes of a metafile's objects by scanning a vector of slots from the front, so
 * that freed places are filled before the vector grows.
 */
#include "platform/gdi/metafile/object_index_table.h"

#include <algorithm>

namespace gdi {

std::optional<uint16_t> ObjectIndexTable::add(uint16_t handle)
{
    // With slots 0 and 2 in use the scan stops at 1; with no gap it stops at slots_.size(), and a
    // slot is appended.
    std::size_t index = 0;
    while (index < slots_.size() && slots_[index].used)
        ++index;
    if (index >= capacity_ || index > 0xFFFF)
        return std::nullopt;
    if (index == slots_.size())
        slots_.emplace_back();
    slots_[index] = {true, handle};
    ++inUse_;
    peak_ = static_cast<uint16_t>(std::max<std::size_t>(peak_, inUse_));
    return static_cast<uint16_t>(index);
}

std::optional<uint16_t> ObjectIndexTable::find(uint16_t handle) const
{
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].handle == handle)
            return static_cast<uint16_t>(i);
    return std::nullopt;
}

bool ObjectIndexTable::remove(uint16_t index)
{
    if (index >= slots_.size() || !slots_[index].used)
        return false;
    // The slot is emptied but not erased, because erasing it would shift the indexes of later
    // objects.
    slots_[index] = {};
    --inUse_;
    return true;
}

} // namespace gdi
