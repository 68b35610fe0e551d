/*
 * Splits a .res image into entries and keeps the result as one process-wide table for lookups.
 * Parsing first copies the input, then walks the copy entry by entry, checking sizes before it
 * reads fields, and each entry's data is a span into that copy. Registration parses into a
 * separate table and moves it into the shared one only on success. Lookups scan the entries in
 * file order, so the first match wins.
 */
#include "platform/kernel/resources/resource_table.h"

#include "platform/kernel/window_text.h"
#include "platform/kernel/resources/byte_reader.h"

namespace kernel {

namespace {

// The fixed part of a RESOURCEHEADER after TYPE and NAME: DataVersion,
// MemoryFlags, LanguageId, Version, Characteristics.
constexpr size_t kHeaderTailSize = 16;
// DataSize and HeaderSize, then the shortest TYPE and NAME (two ordinals).
constexpr size_t kMinimumHeaderSize = 8 + 4 + 4 + kHeaderTailSize;

// A TYPE or NAME field: 0xFFFF and an ordinal, or a zero-terminated UTF-16
// name.
ResourceId ReadNameOrOrdinal(ByteReader& reader)
{
    // Looks ahead on a copy, because a first unit other than 0xFFFF already belongs to the name
    // and must still be there for utf16z.
    ByteReader peek = reader;
    if (peek.u16() == 0xFFFF) {
        reader.u16();
        return ResourceId(reader.u16());
    }
    return ResourceId(window_text::FromUtf16(reader.utf16z()));
}

bool Fail(std::string* error, std::string reason)
{
    if (error)
        *error = std::move(reason);
    return false;
}

} // namespace

std::optional<ResourceTable> ResourceTable::parse(std::span<const uint8_t> input, std::string* error)
{
    ResourceTable table;
    table.bytes_.assign(input.begin(), input.end());
    // Views the table's own copy, not the input, so the entries outlive the caller's buffer.
    // Moving the vector hands over its heap block, which keeps these spans good.
    std::span<const uint8_t> bytes(table.bytes_);

    size_t offset = 0;
    while (offset < bytes.size()) {
        const std::string where = "entry at offset " + std::to_string(offset);
        size_t left = bytes.size() - offset;
        if (left < kMinimumHeaderSize) {
            Fail(error, where + ": truncated resource header");
            return std::nullopt;
        }
        ByteReader sizes(bytes, offset);
        uint32_t dataSize = sizes.u32();
        uint32_t headerSize = sizes.u32();
        if (headerSize < kMinimumHeaderSize || headerSize > left) {
            Fail(error, where + ": header size " + std::to_string(headerSize) + " is out of bounds");
            return std::nullopt;
        }
        // The subtraction can't wrap, because headerSize was just checked against left.
        if (dataSize > left - headerSize) {
            Fail(error, where + ": data size " + std::to_string(dataSize) + " runs past the end");
            return std::nullopt;
        }

        ByteReader header(bytes.subspan(offset, headerSize), 8);
        Resource entry;
        entry.type = ReadNameOrOrdinal(header);
        entry.name = ReadNameOrOrdinal(header);
        // The fixed fields start on a DWORD boundary: an ordinal type (4 bytes) and the name "AB"
        // (6 with its terminator) end at 18, so reading goes on at 20.
        header.align(4);
        entry.dataVersion = header.u32();
        entry.memoryFlags = header.u16();
        entry.languageId = header.u16();
        entry.version = header.u32();
        entry.characteristics = header.u32();
        if (header.failed()) {
            Fail(error, where + ": type or name does not fit in the header");
            return std::nullopt;
        }
        entry.data = bytes.subspan(offset + headerSize, dataSize);

        // The empty entry of type 0 that opens a Win32 .res file names nothing.
        if (!(entry.type.isOrdinal() && entry.type.ordinal() == 0))
            table.entries_.push_back(std::move(entry));

        size_t end = offset + headerSize + dataSize;
        // Rounds up to the next DWORD, so an end of 45 gives 48. The last entry may lack its
        // padding, hence the clamp to the size below.
        size_t next = (end + 3) & ~static_cast<size_t>(3);
        offset = next < bytes.size() ? next : bytes.size();
    }
    return table;
}

const Resource* ResourceTable::find(const ResourceId& type, const ResourceId& name) const
{
    for (const Resource& entry : entries_) {
        if (entry.type.matches(type) && entry.name.matches(name))
            return &entry;
    }
    return nullptr;
}

namespace {

ResourceTable& RegisteredTable()
{
    // Built on first use, so registration can run during static initialisation.
    static ResourceTable table;
    return table;
}

} // namespace

bool RegisterModuleResources(std::span<const uint8_t> resBytes, std::string* error)
{
    std::optional<ResourceTable> table = ResourceTable::parse(resBytes, error);
    if (!table)
        return false;
    // Frees the earlier table's entries and bytes, so Resource pointers and data spans taken from
    // it must not be used afterwards.
    RegisteredTable() = std::move(*table);
    return true;
}

const ResourceTable& ModuleResources()
{
    return RegisteredTable();
}

} // namespace kernel
