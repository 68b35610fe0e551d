/*
 * Turns a menu resource's bytes into a tree by recursive descent. One reader is shared by all
 * levels, so a pop-up's children are consumed right after its text and its next sibling starts
 * where they end. A failure at one level fails the whole decode.
 */
#include "platform/kernel/resources/menu_template.h"

#include "platform/kernel/window_text.h"
#include "platform/kernel/resources/byte_reader.h"

namespace kernel {

namespace {

constexpr uint16_t kPopup = 0x0010; // MF_POPUP
constexpr uint16_t kEnd = 0x0080;   // MF_END: the last item of its level
constexpr int kMaximumDepth = 16;

// One level of items, up to and including the item marked MF_END.
bool ReadLevel(ByteReader& reader, int depth, std::vector<MenuItem>& items)
{
    if (depth > kMaximumDepth)
        return false;
    for (;;) {
        MenuItem item;
        uint16_t flags = reader.u16();
        if (!(flags & kPopup))
            item.id = reader.u16();
        item.text = window_text::FromUtf16(reader.utf16z());
        if (reader.failed())
            return false;
        item.flags = static_cast<uint16_t>(flags & ~kEnd);
        if ((flags & kPopup) && !ReadLevel(reader, depth + 1, item.children))
            return false;
        items.push_back(std::move(item));
        // Tests the local flags, since item.flags has already lost the end bit. A pop-up that is
        // last in its level still has its children read and is stored before the level ends.
        if (flags & kEnd)
            return true;
    }
}

} // namespace

std::optional<MenuTemplate> DecodeMenuTemplate(std::span<const uint8_t> data)
{
    ByteReader reader(data);
    uint16_t version = reader.u16();
    uint16_t headerSize = reader.u16();
    if (reader.failed() || version != 0 || !reader.skip(headerSize))
        return std::nullopt;
    MenuTemplate menu;
    if (!ReadLevel(reader, 1, menu.items))
        return std::nullopt;
    return menu;
}

} // namespace kernel
