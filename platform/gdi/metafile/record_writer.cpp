/*
 * Collects records as 16-bit words in one growing buffer and turns them into the bytes of a
 * metafile. Each record method ends in open, which makes room, fills in size and function and
 * returns where the parameters go; the caller must then write as many words as it asked for.
 * finish puts a header before the buffer and an end record after it, converts them to
 * little-endian bytes and leaves the writer unchanged.
 */
#include "platform/gdi/metafile/record_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace gdi {
namespace {

// Words go out little-endian, whatever the host.
uint8_t* PutWords(uint8_t* out, const uint16_t* words, std::size_t count)
{
    if constexpr (std::endian::native == std::endian::little) {
        // words_.data() may be null when nothing has been recorded, and memcpy must not be given a
        // null pointer even for zero bytes.
        if (count > 0)
            std::memcpy(out, words, count * 2);
        return out + count * 2;
    }
    for (std::size_t i = 0; i < count; ++i) {
        *out++ = static_cast<uint8_t>(words[i] & 0xFF);
        *out++ = static_cast<uint8_t>(words[i] >> 8);
    }
    return out;
}

} // namespace

// The returned pointer leads into words_, so it holds only until the next open, which may move the
// buffer.
uint16_t* RecordWriter::open(RecordFunction function, std::size_t params)
{
    std::size_t size = kRecordHeaderWords + params;
    // At least doubling the buffer keeps appending cheap. Because of the spare words, used_ and
    // not words_.size() marks the end of the records.
    if (used_ + size > words_.size())
        words_.resize(std::max({words_.size() * 2, used_ + size, std::size_t(16384)}));
    uint16_t* p = words_.data() + used_;
    used_ += size;
    p[0] = static_cast<uint16_t>(size & 0xFFFF);
    p[1] = static_cast<uint16_t>(size >> 16);
    p[2] = ToWord(function);
    maxRecord_ = std::max(maxRecord_, static_cast<uint32_t>(size));
    return p + kRecordHeaderWords;
}

void RecordWriter::record(RecordFunction function, std::initializer_list<uint16_t> params)
{
    uint16_t* p = open(function, params.size());
    for (uint16_t w : params)
        *p++ = w;
}

void RecordWriter::polygon(const POINT* points, int16_t count)
{
    // A negative count or missing points still give a record, one with a count of 0.
    if (count < 0 || points == nullptr)
        count = 0;
    uint16_t* p = open(RecordFunction::Polygon, 1 + 2 * static_cast<std::size_t>(count));
    *p++ = word(count);
    for (int16_t i = 0; i < count; ++i) {
        *p++ = word(points[i].x);
        *p++ = word(points[i].y);
    }
}

void RecordWriter::textOut(int16_t x, int16_t y, const char* text, int16_t count)
{
    if (count < 0 || text == nullptr)
        count = 0;
    // The text "abc" takes two words, 0x6261 and 0x0063, so its record has five parameters and a
    // size of eight words.
    std::size_t stringWords = (static_cast<std::size_t>(count) + 1) / 2;
    uint16_t* p = open(RecordFunction::TextOut, 1 + stringWords + 2);
    *p++ = word(count);
    // The string, two bytes a word, the last word padded with a zero byte.
    for (int16_t i = 0; i < count; i += 2) {
        uint8_t first = static_cast<uint8_t>(text[i]);
        uint8_t second = i + 1 < count ? static_cast<uint8_t>(text[i + 1]) : 0;
        *p++ = static_cast<uint16_t>(first | (second << 8));
    }
    *p++ = word(y);
    *p = word(x);
}

void RecordWriter::createPenIndirect(const LOGPEN& pen)
{
    record(RecordFunction::CreatePenIndirect,
           {pen.lopnStyle, word(pen.lopnWidth.x), word(pen.lopnWidth.y), low(pen.lopnColor), high(pen.lopnColor)});
}

void RecordWriter::createBrushIndirect(const LOGBRUSH& brush)
{
    record(RecordFunction::CreateBrushIndirect,
           {brush.lbStyle, low(brush.lbColor), high(brush.lbColor), word(brush.lbHatch)});
}

void RecordWriter::createFontIndirect(const LOGFONT& font)
{
    // Five words of sizes and weight, four pairs of bytes, then the face
    // name in its full 32 bytes, zero-filled after the name.
    uint16_t* p = open(RecordFunction::CreateFontIndirect, 5 + 4 + LF_FACESIZE / 2);
    for (int16_t v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        *p++ = word(v);
    auto pair = [&p](uint8_t a, uint8_t b) { *p++ = static_cast<uint16_t>(a | (b << 8)); };
    pair(font.lfItalic, font.lfUnderline);
    pair(font.lfStrikeOut, font.lfCharSet);
    pair(font.lfOutPrecision, font.lfClipPrecision);
    pair(font.lfQuality, font.lfPitchAndFamily);
    char face[LF_FACESIZE] = {};
    // The name is cut at LF_FACESIZE - 1 characters so that the field keeps a closing zero, and
    // going through a zeroed array keeps whatever follows the name in the LOGFONT out of the
    // record.
    std::size_t length = strnlen(font.lfFaceName, LF_FACESIZE - 1);
    std::memcpy(face, font.lfFaceName, length);
    for (std::size_t i = 0; i < LF_FACESIZE; i += 2)
        pair(static_cast<uint8_t>(face[i]), static_cast<uint8_t>(face[i + 1]));
}

std::vector<uint8_t> RecordWriter::finish(uint16_t type, uint16_t objectCount) const
{
    // Counted in words: with nothing recorded it is 9 + 0 + 3 = 12, which makes 24 bytes.
    uint32_t total = kMetaHeaderWords + static_cast<uint32_t>(used_) + kRecordHeaderWords;
    const uint16_t header[kMetaHeaderWords] = {
        type,
        kMetaHeaderWords,
        kMetaVersion300,
        static_cast<uint16_t>(total & 0xFFFF),
        static_cast<uint16_t>(total >> 16),
        objectCount,
        static_cast<uint16_t>(maxRecord_ & 0xFFFF),
        static_cast<uint16_t>(maxRecord_ >> 16),
        0, // number of members, unused
    };
    const uint16_t eof[kRecordHeaderWords] = {kRecordHeaderWords, 0, ToWord(RecordFunction::Eof)};
    std::vector<uint8_t> bytes(static_cast<std::size_t>(total) * 2);
    uint8_t* out = PutWords(bytes.data(), header, kMetaHeaderWords);
    out = PutWords(out, words_.data(), used_);
    PutWords(out, eof, kRecordHeaderWords);
    return bytes;
}

} // namespace gdi
