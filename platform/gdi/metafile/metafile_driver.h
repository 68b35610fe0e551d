// The driver of a metafile DC: every drawing call and every attribute change
// becomes a record. Objects are recorded the first time they are selected
// (stock pens and brushes as the creation of their attributes, as Windows
// 3.x records them) and take the lowest free index of the metafile's object
// table; deleting one that the table holds records its deletion.
//
// The bytes of a TextOut record are kept as the program passed them; the
// font record selected before them says, by its character set, which code
// page they are in. So the DC's first font, which the program never
// selects, is recorded and selected before the first text drawn in it.
#pragma once

#include "platform/gdi/core/dc/driver.h"
#include "platform/gdi/metafile/object_index_table.h"
#include "platform/gdi/metafile/record_writer.h"

#include <string>
#include <vector>

namespace gdi {

class MetafileDriver final : public Driver {
public:
    // An empty path records into memory; otherwise CloseMetaFile writes the
    // metafile to that file.
    explicit MetafileDriver(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // The whole metafile recorded so far, with its header and META_EOF.
    std::vector<uint8_t> bytes() const;

    int deviceCaps(DeviceContext& dc, int index) override;
    bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) override;

    BOOL lineTo(DeviceContext&, int16_t x, int16_t y) override { return writer_.lineTo(x, y), TRUE; }
    BOOL rectangle(DeviceContext&, int16_t left, int16_t top, int16_t right, int16_t bottom) override
    {
        return writer_.rectangle(left, top, right, bottom), TRUE;
    }
    BOOL polygon(DeviceContext&, const POINT* points, int16_t count) override;
    BOOL patBlt(DeviceContext&, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) override
    {
        return writer_.patBlt(x, y, width, height, rop), TRUE;
    }
    BOOL bitBlt(DeviceContext&, int16_t, int16_t, int16_t, int16_t, DeviceContext&, int16_t, int16_t, DWORD) override;
    COLORREF setPixel(DeviceContext&, int16_t x, int16_t y, COLORREF color) override
    {
        return writer_.setPixel(x, y, color), color;
    }
    COLORREF getPixel(DeviceContext&, int16_t, int16_t) override { return CLR_INVALID; }
    BOOL textOut(DeviceContext&, int16_t x, int16_t y, const char* text, int16_t count) override;
    // A metafile cannot measure text.
    DWORD textExtent(DeviceContext&, const char*, int16_t) override { return 0; }
    int escape(DeviceContext&, int16_t, int16_t, LPCSTR, LPVOID) override { return 0; }

    void onSetBkMode(DeviceContext&, int16_t mode) override { writer_.setBkMode(mode); }
    void onSetBkColor(DeviceContext&, COLORREF color) override { writer_.setBkColor(color); }
    void onSetTextColor(DeviceContext&, COLORREF color) override { writer_.setTextColor(color); }
    void onSetPolyFillMode(DeviceContext&, int16_t mode) override { writer_.setPolyFillMode(mode); }
    void onSetMapMode(DeviceContext&, int16_t mode) override { writer_.setMapMode(mode); }
    void onSetWindowOrg(DeviceContext&, int16_t x, int16_t y) override { writer_.setWindowOrg(x, y); }
    void onSetWindowExt(DeviceContext&, int16_t x, int16_t y) override { writer_.setWindowExt(x, y); }
    void onSetViewportOrg(DeviceContext&, int16_t x, int16_t y) override { writer_.setViewportOrg(x, y); }
    void onSetViewportExt(DeviceContext&, int16_t x, int16_t y) override { writer_.setViewportExt(x, y); }
    void onMoveTo(DeviceContext&, int16_t x, int16_t y) override { writer_.moveTo(x, y); }
    void onSaveDC(DeviceContext&) override { writer_.saveDC(); }
    void onRestoreDC(DeviceContext&, int16_t level) override
    {
        writer_.restoreDC(level);
        fontInEffect_ = 0; // the restored state may hold another font
    }

    void objectDeleted(DeviceContext& dc, HGDIOBJ handle) override;

private:
    // Records the DC's font and selects it, unless it is the one the last
    // font record selected.
    void recordFont(DeviceContext& dc);

    std::string path_;
    RecordWriter writer_;
    ObjectIndexTable objects_;
    HGDIOBJ fontInEffect_ = 0; // the font the records last selected
};

} // namespace gdi
