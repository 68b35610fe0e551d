#include "platform/gdi/metafile/record_reader.h"

#include "platform/gdi/metafile/metafile_store.h"
#include "platform/gdi/metafile/record_function.h"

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
    while (totalWords - at >= kRecordHeaderWords) {
        uint32_t size = DwordAt(bytes, at * 2);
        uint16_t function = WordAt(bytes, at * 2 + 4);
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

} // namespace gdi
