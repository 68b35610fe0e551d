// The resources of a module as a Win32 .res file holds them: a sequence of
// entries, each a RESOURCEHEADER (sizes, type, name, flags, language) and its
// data, DWORD-aligned. The table owns a copy of the bytes; the spans it hands
// out stay valid as long as the table lives, also across moves.
#pragma once

#include "platform/kernel/resources/resource_id.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kernel {

struct Resource {
    ResourceId type;
    ResourceId name;
    uint32_t dataVersion = 0;
    uint16_t memoryFlags = 0;
    uint16_t languageId = 0;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    std::span<const uint8_t> data;
};

class ResourceTable {
public:
    ResourceTable() = default;
    ResourceTable(ResourceTable&&) = default;
    ResourceTable& operator=(ResourceTable&&) = default;
    ResourceTable(const ResourceTable&) = delete;
    ResourceTable& operator=(const ResourceTable&) = delete;

    // Parses a whole .res file. The leading empty entry that marks a Win32
    // .res is skipped. Malformed input (a header or data that runs past the
    // end, a header size that does not cover its fields, an unterminated
    // name) gives nullopt and, when error is given, a one-line reason.
    static std::optional<ResourceTable> parse(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // The first entry of this type and name, or nullptr.
    const Resource* find(const ResourceId& type, const ResourceId& name) const;
    const Resource* find(ResourceType type, const ResourceId& name) const { return find(TypeId(type), name); }

    const std::vector<Resource>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }

private:
    std::vector<uint8_t> bytes_;
    std::vector<Resource> entries_;
};

// The resources of the running program. The build embeds the compiled .res
// into the executable and registers it before main runs (linking the program's
// resource library does this); tests may register bytes of their own.
// Registration parses the bytes at once; it returns false and keeps the
// previous table when they are malformed.
bool RegisterModuleResources(std::span<const uint8_t> resBytes, std::string* error = nullptr);

// The registered table; an empty table when nothing was registered.
const ResourceTable& ModuleResources();

} // namespace kernel
