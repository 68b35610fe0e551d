// A device context: its state, its selected objects and its driver. Every
// GDI call on a DC comes here (from the api_*.cpp forwards), updates the
// state and dispatches to the driver.
#pragma once

#include "platform/gdi/core/dc/dc_state.h"
#include "platform/gdi/core/drawing_bounds/drawing_bounds.h"
#include "platform/gdi/core/dc/driver.h"

#include <memory>
#include <vector>

namespace kernel {
class CodePage;
}

namespace gdi {

class Bitmap;
class Brush;
class Font;
class Pen;

namespace text {
class ScaledFont;
}

class DeviceContext {
public:
    // A fresh DC with the default state: MM_TEXT, origins 0,0, BLACK_PEN,
    // WHITE_BRUSH, SYSTEM_FONT, OPAQUE on white, black text.
    explicit DeviceContext(std::unique_ptr<Driver> driver);
    ~DeviceContext();
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    HDC handle() const { return handle_; }
    void setHandle(HDC handle) { handle_ = handle; }
    Driver& driver() { return *driver_; }
    // Hands the driver over and leaves the DC unusable (CloseMetaFile).
    std::unique_ptr<Driver> takeDriver();

    const DcState& state() const { return state_; }
    // Not part of the state SaveDC keeps.
    DrawingBounds& bounds() { return bounds_; }
    const Mapping& mapping() const { return state_.mapping; }
    Pen& pen() const { return *pen_; }
    Brush& brush() const { return *brush_; }
    Font& font() const { return *font_; }
    // The selected bitmap (memory DCs), or nullptr.
    Bitmap* bitmap() const { return bitmap_; }
    // Selects a memory DC's first bitmap without asking the driver.
    void setInitialBitmap(HBITMAP bitmap);

    // The selected font at its device size under the current mapping.
    text::ScaledFont& realizedFont();
    // The extent of the text in the selected font, in logical units: width
    // in the low word, height in the high word; 0 for no text.
    DWORD measureText(const char* text, int16_t count);
    // The same in device units.
    DeviceSize measureTextDevice(const char* text, int16_t count);

    // The device's size, for the fixed mapping modes.
    DeviceMetrics deviceMetrics();

    // The calls of the API.
    HGDIOBJ selectObject(HGDIOBJ handle);
    int16_t setBkMode(int16_t mode);
    COLORREF setBkColor(COLORREF color);
    COLORREF setTextColor(COLORREF color);
    int16_t setPolyFillMode(int16_t mode);
    int16_t setMapMode(int16_t mode);
    DWORD setWindowOrg(int16_t x, int16_t y);
    DWORD setWindowExt(int16_t x, int16_t y);
    DWORD setViewportOrg(int16_t x, int16_t y);
    DWORD setViewportExt(int16_t x, int16_t y);
    DWORD moveTo(int16_t x, int16_t y);
    BOOL lineTo(int16_t x, int16_t y);
    BOOL polygon(const POINT* points, int16_t count);
    int16_t saveDC();
    BOOL restoreDC(int16_t level);
    BOOL lpToDp(POINT* points, int16_t count) const;
    BOOL dpToLp(POINT* points, int16_t count) const;

private:
    void hold(const DcState& state);
    void release(const DcState& state);
    void refreshPointers();

    HDC handle_ = 0;
    std::unique_ptr<Driver> driver_;
    DcState state_;
    std::vector<DcState> saved_;
    DrawingBounds bounds_;
    Pen* pen_ = nullptr;
    Brush* brush_ = nullptr;
    Font* font_ = nullptr;
    Bitmap* bitmap_ = nullptr;

    // The last realized font, looked up again only when the font, its
    // device height or its code page changes.
    HFONT realizedFor_ = 0;
    int realizedHeight_ = -1;
    int realizedAdvance_ = -1;
    const kernel::CodePage* realizedCodePage_ = nullptr;
    text::ScaledFont* realized_ = nullptr;
};

} // namespace gdi
