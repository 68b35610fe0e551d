/*
 * Reduces rectangles, lines, polygons and text to rectangles, spans, runs and single pixels on a
 * RasterSurface. The surface does not check coordinates, so shapes are cut to the clip here before
 * they reach it, and the constructor first cuts the clip itself to the surface. Colours become
 * pixel values in pixelFor, the one place where the monochrome flag counts; the drawing methods
 * store the value they are given.
 */
#include "platform/gdi/raster/raster_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace gdi {

RasterPainter::RasterPainter(RasterSurface& surface, const DeviceRect& clip, bool monochrome)
    : surface_(surface), monochrome_(monochrome)
{
    // A clip wholly outside the surface comes out empty or inverted. contains() is then false
    // everywhere and fillRect draws nothing.
    clip_ = {std::max<int32_t>(clip.left, 0), std::max<int32_t>(clip.top, 0),
             std::min<int32_t>(clip.right, surface.width()), std::min<int32_t>(clip.bottom, surface.height())};
}

uint32_t RasterPainter::pixelFor(COLORREF color) const
{
    if (monochrome_) {
        uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
        // The weights add up to 100, so the sum is compared with 128 * 100 = 12800. Pure green
        // gives 255 * 59 = 15045 and becomes white; pure red gives 7650 and becomes black.
        return r * 30 + g * 59 + b * 11 >= 128 * 100 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    return RasterSurface::fromColorRef(color);
}

void RasterPainter::fillRect(DeviceRect rect, uint32_t pixel)
{
    rect.left = std::max(rect.left, clip_.left);
    rect.top = std::max(rect.top, clip_.top);
    rect.right = std::min(rect.right, clip_.right);
    rect.bottom = std::min(rect.bottom, clip_.bottom);
    if (rect.empty())
        return;
    surface_.fillRect(rect.left, rect.top, rect.right, rect.bottom, pixel);
}

void RasterPainter::stamp(int32_t x, int32_t y, uint32_t pixel, int32_t width)
{
    if (width <= 1) {
        setPixel(x, y, pixel);
        return;
    }
    // An odd width is centred on the pixel, an even one reaches one pixel further right and down:
    // width 4 at x = 10 covers 9 to 12.
    int32_t x0 = x - (width - 1) / 2, y0 = y - (width - 1) / 2;
    fillRect({x0, y0, x0 + width, y0 + width}, pixel);
}

void RasterPainter::line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t pixel, int32_t width)
{
    // The difference of two 32-bit coordinates may not fit in 32 bits, so the arithmetic is 64-bit
    // throughout.
    int64_t dx = int64_t(x1) - x0, dy = int64_t(y1) - y0;
    int64_t adx = std::llabs(dx), ady = std::llabs(dy);
    if (adx == 0 && ady == 0)
        return;
    // The longer axis moves one pixel at each step and the shorter one at most one, so the line
    // has no gaps.
    bool xMajor = adx >= ady;
    int64_t major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;

    // Only the steps whose major coordinate lies inside the clip (widened
    // by the pen) can touch a pixel: skip straight to them.
    int32_t margin = width > 1 ? width : 0;
    int64_t lo = (xMajor ? clip_.left : clip_.top) - margin;
    int64_t hi = (xMajor ? clip_.right : clip_.bottom) - 1 + margin;
    // Step number major would be the end point, which is left out.
    int64_t first = 0, last = major - 1;
    if (majorStep > 0) {
        // Solves lo <= majorStart + i <= hi for the step i. A thin line starting at x = -1000 with
        // the clip's left at 0 begins at step 1000.
        first = std::max<int64_t>(first, lo - majorStart);
        last = std::min<int64_t>(last, hi - majorStart);
    } else {
        first = std::max<int64_t>(first, majorStart - hi);
        last = std::min<int64_t>(last, majorStart - lo);
    }
    if (first > last)
        return;

    // Minor offset at step i: floor((2 i minor + major) / (2 major)).
    int64_t twoMajor = 2 * major, twoMinor = 2 * minor;
    // Sets up the state that stepping from 0 to first would have reached. From (0, 0) to (5, 2)
    // the numerators are 5, 9, 13, 17, 21 over 10, so the offsets are 0, 0, 1, 1, 2.
    int64_t numerator = first * twoMinor + major;
    int64_t offset = numerator / twoMajor;
    int64_t remainder = numerator % twoMajor;
    if (width <= 1) {
        // The minor coordinate only moves one way: when both ends of the
        // part inside the major range are inside the clip, every pixel is.
        int64_t lastOffset = (last * twoMinor + major) / twoMajor;
        int64_t b0 = minorStart + minorStep * offset, b1 = minorStart + minorStep * lastOffset;
        int64_t minorLo = xMajor ? clip_.top : clip_.left, minorHi = xMajor ? clip_.bottom : clip_.right;
        if (std::min(b0, b1) >= minorLo && std::max(b0, b1) < minorHi) {
            auto a = static_cast<int32_t>(majorStart + majorStep * first);
            auto b = static_cast<int32_t>(b0);
            // lineRun does not clip, hence the test above. It starts from the same remainder, so
            // it hits the same pixels as the loop below.
            surface_.lineRun(xMajor ? a : b, xMajor ? b : a, xMajor, static_cast<int>(majorStep),
                             static_cast<int>(minorStep), last - first + 1, remainder, twoMinor, twoMajor, pixel);
            return;
        }
    }
    for (int64_t i = first; i <= last; ++i) {
        int64_t a = majorStart + majorStep * i, b = minorStart + minorStep * offset;
        if (xMajor)
            stamp(static_cast<int32_t>(a), static_cast<int32_t>(b), pixel, width);
        else
            stamp(static_cast<int32_t>(b), static_cast<int32_t>(a), pixel, width);
        // Moves the quotient on by one step without dividing. As minor is at most major, one
        // subtraction is enough.
        remainder += twoMinor;
        if (remainder >= twoMajor) {
            remainder -= twoMajor;
            ++offset;
        }
    }
}

void RasterPainter::fillPolygon(const std::vector<DevicePoint>& points, bool winding, uint32_t pixel)
{
    std::size_t n = points.size();
    if (n < 3)
        return;
    int32_t minY = points[0].y, maxY = points[0].y;
    for (const DevicePoint& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Integer coordinates are pixel centres. A pixel is inside when its centre
    // is, the left and top edges counting as inside and the right and bottom
    // ones not, as GDI leaves out the right and bottom edges of a rectangle.
    int32_t top = std::max(minY, clip_.top), bottom = std::min(maxY, clip_.bottom); // rows top..bottom-1
    for (int32_t y = top; y < bottom; ++y) {
        double sample = y;
        crossings_.clear();
        for (std::size_t i = 0; i < n; ++i) {
            const DevicePoint& a = points[i];
            const DevicePoint& b = points[(i + 1) % n];
            // A horizontal edge has no single crossing with a row, and its zero height would be
            // the divisor below.
            if (a.y == b.y)
                continue;
            bool down = a.y < b.y;
            double y0 = down ? a.y : b.y, y1 = down ? b.y : a.y;
            // The upper end counts and the lower one does not, so where the outline passes through
            // a vertex from one edge to the next, the row gets one crossing and not two.
            if (sample < y0 || sample >= y1)
                continue;
            double x = a.x + (sample - a.y) * (double(b.x) - a.x) / (double(b.y) - a.y);
            crossings_.emplace_back(x, down ? 1 : -1);
        }
        std::sort(crossings_.begin(), crossings_.end());
        int count = 0;
        for (std::size_t k = 0; k + 1 < crossings_.size(); ++k) {
            // The count after crossing k holds for the gap up to crossing k + 1. For a square
            // inside another of the same direction, winding counts 1, 2, 1 and fills all three
            // gaps; alternate counts 1, 2, 3 and leaves the middle one empty.
            count = winding ? count + crossings_[k].second : count + 1;
            bool inside = winding ? count != 0 : (count & 1) != 0;
            if (!inside)
                continue;
            // Pixels whose centre lies in [xa, xb).
            double xa = crossings_[k].first, xb = crossings_[k + 1].first;
            // Crossings at 2.3 and 5.0 give left 3 and right 5, which fills pixels 3 and 4.
            // Clamping happens in double, before the casts, so a far crossing cannot overflow an
            // int32_t.
            double left = std::ceil(xa), right = std::ceil(xb);
            left = std::max(left, double(clip_.left));
            right = std::min(right, double(clip_.right));
            if (left < right)
                surface_.fillSpan(y, static_cast<int32_t>(left), static_cast<int32_t>(right), pixel);
        }
    }
}

void RasterPainter::text(text::ScaledFont& font, const char* text, int count, int32_t x, int32_t baseline,
                         uint32_t pixel)
{
    // 64 bits wide, so that adding advances to a start near the 32-bit limit does not wrap.
    int64_t pen = x;
    for (int i = 0; i < count && pen < clip_.right; ++i) {
        auto byte = static_cast<uint8_t>(text[i]);
        const text::Glyph* glyph = font.glyph(byte);
        int64_t advance = font.advance(byte);
        // A byte without a glyph draws nothing but still moves the pen by its advance.
        if (glyph) {
            int64_t gx = pen + glyph->left, gy = int64_t(baseline) - glyph->top;
            // Most glyphs lie wholly inside the clip: their spans go as they are.
            if (gx >= clip_.left && gx + glyph->width <= clip_.right && gy >= clip_.top &&
                gy + glyph->rows <= clip_.bottom) {
                for (const text::GlyphSpan& span : glyph->spans)
                    surface_.fillSpan(static_cast<int32_t>(gy + span.row), static_cast<int32_t>(gx + span.begin),
                                      static_cast<int32_t>(gx + span.end), pixel);
                pen += advance;
                continue;
            }
            for (const text::GlyphSpan& span : glyph->spans) {
                // A glyph that crosses the clip's edge has each span tested by row and cut to the
                // columns inside.
                int64_t y = gy + span.row;
                if (y < clip_.top || y >= clip_.bottom)
                    continue;
                int64_t x0 = std::max<int64_t>(gx + span.begin, clip_.left);
                int64_t x1 = std::min<int64_t>(gx + span.end, clip_.right);
                if (x0 < x1)
                    surface_.fillSpan(static_cast<int32_t>(y), static_cast<int32_t>(x0), static_cast<int32_t>(x1),
                                      pixel);
            }
        }
        pen += advance;
    }
}

} // namespace gdi
