// The byte layout of the records we write, word by word, against the
// Windows Metafile format; and the header that finishes a recording.
#include <win16_gdi/metafile_record_reader.h>
#include "platform/gdi/metafile/record_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using gdi::RecordWriter;
using Words = std::vector<uint16_t>;

// Joins byte pairs low byte first, whatever the byte order of the machine running the test. An odd
// last byte would be dropped.
Words AsWords(const std::vector<uint8_t>& bytes)
{
    Words words(bytes.size() / 2);
    for (std::size_t i = 0; i < words.size(); ++i)
        words[i] = static_cast<uint16_t>(bytes[i * 2] | (bytes[i * 2 + 1] << 8));
    return words;
}

// The words of the single record a call writes: everything between the
// header (9 words) and META_EOF (3 words).
Words RecordOf(const std::function<void(RecordWriter&)>& call)
{
    // A fresh writer for each call, so the record begins right after the header and nothing from
    // another case can shift it.
    RecordWriter writer;
    call(writer);
    Words words = AsWords(writer.finish(1, 0));
    // Cuts by fixed lengths, so a call that wrote a second record, or none, would show up as a
    // mismatch with the expected words.
    return Words(words.begin() + 9, words.end() - 3);
}

struct LayoutCase {
    const char* name;
    std::function<void(RecordWriter&)> call;
    // The size is in words and includes the size and function words: SetBkMode has one parameter,
    // hence 3 + 1 = 4.
    Words expected; // size (low, high), function, parameters
};

// Most parameters are stored last argument first, so lineTo(-1, 32767) gives 32767, then 0xFFFF
// for -1. Polygon points keep x before y. A change in the writer that swaps such a pair would
// still give a record of the right size, which is why the words are compared one by one.
TEST(MetafileRecords, EachCallWritesTheRecordLayoutOfTheFormat)
{
    // Four points make 8 words; with the count and the three leading words that is the 12 expected
    // for Polygon.
    POINT diamond[4] = {{100, 80}, {130, 100}, {100, 120}, {70, 100}};
    // The width is a POINT, so its unused y takes a word too: 3 + 1 + 2 + 2 = 8. The colour is red
    // in the lowest byte, so 0x12, 0x34, 0x56 becomes the words 0x3412 and 0x0056.
    LOGPEN pen = {PS_DASH, {3, 0}, RGB(0x12, 0x34, 0x56)};
    LOGBRUSH brush = {BS_SOLID, RGB(0x80, 0x80, 0x80), 0};
    // clang-format off
    const LayoutCase cases[] = {
        {"SetBkMode", [](RecordWriter& w) { w.setBkMode(TRANSPARENT); }, {4, 0, 0x0102, 1}},
        {"SetMapMode", [](RecordWriter& w) { w.setMapMode(MM_ISOTROPIC); }, {4, 0, 0x0103, 7}},
        {"SetPolyFillMode", [](RecordWriter& w) { w.setPolyFillMode(WINDING); }, {4, 0, 0x0106, 2}},
        {"SetBkColor", [](RecordWriter& w) { w.setBkColor(RGB(1, 2, 3)); }, {5, 0, 0x0201, 0x0201, 0x0003}},
        {"SetTextColor", [](RecordWriter& w) { w.setTextColor(RGB(0xFF, 0, 0x80)); }, {5, 0, 0x0209, 0x00FF, 0x0080}},
        {"SetWindowOrg y x", [](RecordWriter& w) { w.setWindowOrg(-5, 7); }, {5, 0, 0x020B, 7, 0xFFFB}},
        {"SetWindowExt y x", [](RecordWriter& w) { w.setWindowExt(640, 480); }, {5, 0, 0x020C, 480, 640}},
        {"SetViewportOrg y x", [](RecordWriter& w) { w.setViewportOrg(1, 2); }, {5, 0, 0x020D, 2, 1}},
        {"SetViewportExt y x", [](RecordWriter& w) { w.setViewportExt(300, 200); }, {5, 0, 0x020E, 200, 300}},
        {"MoveTo y x", [](RecordWriter& w) { w.moveTo(100, 200); }, {5, 0, 0x0214, 200, 100}},
        {"LineTo y x", [](RecordWriter& w) { w.lineTo(-1, 32767); }, {5, 0, 0x0213, 32767, 0xFFFF}},
        {"Rectangle bottom right top left", [](RecordWriter& w) { w.rectangle(10, 20, 30, 40); },
         {7, 0, 0x041B, 40, 30, 20, 10}},
        {"SetPixel colour y x", [](RecordWriter& w) { w.setPixel(5, 6, RGB(9, 8, 7)); },
         {7, 0, 0x041F, 0x0809, 0x0007, 6, 5}},
        {"PatBlt rop height width y x", [](RecordWriter& w) { w.patBlt(1, 2, 300, 400, WHITENESS); },
         {9, 0, 0x061D, 0x0062, 0x00FF, 400, 300, 2, 1}},
        {"Polygon count then x y pairs", [&](RecordWriter& w) { w.polygon(diamond, 4); },
         {12, 0, 0x0324, 4, 100, 80, 130, 100, 100, 120, 70, 100}},
        {"TextOut odd length padded", [](RecordWriter& w) { w.textOut(83, 100, "abc", 3); },
         {8, 0, 0x0521, 3, 'a' | ('b' << 8), 'c', 100, 83}},
        {"TextOut even length", [](RecordWriter& w) { w.textOut(-2, 4, "Test", 4); },
         {8, 0, 0x0521, 4, 'T' | ('e' << 8), 's' | ('t' << 8), 4, 0xFFFE}},
        {"TextOut empty", [](RecordWriter& w) { w.textOut(1, 2, "", 0); }, {6, 0, 0x0521, 0, 2, 1}},
        {"TextOut keeps 8-bit bytes", [](RecordWriter& w) { w.textOut(0, 0, "\xE9\x80", 2); },
         {7, 0, 0x0521, 2, 0x80E9, 0, 0}},
        {"CreatePenIndirect style width colour", [&](RecordWriter& w) { w.createPenIndirect(pen); },
         {8, 0, 0x02FA, PS_DASH, 3, 0, 0x3412, 0x0056}},
        {"CreateBrushIndirect style colour hatch", [&](RecordWriter& w) { w.createBrushIndirect(brush); },
         {7, 0, 0x02FC, BS_SOLID, 0x8080, 0x0080, 0}},
        {"SelectObject", [](RecordWriter& w) { w.selectObject(2); }, {4, 0, 0x012D, 2}},
        {"DeleteObject", [](RecordWriter& w) { w.deleteObject(1); }, {4, 0, 0x01F0, 1}},
        {"SaveDC", [](RecordWriter& w) { w.saveDC(); }, {3, 0, 0x001E}},
        {"RestoreDC", [](RecordWriter& w) { w.restoreDC(-1); }, {4, 0, 0x0127, 0xFFFF}},
    };
    // clang-format on
    for (const LayoutCase& c : cases)
        EXPECT_EQ(RecordOf(c.call), c.expected) << c.name;
}

TEST(MetafileRecords, FontRecordHoldsTheFixedPartAndA32ByteFaceName)
{
    // Neighbouring byte fields get different values where possible, so that a swapped pair shows.
    // Italic 1 and underline 0 share the word 0x0001, precisions 2 and 3 give 0x0302, and quality
    // 4 with pitch and family 0x22 gives 0x2204.
    LOGFONT font = {16, -1, 900, 0, FW_BOLD, 1, 0, 1, ANSI_CHARSET, 2, 3, 4, 0x22, "System"};
    Words record = RecordOf([&](RecordWriter& w) { w.createFontIndirect(font); });

    // Three leading words, five words of numbers plus eight single bytes in four words, then 32
    // bytes of name. Asserted first because the checks below index into the record.
    ASSERT_EQ(record.size(), 3u + 9u + 16u);
    EXPECT_EQ(record[0], 28);
    EXPECT_EQ(record[2], 0x02FB);
    EXPECT_EQ(Words(record.begin() + 3, record.begin() + 12),
              (Words{16, 0xFFFF, 900, 0, 700, 0x0001, 0x0001, 0x0302, 0x2204}));
    EXPECT_EQ(record[12], 'S' | ('y' << 8));
    // "System" fills words 12 to 14 exactly, so the terminator is the first zero of word 15.
    EXPECT_EQ(record[14], 'e' | ('m' << 8));
    for (std::size_t i = 15; i < record.size(); ++i)
        EXPECT_EQ(record[i], 0) << "face name zero-filled, word " << i;

    // A name that fills the whole field is cut so that it stays terminated.
    std::memset(font.lfFaceName, 'x', sizeof font.lfFaceName);
    record = RecordOf([&](RecordWriter& w) { w.createFontIndirect(font); });
    // The last word holds bytes 30 and 31, low byte first. It equals plain 'x' only if its high
    // byte, the terminator, is zero.
    EXPECT_EQ(record.back(), 'x') << "byte 31 is the terminator, byte 30 the last 'x'";
}

TEST(MetafileRecords, HeaderCountsWordsObjectsAndLargestRecord)
{
    RecordWriter writer;
    writer.setBkMode(TRANSPARENT);          // 4 words
    writer.textOut(0, 0, "0123456789", 10); // 3 + 1 + 5 + 2 = 11 words
    writer.lineTo(1, 1);                    // 5 words
    // The object count 3 is given by the caller: no object was created here, yet the header must
    // carry the 3 as passed.
    Words words = AsWords(writer.finish(1, 3));

    ASSERT_EQ(words.size(), 9u + 4u + 11u + 5u + 3u);
    // In order: type, header size, version, file size (low, high), objects, largest record (low,
    // high), and a last word of 0. The file size is 9 + 4 + 11 + 5 + 3 = 32 words, header and
    // META_EOF included; the largest record is the TextOut of 11.
    EXPECT_EQ(Words(words.begin(), words.begin() + 9),
              (Words{1, 9, 0x0300, static_cast<uint16_t>(words.size()), 0, 3, 11, 0, 0}));
    // META_EOF is a record like the others: a size of 3 words, then function 0.
    EXPECT_EQ(Words(words.end() - 3, words.end()), (Words{3, 0, 0}));

    EXPECT_EQ(AsWords(RecordWriter().finish(2, 0)), (Words{2, 9, 0x0300, 12, 0, 0, 3, 0, 0, 3, 0, 0}))
        << "an empty disk metafile: header and META_EOF, whose 3 words are the largest record";
}

TEST(MetafileRecords, WrittenRecordsReadBackAsFunctionsAndParameters)
{
    // Writer and reader are checked against each other here; the layout itself is pinned by the
    // tests above, since a mistake shared by both would pass this one.
    RecordWriter writer;
    writer.setWindowExt(200, 100);
    writer.textOut(5, 6, "ab", 2);
    gdi::MetaRecordList list = gdi::ReadMetaRecords(writer.finish(1, 0));

    ASSERT_TRUE(list.headerValid);
    EXPECT_TRUE(list.complete);
    EXPECT_EQ(list.header.version, 0x0300);
    // The reader strips the size and leaves META_EOF out of the list. Parameters stay in file
    // order, so the extent 200 by 100 comes back as {100, 200}.
    EXPECT_EQ(list.records,
              (std::vector<gdi::MetaRecord>{{0x020C, {100, 200}}, {0x0521, {2, 'a' | ('b' << 8), 6, 5}}}));
}

} // namespace
