/*
 * Grows a box of device pixels from the logical coordinates of drawing calls and reports it back
 * in logical ones. The add methods convert their points through the mapping passed in, so the box
 * stays in device space when the mapping changes later; get() converts with the mapping of that
 * moment. The box includes its right and bottom pixels, so exclusive corners lose one on the way
 * in and gain one on the way out.
 */
#include "platform/gdi/core/drawing_bounds/drawing_bounds.h"

#include <algorithm>
#include <cstdint>

namespace gdi {

namespace {

int16_t Cut16(int64_t value)
{
    return static_cast<int16_t>(std::clamp<int64_t>(value, INT16_MIN, INT16_MAX));
}

// Device to logical, unwrapped (Mapping::toLogical wraps to 16 bits).
int64_t LogicalX(const Mapping& m, int64_t x)
{
    return static_cast<int64_t>(Mapping::scale(x - m.viewportOrg().x, m.windowExt().x, m.viewportExt().x)) +
           m.windowOrg().x;
}

int64_t LogicalY(const Mapping& m, int64_t y)
{
    return static_cast<int64_t>(Mapping::scale(y - m.viewportOrg().y, m.windowExt().y, m.viewportExt().y)) +
           m.windowOrg().y;
}

} // namespace

void DrawnBox::add(int x, int y)
{
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
}

UINT DrawingBounds::state() const
{
    return static_cast<UINT>((box_.empty() ? DCB_RESET : DCB_SET) | (enabled_ ? DCB_ENABLE : DCB_DISABLE));
}

UINT DrawingBounds::set(const Mapping& mapping, const RECT* rect, UINT flags)
{
    // Read before the flags act, since they change what state() answers.
    UINT previous = state();
    if (flags & DCB_RESET)
        box_ = DrawnBox{};
    // This adds even while accumulation is off, as addDeviceBlock does not look at enabled_.
    if ((flags & DCB_ACCUMULATE) && rect != nullptr)
        addDeviceBlock(mapping.toDevice(rect->left, rect->top), mapping.toDevice(rect->right, rect->bottom));
    if (flags & DCB_ENABLE)
        enabled_ = true;
    else if (flags & DCB_DISABLE)
        enabled_ = false;
    return previous;
}

UINT DrawingBounds::get(const Mapping& mapping, RECT* rect, UINT flags)
{
    UINT current = state();
    if (rect != nullptr) {
        if (box_.empty()) {
            *rect = RECT{0, 0, 0, 0};
        } else {
            // Pixels 10 to 19 under a 1:1 mapping come out as 10 and 20. A negative extent swaps
            // the ends, hence the min and max below.
            int64_t x1 = LogicalX(mapping, box_.left), x2 = LogicalX(mapping, int64_t(box_.right) + 1);
            int64_t y1 = LogicalY(mapping, box_.top), y2 = LogicalY(mapping, int64_t(box_.bottom) + 1);
            *rect = RECT{Cut16(std::min(x1, x2)), Cut16(std::min(y1, y2)), Cut16(std::max(x1, x2)),
                         Cut16(std::max(y1, y2))};
        }
    }
    if (flags & DCB_RESET)
        box_ = DrawnBox{};
    return current;
}

void DrawingBounds::addDeviceBlock(DevicePoint a, DevicePoint b)
{
    // The pixels between two corners, the far ones left out.
    if (a.x == b.x || a.y == b.y)
        return;
    // Corners may come in either order: 20 and 10 give pixels 10 to 19. Equal corners must not get
    // this far, as 5 and 5 would add pixels 5 and 4.
    box_.add(std::min(a.x, b.x), std::min(a.y, b.y));
    box_.add(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1);
}

void DrawingBounds::addLine(const Mapping& mapping, POINT from, POINT to)
{
    if (!enabled_)
        return;
    DevicePoint a = mapping.toDevice(from.x, from.y), b = mapping.toDevice(to.x, to.y);
    box_.add(a.x, a.y);
    box_.add(b.x, b.y);
}

void DrawingBounds::addRectangle(const Mapping& mapping, int left, int top, int right, int bottom)
{
    if (!enabled_)
        return;
    // As passed: the corner the call names first, the pixel inside the
    // other.
    DevicePoint a = mapping.toDevice(left, top), b = mapping.toDevice(right, bottom);
    box_.add(a.x, a.y);
    box_.add(b.x - 1, b.y - 1);
}

void DrawingBounds::addPoints(const Mapping& mapping, const POINT* points, int count)
{
    if (!enabled_ || points == nullptr)
        return;
    for (int i = 0; i < count; ++i) {
        DevicePoint p = mapping.toDevice(points[i].x, points[i].y);
        box_.add(p.x, p.y);
    }
}

void DrawingBounds::addBlock(const Mapping& mapping, int x, int y, int width, int height)
{
    if (!enabled_)
        return;
    // A negative width or height is allowed, since addDeviceBlock sorts the corners.
    addDeviceBlock(mapping.toDevice(x, y), mapping.toDevice(x + width, y + height));
}

void DrawingBounds::addText(const Mapping& mapping, int x, int y, DWORD extent)
{
    if (!enabled_)
        return;
    DevicePoint origin = mapping.toDevice(x, y);
    // The extent packs the width in the low word and the height in the high word.
    DevicePoint far = mapping.toDevice(x + LOWORD(extent), y + HIWORD(extent));
    box_.add(origin.x, origin.y);
    box_.add(far.x - 1, far.y - 1);
}

} // namespace gdi
