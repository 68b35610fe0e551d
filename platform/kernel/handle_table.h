// A table of objects of one kind, keyed by handles from the process-wide
// handle space.
#pragma once

#include "platform/kernel/handle_space.h"

#include <memory>
#include <unordered_map>
#include <utility>

namespace kernel {

template <typename T>
class HandleTable {
public:
    explicit HandleTable(HandleKind kind) : kind_(kind) {}
    HandleTable(const HandleTable&) = delete;
    HandleTable& operator=(const HandleTable&) = delete;

    // Takes ownership; returns the new handle, or 0 when no handle is left.
    uint16_t add(std::unique_ptr<T> object)
    {
        uint16_t handle = AllocateHandle(kind_);
        if (handle != 0)
            objects_.emplace(handle, std::move(object));
        return handle;
    }

    // The object behind a handle of this table, or nullptr.
    T* find(uint16_t handle) const
    {
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : it->second.get();
    }

    // Removes the entry and hands the object back to the caller.
    std::unique_ptr<T> take(uint16_t handle)
    {
        auto it = objects_.find(handle);
        if (it == objects_.end())
            return nullptr;
        std::unique_ptr<T> object = std::move(it->second);
        objects_.erase(it);
        ReleaseHandle(handle);
        return object;
    }

    bool remove(uint16_t handle) { return take(handle) != nullptr; }

    // Removes and destroys every entry. Each object leaves the table before
    // it is destroyed, so a destructor that looks handles up finds none of
    // the ones already gone.
    void clear()
    {
        while (!objects_.empty()) {
            auto it = objects_.begin();
            uint16_t handle = it->first;
            std::unique_ptr<T> object = std::move(it->second);
            objects_.erase(it);
            ReleaseHandle(handle);
        }
    }

    std::size_t size() const { return objects_.size(); }

    template <typename F>
    void forEach(F&& f) const
    {
        for (const auto& [handle, object] : objects_)
            f(handle, *object);
    }

private:
    HandleKind kind_;
    std::unordered_map<uint16_t, std::unique_ptr<T>> objects_;
};

} // namespace kernel
