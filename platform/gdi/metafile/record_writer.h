// Appends the records of a standard Windows Metafile, one method per record,
// and puts the header in front when the recording is finished. Parameters go
// in the order the format gives them (for a point: y before x).
#pragma once

#include <windows.h>

#include <win16_gdi/metafile_record_function.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace gdi {

class RecordWriter {
public:
    void setBkMode(int16_t mode) { record(RecordFunction::SetBkMode, {word(mode)}); }
    void setMapMode(int16_t mode) { record(RecordFunction::SetMapMode, {word(mode)}); }
    void setPolyFillMode(int16_t mode) { record(RecordFunction::SetPolyFillMode, {word(mode)}); }
    void setBkColor(COLORREF color) { record(RecordFunction::SetBkColor, {low(color), high(color)}); }
    void setTextColor(COLORREF color) { record(RecordFunction::SetTextColor, {low(color), high(color)}); }
    void setWindowOrg(int16_t x, int16_t y) { record(RecordFunction::SetWindowOrg, {word(y), word(x)}); }
    void setWindowExt(int16_t x, int16_t y) { record(RecordFunction::SetWindowExt, {word(y), word(x)}); }
    void setViewportOrg(int16_t x, int16_t y) { record(RecordFunction::SetViewportOrg, {word(y), word(x)}); }
    void setViewportExt(int16_t x, int16_t y) { record(RecordFunction::SetViewportExt, {word(y), word(x)}); }
    void saveDC() { record(RecordFunction::SaveDC, {}); }
    void restoreDC(int16_t saved) { record(RecordFunction::RestoreDC, {word(saved)}); }
    void moveTo(int16_t x, int16_t y) { record(RecordFunction::MoveTo, {word(y), word(x)}); }
    void lineTo(int16_t x, int16_t y) { record(RecordFunction::LineTo, {word(y), word(x)}); }
    void rectangle(int16_t left, int16_t top, int16_t right, int16_t bottom)
    {
        record(RecordFunction::Rectangle, {word(bottom), word(right), word(top), word(left)});
    }
    void setPixel(int16_t x, int16_t y, COLORREF color)
    {
        record(RecordFunction::SetPixel, {low(color), high(color), word(y), word(x)});
    }
    void patBlt(int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop)
    {
        record(RecordFunction::PatBlt, {low(rop), high(rop), word(height), word(width), word(y), word(x)});
    }
    void selectObject(uint16_t index) { record(RecordFunction::SelectObject, {index}); }
    void deleteObject(uint16_t index) { record(RecordFunction::DeleteObject, {index}); }

    void polygon(const POINT* points, int16_t count);
    void textOut(int16_t x, int16_t y, const char* text, int16_t count);
    void createPenIndirect(const LOGPEN& pen);
    void createBrushIndirect(const LOGBRUSH& brush);
    void createFontIndirect(const LOGFONT& font);

    // The whole metafile: header, the records so far, META_EOF. The writer
    // can go on recording afterwards.
    std::vector<uint8_t> finish(uint16_t type, uint16_t objectCount) const;

private:
    static uint16_t word(int16_t v) { return static_cast<uint16_t>(v); }
    static uint16_t low(DWORD v) { return static_cast<uint16_t>(v & 0xFFFF); }
    static uint16_t high(DWORD v) { return static_cast<uint16_t>(v >> 16); }

    // Appends a record's size and function and answers where its
    // parameter words go.
    uint16_t* open(RecordFunction function, std::size_t params);
    void record(RecordFunction function, std::initializer_list<uint16_t> params);

    std::vector<uint16_t> words_; // grown ahead; the first used_ words are records
    std::size_t used_ = 0;
    uint32_t maxRecord_ = kRecordHeaderWords; // META_EOF
};

} // namespace gdi
