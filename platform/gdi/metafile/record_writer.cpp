#include "platform/gdi/metafile/record_writer.h"

#include <algorithm>
#include <cstring>

namespace gdi {

std::size_t RecordWriter::begin(RecordFunction function)
{
    std::size_t start = words_.size();
    words_.push_back(0); // size, filled in by end()
    words_.push_back(0);
    words_.push_back(ToWord(function));
    return start;
}

void RecordWriter::end(std::size_t start)
{
    uint32_t size = static_cast<uint32_t>(words_.size() - start);
    words_[start] = static_cast<uint16_t>(size & 0xFFFF);
    words_[start + 1] = static_cast<uint16_t>(size >> 16);
    maxRecord_ = std::max(maxRecord_, size);
}

void RecordWriter::record(RecordFunction function, std::initializer_list<uint16_t> params)
{
    std::size_t start = begin(function);
    words_.insert(words_.end(), params.begin(), params.end());
    end(start);
}

void RecordWriter::polygon(const POINT* points, int16_t count)
{
    if (count < 0)
        count = 0;
    std::size_t start = begin(RecordFunction::Polygon);
    words_.push_back(word(count));
    for (int16_t i = 0; i < count; ++i) {
        words_.push_back(word(points[i].x));
        words_.push_back(word(points[i].y));
    }
    end(start);
}

void RecordWriter::textOut(int16_t x, int16_t y, const char* text, int16_t count)
{
    if (count < 0 || text == nullptr)
        count = 0;
    std::size_t start = begin(RecordFunction::TextOut);
    words_.push_back(word(count));
    // The string, two bytes a word, the last word padded with a zero byte.
    for (int16_t i = 0; i < count; i += 2) {
        uint8_t first = static_cast<uint8_t>(text[i]);
        uint8_t second = i + 1 < count ? static_cast<uint8_t>(text[i + 1]) : 0;
        words_.push_back(static_cast<uint16_t>(first | (second << 8)));
    }
    words_.push_back(word(y));
    words_.push_back(word(x));
    end(start);
}

void RecordWriter::createPenIndirect(const LOGPEN& pen)
{
    record(RecordFunction::CreatePenIndirect,
           {pen.lopnStyle, word(pen.lopnWidth.x), word(pen.lopnWidth.y), low(pen.lopnColor),
            high(pen.lopnColor)});
}

void RecordWriter::createBrushIndirect(const LOGBRUSH& brush)
{
    record(RecordFunction::CreateBrushIndirect,
           {brush.lbStyle, low(brush.lbColor), high(brush.lbColor), word(brush.lbHatch)});
}

void RecordWriter::createFontIndirect(const LOGFONT& font)
{
    std::size_t start = begin(RecordFunction::CreateFontIndirect);
    for (int16_t v : {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight})
        words_.push_back(word(v));
    auto pair = [this](uint8_t a, uint8_t b) { words_.push_back(static_cast<uint16_t>(a | (b << 8))); };
    pair(font.lfItalic, font.lfUnderline);
    pair(font.lfStrikeOut, font.lfCharSet);
    pair(font.lfOutPrecision, font.lfClipPrecision);
    pair(font.lfQuality, font.lfPitchAndFamily);
    // The face name always takes its full 32 bytes, zero-filled after the name.
    char face[LF_FACESIZE] = {};
    std::size_t length = strnlen(font.lfFaceName, LF_FACESIZE - 1);
    std::memcpy(face, font.lfFaceName, length);
    for (std::size_t i = 0; i < LF_FACESIZE; i += 2)
        pair(static_cast<uint8_t>(face[i]), static_cast<uint8_t>(face[i + 1]));
    end(start);
}

std::vector<uint8_t> RecordWriter::finish(uint16_t type, uint16_t objectCount) const
{
    uint32_t total = kMetaHeaderWords + static_cast<uint32_t>(words_.size()) + kRecordHeaderWords;
    std::vector<uint16_t> header = {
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
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(total) * 2);
    auto put = [&bytes](uint16_t w) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    };
    for (uint16_t w : header)
        put(w);
    for (uint16_t w : words_)
        put(w);
    put(kRecordHeaderWords); // META_EOF: size 3, function 0
    put(0);
    put(ToWord(RecordFunction::Eof));
    return bytes;
}

} // namespace gdi
