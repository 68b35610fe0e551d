// The raster driver: draws a DC's calls into 32-bit pixels, either a fixed
// surface (a window's backing store, win16_gdi/surface_dc.h) or, for a memory DC, the
// bitmap selected in the DC (at first the 1x1 monochrome default bitmap).
#pragma once

#include "platform/gdi/core/dc/driver.h"
#include "platform/gdi/raster/raster_painter.h"

#include <memory>
#include <optional>
#include <vector>

namespace gdi {

class RasterDriver final : public Driver {
public:
    // A memory DC's driver.
    RasterDriver() = default;
    // A driver on a surface, clipped to `clip` (device pixels) if given.
    RasterDriver(std::shared_ptr<RasterSurface> surface, const RECT* clip);

    int deviceCaps(DeviceContext& dc, int index) override;
    bool selectObject(DeviceContext& dc, HGDIOBJ handle, GdiObject& object) override;
    BOOL lineTo(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL rectangle(DeviceContext& dc, int16_t left, int16_t top, int16_t right, int16_t bottom) override;
    BOOL polygon(DeviceContext& dc, const POINT* points, int16_t count) override;
    BOOL patBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DWORD rop) override;
    BOOL bitBlt(DeviceContext& dc, int16_t x, int16_t y, int16_t width, int16_t height, DeviceContext& source,
                int16_t xSrc, int16_t ySrc, DWORD rop) override;
    COLORREF setPixel(DeviceContext& dc, int16_t x, int16_t y, COLORREF color) override;
    COLORREF getPixel(DeviceContext& dc, int16_t x, int16_t y) override;
    BOOL textOut(DeviceContext& dc, int16_t x, int16_t y, const char* text, int16_t count) override;
    DWORD textExtent(DeviceContext& dc, const char* text, int16_t count) override;
    int escape(DeviceContext& dc, int16_t escape, int16_t count, LPCSTR in, LPVOID out) override;
    RasterSurface* pixels(DeviceContext& dc) override;

private:
    // The painter on the DC's current pixels, or nothing when there are none.
    std::optional<RasterPainter> painter(DeviceContext& dc);
    bool monochrome(DeviceContext& dc) const;
    int32_t penWidth(DeviceContext& dc) const;

    std::shared_ptr<RasterSurface> surface_; // null for a memory DC
    std::optional<DeviceRect> clip_;
    std::vector<DevicePoint> points_; // reused by polygon()
};

} // namespace gdi
