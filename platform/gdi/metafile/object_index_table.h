// A metafile's object table: every object created in a metafile takes the
// lowest free index, and keeps it until it is deleted. The recorder keys the
// entries by the GDI handles of the objects it has recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

class ObjectIndexTable {
public:
    // At most `capacity` entries at once (indexes are 16-bit).
    explicit ObjectIndexTable(std::size_t capacity = 0xFFFF) : capacity_(capacity) {}

    // The lowest free index, now holding `handle`; nothing when the table is full.
    std::optional<uint16_t> add(uint16_t handle);

    // The index that holds `handle`, if any.
    std::optional<uint16_t> find(uint16_t handle) const;

    // Frees the index; returns false when it held nothing.
    bool remove(uint16_t index);

    // The most entries that were in use at one time.
    uint16_t peak() const { return peak_; }

private:
    struct Slot {
        bool used = false;
        uint16_t handle = 0;
    };
    std::vector<Slot> slots_;
    std::size_t capacity_;
    std::size_t inUse_ = 0;
    uint16_t peak_ = 0;
};

} // namespace gdi
