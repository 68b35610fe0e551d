// Reads the records of a metafile (standard or placeable) back as a list of
// function numbers and parameter words. Every size is checked against the
// bytes there are: a record that claims more than is left, or less than its
// own three words, ends the reading.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace gdi {

struct MetaHeader {
    uint16_t type = 0;
    uint16_t headerSize = 0;
    uint16_t version = 0;
    uint32_t sizeWords = 0;
    uint16_t objectCount = 0;
    uint32_t maxRecord = 0;
};

struct MetaRecord {
    uint16_t function = 0;
    std::vector<uint16_t> params;

    bool operator==(const MetaRecord&) const = default;
};

struct MetaRecordList {
    bool headerValid = false;
    MetaHeader header;
    std::vector<MetaRecord> records; // without META_EOF
    bool complete = false;           // META_EOF reached with every record whole
};

MetaRecordList ReadMetaRecords(std::span<const uint8_t> bytes);

// The records of a metafile handle; headerValid is false for a handle that is
// not a metafile.
MetaRecordList MetaFileRecords(HMETAFILE metafile);

// The parameters of a META_TEXTOUT record: the count, the string two bytes a
// word (low byte first, padded to a whole word), then y and x. nullopt when
// the count is negative or the words are too few for it.
struct TextOutParams {
    std::string text;
    int16_t x = 0;
    int16_t y = 0;
};
std::optional<TextOutParams> DecodeTextOut(const std::vector<uint16_t>& params);

} // namespace gdi
