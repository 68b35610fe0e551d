/*
 * Finds a string by id: the id selects a block resource, and the strings before the wanted one are
 * stepped over by their length prefixes, as a block holds no index. An empty slot is a lone zero
 * count, which still takes up a position.
 */
#include "platform/kernel/resources/string_table.h"

#include "platform/kernel/window_text.h"
#include "platform/kernel/resources/byte_reader.h"

namespace kernel {

std::optional<std::string> DecodeStringBlockEntry(std::span<const uint8_t> block, unsigned position)
{
    if (position >= 16)
        return std::nullopt;
    ByteReader reader(block);
    for (unsigned i = 0; i < position; ++i)
        reader.skip(static_cast<size_t>(reader.u16()) * 2);
    uint16_t length = reader.u16();
    std::span<const uint8_t> text = reader.bytes(static_cast<size_t>(length) * 2);
    if (reader.failed() || length == 0)
        return std::nullopt;
    std::u16string wide;
    wide.reserve(length);
    for (size_t i = 0; i < text.size(); i += 2)
        wide.push_back(static_cast<char16_t>(text[i] | (text[i + 1] << 8)));
    return window_text::FromUtf16(wide);
}

std::optional<std::string> FindString(const ResourceTable& table, uint16_t id)
{
    // Block ids start at 1: string 37 is in block 3 at position 5. The highest id, 65535, gives
    // block 4096, so the cast loses nothing.
    uint16_t blockId = static_cast<uint16_t>(id / 16 + 1);
    const Resource* block = table.find(ResourceType::String, ResourceId(blockId));
    if (!block)
        return std::nullopt;
    return DecodeStringBlockEntry(block->data, id % 16);
}

} // namespace kernel
