// How the drivers that write vectors (printer pages, PDF pictures, SVG)
// keep GDI's pixel rules with paths: coordinates through pixel centres, a
// line that covers its first pixel whole and leaves out its end point, a
// rectangle too thin to have an inside, and the pen's width and dashes in
// device pixels.
#pragma once

#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/page/page_rect.h"
#include "platform/gdi/core/objects/pen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

namespace gdi {

// The centre of a device pixel, from its top left corner.
constexpr double kPixelCentre = 0.5;

// A line's two ends on the page.
struct PageSegment {
    double x0, y0, x1, y1;
};

// The line from `from` to `to` (two different points) through the pixel
// centres, moved back half a pixel along itself: the first pixel is
// covered whole and the end point not at all.
inline PageSegment LineThroughPixelCentres(DevicePoint from, DevicePoint to)
{
    double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
    double length = std::sqrt(dx * dx + dy * dy);
    double backX = kPixelCentre - kPixelCentre * dx / length, backY = kPixelCentre - kPixelCentre * dy / length;
    return {from.x + backX, from.y + backY, to.x + backX, to.y + backY};
}

// A rectangle one pixel wide or high is all border: a stroke of its path,
// which has no area, would cover only half its end pixels, so the border
// is drawn by filling the rectangle with the pen's colour instead.
inline bool BorderIsWholeRectangle(const PageRect& r)
{
    return r.width() == 1 || r.height() == 1;
}

// The width of the DC's pen in whole device pixels: widths of 0 and 1 are
// the thinnest line the device has.
inline int32_t PenDeviceWidth(const DeviceContext& dc)
{
    const Pen& pen = dc.pen();
    return pen.width() <= 1 ? 1 : std::max<int32_t>(1, dc.mapping().widthToDevice(pen.width()));
}

// The pen's style as far as dashes go: PS_DASH to PS_DASHDOTDOT, or
// PS_SOLID for every style drawn solid.
inline int PenDashStyle(const Pen& pen)
{
    int style = pen.logPen().lopnStyle;
    return style < PS_DASH || style > PS_DASHDOTDOT ? PS_SOLID : style;
}

// The lengths of a PenDashStyle's dashes and gaps in device pixels, in
// turn; none for PS_SOLID.
inline std::span<const double> DashLengths(int dashStyle)
{
    static constexpr double kDash[] = {18, 6};
    static constexpr double kDot[] = {3, 3};
    static constexpr double kDashDot[] = {9, 6, 3, 6};
    static constexpr double kDashDotDot[] = {9, 3, 3, 3, 3, 3};
    switch (dashStyle) {
    case PS_DASH: return kDash;
    case PS_DOT: return kDot;
    case PS_DASHDOT: return kDashDot;
    case PS_DASHDOTDOT: return kDashDotDot;
    default: return {};
    }
}

} // namespace gdi
