// Reading records back from bytes that may be damaged: the reader keeps what
// is whole and never reads past the end.
#include <win16_gdi/metafile_record_reader.h>
#include "platform/gdi/metafile/record_writer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Header, SetBkMode(TRANSPARENT) (4 words), LineTo(7, 8) (5 words), META_EOF.
Bytes TwoRecords()
{
    // 9 + 4 + 5 + 3 = 21 words, so 42 bytes. The resize calls and word indexes in the tests below
    // rest on these sizes.
    gdi::RecordWriter writer;
    writer.setBkMode(TRANSPARENT);
    writer.lineTo(7, 8);
    return writer.finish(1, 0);
}

// Overwrites one 16-bit word, low byte first as the format stores it. The index counts words from
// the start of the bytes and must lie inside them, as nothing here grows the vector.
void PutWord(Bytes& bytes, std::size_t wordIndex, uint16_t value)
{
    bytes[wordIndex * 2] = static_cast<uint8_t>(value & 0xFF);
    bytes[wordIndex * 2 + 1] = static_cast<uint8_t>(value >> 8);
}

// Words 13 and 14 hold the size of LineTo (low, then high), word 15 its function number, so damage
// to its size goes to this index or the next.
constexpr std::size_t kSecondRecord = 9 + 4; // word offset of LineTo

struct DamageCase {
    const char* name;
    Bytes bytes;
    bool headerValid;
    // Whole records expected back, META_EOF not counted: the intact bytes give 2.
    std::size_t records;
    // True only when META_EOF itself was read whole; losing just its last byte makes it false
    // although both records survive.
    bool complete;
};

// Each case damages its own fresh copy, so no damage carries over to the next one.
Bytes Damaged(void (*damage)(Bytes&))
{
    Bytes bytes = TwoRecords();
    damage(bytes);
    return bytes;
}

// A record's size counts its own three leading words, so 0 and 2 are impossible. Size 9 at word 13
// would end at word 22 of 21.
TEST(MetafileReader, DamagedBytesKeepTheWholeRecordsBeforeTheDamage)
{
    // clang-format off
    const DamageCase cases[] = {
        {"intact", TwoRecords(), true, 2, true},
        {"no META_EOF", Damaged([](Bytes& b) { b.resize(b.size() - 6); }), true, 2, false},
        {"last record cut short", Damaged([](Bytes& b) { b.resize((kSecondRecord + 4) * 2); }), true, 1, false},
        {"odd byte at the end", Damaged([](Bytes& b) { b.resize(b.size() - 1); }), true, 2, false},
        {"record size 0", Damaged([](Bytes& b) { PutWord(b, kSecondRecord, 0); }), true, 1, false},
        {"record size 2", Damaged([](Bytes& b) { PutWord(b, kSecondRecord, 2); }), true, 1, false},
        {"size beyond the end", Damaged([](Bytes& b) { PutWord(b, kSecondRecord, 9); }), true, 1, false},
        {"size in the high word", Damaged([](Bytes& b) { PutWord(b, kSecondRecord + 1, 1); }), true, 1, false},
        {"size 0xFFFFFFFF", Damaged([](Bytes& b) {
             // The largest size there is: added to word 13 in 32 bits it would wrap to 12, which
             // looks like a place inside the file.
             PutWord(b, kSecondRecord, 0xFFFF);
             PutWord(b, kSecondRecord + 1, 0xFFFF);
         }), true, 1, false},
        {"header only", Damaged([](Bytes& b) { b.resize(18); }), true, 0, false},
        {"header cut short", Damaged([](Bytes& b) { b.resize(17); }), false, 0, false},
        {"empty", Bytes{}, false, 0, false},
        {"wrong type", Damaged([](Bytes& b) { PutWord(b, 0, 3); }), false, 0, false},
        {"wrong header size", Damaged([](Bytes& b) { PutWord(b, 1, 8); }), false, 0, false},
        {"wrong version", Damaged([](Bytes& b) { PutWord(b, 2, 0x0200); }), false, 0, false},
        {"version 0x0100 accepted", Damaged([](Bytes& b) { PutWord(b, 2, 0x0100); }), true, 2, true},
    };
    // clang-format on
    for (const DamageCase& c : cases) {
        gdi::MetaRecordList list = gdi::ReadMetaRecords(c.bytes);
        EXPECT_EQ(list.headerValid, c.headerValid) << c.name;
        EXPECT_EQ(list.records.size(), c.records) << c.name;
        EXPECT_EQ(list.complete, c.complete) << c.name;
    }
}

TEST(MetafileReader, APlaceableHeaderInFrontIsSkipped)
{
    Bytes placeable = {0xD7, 0xCD, 0xC6, 0x9A};
    // Only the key is filled in. The other fields of the 22 bytes, the checksum among them, stay
    // zero and must not stop the reader.
    placeable.resize(22, 0);
    Bytes standard = TwoRecords();
    placeable.insert(placeable.end(), standard.begin(), standard.end());

    gdi::MetaRecordList list = gdi::ReadMetaRecords(placeable);
    EXPECT_TRUE(list.headerValid);
    EXPECT_TRUE(list.complete);
    ASSERT_EQ(list.records.size(), 2u);
    EXPECT_EQ(list.records[1], (gdi::MetaRecord{0x0213, {8, 7}}));

    // Leaves 22 + 8 bytes, fewer than the 18 the standard header needs.
    placeable.resize(30);
    EXPECT_FALSE(gdi::ReadMetaRecords(placeable).headerValid) << "key, then a cut-off header";
}

} // namespace
