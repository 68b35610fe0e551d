// A DC's accumulated bounds (SetBoundsRect, GetBoundsRect): the box of the
// device pixels its drawing calls covered while accumulation was on. The
// core adds each call after the driver has drawn it, so every driver
// accumulates alike; the rules per call are those of
// plotvue_platform/bounds_dc.h. Off, and empty, for a new DC.
#pragma once

#include "platform/gdi/core/mapping/mapping.h"

#include <plotvue_platform/bounds_dc.h>

#include <windows.h>

namespace gdi {

class DrawingBounds {
public:
    bool enabled() const { return enabled_; }
    const DrawnBox& box() const { return box_; }

    // SetBoundsRect: the flags in the order Windows applies them (reset,
    // then add the rectangle, then enable or disable); the previous state.
    UINT set(const Mapping& mapping, const RECT* rect, UINT flags);
    // GetBoundsRect: the box in logical coordinates (right and bottom
    // exclusive, cut to 16 bits; all 0 when empty), then DCB_RESET empties
    // it; the state before that.
    UINT get(const Mapping& mapping, RECT* rect, UINT flags);

    // What a drawing call covered, in logical coordinates under the mapping;
    // nothing while accumulation is off.
    void addLine(const Mapping& mapping, POINT from, POINT to);
    void addRectangle(const Mapping& mapping, int left, int top, int right, int bottom);
    void addPoints(const Mapping& mapping, const POINT* points, int count);
    void addBlock(const Mapping& mapping, int x, int y, int width, int height);
    // Text at a logical origin, its extent as GetTextExtent answers it.
    void addText(const Mapping& mapping, int x, int y, DWORD extent);

private:
    UINT state() const;
    void addDeviceBlock(DevicePoint a, DevicePoint b);

    bool enabled_ = false;
    DrawnBox box_;
};

} // namespace gdi
