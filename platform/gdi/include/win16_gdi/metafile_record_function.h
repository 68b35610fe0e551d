// The record functions of a standard Windows Metafile that this platform
// writes or plays back. The low byte identifies the record, the high byte
// is the number of parameter words of its fixed part.
#pragma once

#include <cstdint>

namespace gdi {

enum class RecordFunction : uint16_t {
    Eof = 0x0000,
    SaveDC = 0x001E,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetPolyFillMode = 0x0106,
    RestoreDC = 0x0127,
    SelectObject = 0x012D,
    DeleteObject = 0x01F0,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    TextOut = 0x0521,
    PatBlt = 0x061D,
};

constexpr uint16_t ToWord(RecordFunction f)
{
    return static_cast<uint16_t>(f);
}

// Header values of the metafiles we write.
constexpr uint16_t kMemoryMetaFile = 1;
constexpr uint16_t kDiskMetaFile = 2;
constexpr uint16_t kMetaHeaderWords = 9;
constexpr uint16_t kMetaVersion300 = 0x0300;
constexpr uint16_t kMetaVersion100 = 0x0100;

// A record is at least its size (two words) and its function (one word).
constexpr uint32_t kRecordHeaderWords = 3;

// The placeable form puts 22 bytes with this key in front of the header.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableHeaderBytes = 22;

} // namespace gdi
