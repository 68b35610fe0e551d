// GDI's pixel primitives on a RasterSurface, inside a clip rectangle, not
// antialiased. Coordinates are device pixels; rectangles are half-open
// (left..right-1, top..bottom-1). A monochrome painter stores only black
// or white (the nearer by luminance).
#pragma once

#include "platform/gdi/core/mapping/mapping.h"
#include <win16_gdi/raster_surface.h>
#include "platform/gdi/text/scaled_font.h"

#include <cstdint>
#include <vector>

namespace gdi {

struct DeviceRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
    bool empty() const { return left >= right || top >= bottom; }
};

class RasterPainter {
public:
    RasterPainter(RasterSurface& surface, const DeviceRect& clip, bool monochrome);

    const DeviceRect& clip() const { return clip_; }
    bool contains(int32_t x, int32_t y) const
    {
        return x >= clip_.left && x < clip_.right && y >= clip_.top && y < clip_.bottom;
    }

    // The pixel value a COLORREF becomes on this surface.
    uint32_t pixelFor(COLORREF color) const;

    void fillRect(DeviceRect rect, uint32_t pixel);
    void setPixel(int32_t x, int32_t y, uint32_t pixel)
    {
        if (contains(x, y))
            surface_.setPixel(x, y, pixel);
    }

    // A line from (x0, y0) towards (x1, y1) that leaves out the end point
    // (Bresenham; a step that falls exactly half-way rounds away from the
    // start). A width above 1 stamps a width x width square at each pixel.
    void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel, int32_t width);

    // Fills the polygon (closed implicitly) by sampling pixel centres, with
    // the alternate (even-odd) or winding (nonzero) rule; like a rectangle,
    // the fill leaves out the right and bottom edges.
    void fillPolygon(const std::vector<DevicePoint>& points, bool winding, uint32_t pixel);

    // Draws the glyphs of the text in one colour, the pen starting at x with
    // the baseline at y.
    void text(text::ScaledFont& font, const char* text, int count, int32_t x, int32_t baseline, uint32_t pixel);

private:
    void stamp(int32_t x, int32_t y, uint32_t pixel, int32_t width);

    RasterSurface& surface_;
    DeviceRect clip_;
    bool monochrome_;
    std::vector<std::pair<double, int>> crossings_; // reused between rows
};

} // namespace gdi
