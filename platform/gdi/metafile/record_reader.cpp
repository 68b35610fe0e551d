#include <win16_gdi/metafile_record_reader.h>

#include <win16_gdi/metafile_store.h>
#include <win16_gdi/metafile_record_function.h>

namespace gdi {
namespace {

uint16_t WordAt(std::span<const uint8_t> bytes, std::size_t offset)
{
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

uint32_t DwordAt(std::span<const uint8_t> bytes, std::size_t offset)
{
    return WordAt(bytes, offset) | (static_cast<uint32_t>(WordAt(bytes, offset + 2)) << 16);
}

} // namespace

MetaRecordList ReadMetaRecords(std::span<const uint8_t> bytes)
{
    MetaRecordList list;
    if (bytes.size() >= kPlaceableHeaderBytes && DwordAt(bytes, 0) == kPlaceableKey)
        bytes = bytes.subspan(kPlaceableHeaderBytes);
    if (!HasMetaHeader(bytes))
        return list;
    list.headerValid = true;
    list.header.type = WordAt(bytes, 0);
    list.header.headerSize = WordAt(bytes, 2);
    list.header.version = WordAt(bytes, 4);
    list.header.sizeWords = DwordAt(bytes, 6);
    list.header.objectCount = WordAt(bytes, 10);
    list.header.maxRecord = DwordAt(bytes, 12);

    // Offsets and sizes in words; the data ends at its last whole word.
    std::size_t totalWords = bytes.size() / 2;
    std::size_t at = kMetaHeaderWords;
    // HasMetaHeader has made sure of nine words, and an accepted size never exceeds what is left,
    // so at stays within totalWords and the unsigned subtraction cannot wrap.
    while (totalWords - at >= kRecordHeaderWords) {
        uint32_t size = DwordAt(bytes, at * 2);
        uint16_t function = WordAt(bytes, at * 2 + 4);
        // This comes before size is used: a size under 3 would wrap the subtraction in reserve,
        // and a size of 0 would leave at standing still.
        if (size < kRecordHeaderWords || size > totalWords - at)
            return list;
        if (function == ToWord(RecordFunction::Eof)) {
            list.complete = true;
            return list;
        }
        MetaRecord record;
        record.function = function;
        record.params.reserve(size - kRecordHeaderWords);
        for (std::size_t i = at + kRecordHeaderWords; i < at + size; ++i)
            record.params.push_back(WordAt(bytes, i * 2));
        list.records.push_back(std::move(record));
        at += size;
    }
    return list;
}

MetaRecordList MetaFileRecords(HMETAFILE metafile)
{
    const std::vector<uint8_t>* bytes = MetaFileBytes(metafile);
    if (bytes == nullptr)
        return {};
    return ReadMetaRecords(*bytes);
}

std::optional<TextOutParams> DecodeTextOut(const std::vector<uint16_t>& params)
{
    if (params.empty() || static_cast<int16_t>(params[0]) < 0)
        return std::nullopt;
    std::size_t length = params[0];
    // Three characters take two words, so five parameters are needed: the count, two words of
    // text, y at index 3 and x at index 4.
    std::size_t stringWords = (length + 1) / 2;
    if (params.size() < 1 + stringWords + 2)
        return std::nullopt;
    TextOutParams decoded;
    decoded.text.reserve(length);
    for (std::size_t k = 0; k < length; ++k) {
        uint16_t word = params[1 + k / 2];
        decoded.text.push_back(static_cast<char>(k % 2 ? word >> 8 : word & 0xFF));
    }
    decoded.y = static_cast<int16_t>(params[1 + stringWords]);
    decoded.x = static_cast<int16_t>(params[2 + stringWords]);
    return decoded;
}

} // namespace gdi
