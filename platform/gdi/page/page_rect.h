// Rectangles in device pixels as the drivers that write a page (not a
// surface they can read back) place them: corners put in order, and a
// block copied from a raster source placed at its destination. The sides
// are 64-bit, so that sizes and sums of device coordinates cannot overflow.
#pragma once

#include "platform/gdi/core/mapping/mapping.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

// Left and top inside, right and bottom outside.
struct PageRect {
    int64_t left, top, right, bottom;

    int64_t width() const { return right - left; }
    int64_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
};

// The rectangle two corners span, given either way round.
inline PageRect OrderedPageRect(DevicePoint a, DevicePoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where a block copy lands: the part of the source rectangle that lies on
// its surface, and that part's place and scale at the destination, the
// whole source rectangle being stretched over the whole destination one.
struct BlockPlacement {
    PageRect source;       // empty when no part of the source is on the surface
    double left, top;      // the part's top left corner at the destination
    double scaleX, scaleY; // destination pixels per source pixel

    bool empty() const { return source.empty(); }
    double width() const { return source.width() * scaleX; }
    double height() const { return source.height() * scaleY; }
};

inline BlockPlacement PlaceBlock(const Mapping& destination, int x, int y, int width, int height, const Mapping& source,
                                 int xSrc, int ySrc, int surfaceWidth, int surfaceHeight)
{
    PageRect s = OrderedPageRect(source.toDevice(xSrc, ySrc), source.toDevice(xSrc + width, ySrc + height));
    PageRect d = OrderedPageRect(destination.toDevice(x, y), destination.toDevice(x + width, y + height));
    int64_t w = surfaceWidth, h = surfaceHeight;
    BlockPlacement block;
    block.source = {std::clamp<int64_t>(s.left, 0, w), std::clamp<int64_t>(s.top, 0, h),
                    std::clamp<int64_t>(s.right, 0, w), std::clamp<int64_t>(s.bottom, 0, h)};
    block.scaleX = static_cast<double>(d.width()) / std::max<int64_t>(1, s.width());
    block.scaleY = static_cast<double>(d.height()) / std::max<int64_t>(1, s.height());
    block.left = d.left + (block.source.left - s.left) * block.scaleX;
    block.top = d.top + (block.source.top - s.top) * block.scaleY;
    return block;
}

} // namespace gdi
