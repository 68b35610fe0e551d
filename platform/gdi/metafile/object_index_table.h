// A metafile's object table: every object created in a metafile takes the
// lowest free index, and keeps it until it is deleted. The recorder keys the
// entries by the GDI handle of the object; playback by the object it made.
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

    bool occupied(uint16_t index) const { return index < slots_.size() && slots_[index].used; }
    uint16_t handleAt(uint16_t index) const { return occupied(index) ? slots_[index].handle : 0; }

    // Frees the index; returns false when it held nothing.
    bool remove(uint16_t index);

    // The most entries that were in use at one time.
    uint16_t peak() const { return peak_; }
    std::size_t inUse() const { return inUse_; }

    template <typename F>
    void forEach(F&& f) const
    {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].used)
                f(static_cast<uint16_t>(i), slots_[i].handle);
    }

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
