#include "platform/kernel/resources/icon_image.h"

#include "platform/kernel/resources/byte_reader.h"

#include <cstdlib>

namespace kernel {

namespace {

constexpr uint32_t kInfoHeaderSize = 40; // BITMAPINFOHEADER
constexpr int kMaximumIconSize = 256;

struct DirectoryEntry {
    int width; // 0 in the directory means 256
    int bitCount;
    uint32_t size;
    uint32_t location; // an RT_ICON id, or an offset in an .ico file
};

// The entry closest to the wanted width; among equals the one with more
// colours. wantedSize 0 asks for the largest.
const DirectoryEntry* ChooseEntry(const std::vector<DirectoryEntry>& entries, int wantedSize)
{
    const DirectoryEntry* best = nullptr;
    for (const DirectoryEntry& entry : entries) {
        if (!best) {
            best = &entry;
            continue;
        }
        int distance = wantedSize ? std::abs(entry.width - wantedSize) : -entry.width;
        int bestDistance = wantedSize ? std::abs(best->width - wantedSize) : -best->width;
        if (distance < bestDistance || (distance == bestDistance && entry.bitCount > best->bitCount))
            best = &entry;
    }
    return best;
}

// The directory of an icon group resource (isFile false: GRPICONDIRENTRY, 14
// bytes, ending in the RT_ICON id) or of an .ico file (ICONDIRENTRY, 16 bytes,
// ending in the image's size and offset).
std::optional<std::vector<DirectoryEntry>> ReadDirectory(std::span<const uint8_t> data, bool isFile)
{
    ByteReader reader(data);
    uint16_t reserved = reader.u16();
    uint16_t type = reader.u16();
    uint16_t count = reader.u16();
    if (reader.failed() || reserved != 0 || type != 1 || count == 0)
        return std::nullopt;
    std::vector<DirectoryEntry> entries;
    for (uint16_t i = 0; i < count; ++i) {
        DirectoryEntry entry;
        uint8_t width = reader.u8();
        reader.u8();  // height
        reader.u8();  // colour count
        reader.u8();  // reserved
        reader.u16(); // planes
        entry.width = width ? width : 256;
        entry.bitCount = reader.u16();
        entry.size = reader.u32();
        entry.location = isFile ? reader.u32() : reader.u16();
        if (reader.failed())
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

} // namespace

std::optional<IconImage> DecodeIconDib(std::span<const uint8_t> dib)
{
    ByteReader reader(dib);
    uint32_t headerSize = reader.u32();
    int32_t width = reader.i32();
    int32_t doubledHeight = reader.i32();
    uint16_t planes = reader.u16();
    uint16_t bitCount = reader.u16();
    uint32_t compression = reader.u32();
    reader.u32(); // image size
    reader.u32(); // horizontal resolution
    reader.u32(); // vertical resolution
    uint32_t coloursUsed = reader.u32();
    if (reader.failed() || headerSize < kInfoHeaderSize || headerSize > dib.size())
        return std::nullopt;
    // The height covers the colour bits and the mask, so it is twice the icon's.
    int32_t height = doubledHeight / 2;
    if (width < 1 || width > kMaximumIconSize || height < 1 || height > kMaximumIconSize || planes != 1 ||
        compression != 0)
        return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;

    uint32_t paletteSize = 0;
    if (bitCount <= 8) {
        uint32_t maximum = 1u << bitCount;
        paletteSize = coloursUsed ? coloursUsed : maximum;
        if (paletteSize > maximum)
            return std::nullopt;
    }

    size_t xorStride = (static_cast<size_t>(width) * bitCount + 31) / 32 * 4;
    size_t andStride = (static_cast<size_t>(width) + 31) / 32 * 4;
    ByteReader body(dib, headerSize);
    std::span<const uint8_t> palette = body.bytes(paletteSize * 4);
    std::span<const uint8_t> xorBits = body.bytes(xorStride * height);
    std::span<const uint8_t> andBits = body.bytes(andStride * height);
    if (body.failed())
        return std::nullopt;

    IconImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<size_t>(width) * height, 0);

    bool hasAlpha = false;
    if (bitCount == 32) {
        for (size_t i = 3; i < xorBits.size(); i += 4)
            hasAlpha = hasAlpha || xorBits[i] != 0;
    }

    for (int y = 0; y < height; ++y) {
        // DIB rows run from the bottom up.
        const uint8_t* row = xorBits.data() + static_cast<size_t>(height - 1 - y) * xorStride;
        const uint8_t* mask = andBits.data() + static_cast<size_t>(height - 1 - y) * andStride;
        for (int x = 0; x < width; ++x) {
            uint32_t argb = 0;
            if (bitCount <= 8) {
                unsigned perByte = 8 / bitCount;
                unsigned shift = 8 - bitCount * (x % perByte + 1);
                unsigned index = (row[x / perByte] >> shift) & ((1u << bitCount) - 1);
                // An index beyond a shortened colour table shows black.
                if (index < paletteSize) {
                    const uint8_t* quad = palette.data() + index * 4;
                    argb = (static_cast<uint32_t>(quad[2]) << 16) | (quad[1] << 8) | quad[0];
                }
                argb |= 0xFF000000u;
            } else {
                const uint8_t* p = row + static_cast<size_t>(x) * (bitCount / 8);
                argb = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
                argb |= (bitCount == 32 && hasAlpha) ? static_cast<uint32_t>(p[3]) << 24 : 0xFF000000u;
            }
            // A set mask bit shows the background; an inverting pixel (mask set,
            // colour not black) has no ARGB form and is transparent too.
            bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            if (bitCount == 32 && hasAlpha)
                transparent = (argb >> 24) == 0;
            image.pixels[static_cast<size_t>(y) * width + x] = transparent ? 0 : argb;
        }
    }
    return image;
}

std::optional<IconImage> LoadIconImage(const ResourceTable& table, const ResourceId& groupName, int wantedSize)
{
    const Resource* group = table.find(ResourceType::GroupIcon, groupName);
    if (!group)
        return std::nullopt;
    std::optional<std::vector<DirectoryEntry>> entries = ReadDirectory(group->data, false);
    if (!entries)
        return std::nullopt;
    const DirectoryEntry* chosen = ChooseEntry(*entries, wantedSize);
    const Resource* icon = table.find(ResourceType::Icon, ResourceId(static_cast<uint16_t>(chosen->location)));
    if (!icon)
        return std::nullopt;
    return DecodeIconDib(icon->data);
}

std::optional<IconImage> DecodeIcoFile(std::span<const uint8_t> ico, int wantedSize)
{
    std::optional<std::vector<DirectoryEntry>> entries = ReadDirectory(ico, true);
    if (!entries)
        return std::nullopt;
    const DirectoryEntry* chosen = ChooseEntry(*entries, wantedSize);
    if (chosen->location > ico.size() || chosen->size > ico.size() - chosen->location)
        return std::nullopt;
    return DecodeIconDib(ico.subspan(chosen->location, chosen->size));
}

} // namespace kernel
