// The name of a resource or of its type: an ordinal (a number below 0x10000)
// or a string (possibly empty, as a control's title may be). A default
// ResourceId is the ordinal 0. String names are compared without regard to case, as Windows
// does; the resource compiler stores them in upper case.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace kernel {

class ResourceId {
public:
    ResourceId() = default;
    ResourceId(uint16_t ordinal) : ordinal_(ordinal) {}
    ResourceId(std::string_view name) : name_(name), named_(true) {}
    ResourceId(const char* name) : name_(name ? name : ""), named_(true) {}

    // A Win16 resource name: MAKEINTRESOURCE(n) is the ordinal n, any other
    // pointer a zero-terminated name. A name written "#123" is the ordinal 123.
    static ResourceId fromWin16(LPCSTR name);

    bool isOrdinal() const { return !named_; }
    uint16_t ordinal() const { return ordinal_; }
    const std::string& name() const { return name_; }

    bool matches(const ResourceId& other) const;
    std::string toString() const;

private:
    uint16_t ordinal_ = 0;
    std::string name_;
    bool named_ = false;
};

// The standard resource types of the .res format.
enum class ResourceType : uint16_t {
    Cursor = 1,
    Bitmap = 2,
    Icon = 3,
    Menu = 4,
    Dialog = 5,
    String = 6,
    FontDir = 7,
    Font = 8,
    Accelerator = 9,
    RcData = 10,
    MessageTable = 11,
    GroupCursor = 12,
    GroupIcon = 14,
    Version = 16,
};

inline ResourceId TypeId(ResourceType type)
{
    return ResourceId(static_cast<uint16_t>(type));
}

} // namespace kernel
