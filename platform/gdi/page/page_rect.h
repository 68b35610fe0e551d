// Rectangles in device pixels as the drivers that write a page (not a
// surface they can read back) place them: corners put in order, and a
// block copied from a raster source placed at its destination.
#pragma once

#include "platform/gdi/core/mapping.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

// Left and top inside, right and bottom outside.
struct DeviceRect {
    int32_t left, top, right, bottom;
};

// The rectangle two corners span, given either way round.
inline DeviceRect OrderedDeviceRect(DevicePoint a, DevicePoint b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where a block copy lands: the part of the source rectangle that lies on
// its surface, and that part's place and scale at the destination, the
// whole source rectangle being stretched over the whole destination one.
struct BlockPlacement {
    DeviceRect source;     // empty when no part of the source is on the surface
    double left, top;      // the part's top left corner at the destination
    double scaleX, scaleY; // destination pixels per source pixel

    bool empty() const { return source.right <= source.left || source.bottom <= source.top; }
    double width() const { return (source.right - source.left) * scaleX; }
    double height() const { return (source.bottom - source.top) * scaleY; }
};

inline BlockPlacement PlaceBlock(const Mapping& destination, int x, int y, int width, int height, const Mapping& source,
                                 int xSrc, int ySrc, int surfaceWidth, int surfaceHeight)
{
    DeviceRect s = OrderedDeviceRect(source.toDevice(xSrc, ySrc), source.toDevice(xSrc + width, ySrc + height));
    DeviceRect d = OrderedDeviceRect(destination.toDevice(x, y), destination.toDevice(x + width, y + height));
    BlockPlacement block;
    block.source = {std::clamp(s.left, 0, surfaceWidth), std::clamp(s.top, 0, surfaceHeight),
                    std::clamp(s.right, 0, surfaceWidth), std::clamp(s.bottom, 0, surfaceHeight)};
    block.scaleX = static_cast<double>(int64_t(d.right) - d.left) / std::max<int64_t>(1, int64_t(s.right) - s.left);
    block.scaleY = static_cast<double>(int64_t(d.bottom) - d.top) / std::max<int64_t>(1, int64_t(s.bottom) - s.top);
    block.left = d.left + (int64_t(block.source.left) - s.left) * block.scaleX;
    block.top = d.top + (int64_t(block.source.top) - s.top) * block.scaleY;
    return block;
}

} // namespace gdi
