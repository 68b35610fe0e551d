/*
 * Converts points and lengths between logical and device space by the ratio of window to viewport
 * extents. setMode, setWindowExt and setViewportExt store the extents and then call update(),
 * which derives the effective viewport extents and the identity flag. The conversions rely on
 * these derived values, so changing an extent without update() would leave them stale. No extent
 * may be zero, since each one serves as a divisor in one direction.
 */
#include "platform/gdi/core/mapping/mapping.h"

#include <cmath>
#include <cstdlib>

namespace gdi {

namespace {

int16_t Clamp16(int64_t v)
{
    // The lower limit is -32767, not -32768, so that the result can be negated within 16 bits, as
    // setMode does with vres.
    return static_cast<int16_t>(v > 32767 ? 32767 : (v < -32767 ? -32767 : v));
}

int64_t Sign(int64_t v)
{
    return v < 0 ? -1 : 1;
}

} // namespace

int32_t Mapping::scale(int64_t a, int64_t num, int64_t den)
{
    if (den == 0)
        return 0;
    int64_t n = a * num;
    if (den < 0) {
        n = -n;
        den = -den;
    }
    // Half the divisor is added to the magnitude: 5/2 gives (5 + 1) / 2 = 3, and -5/2 gives -3.
    int64_t q = n >= 0 ? (n + den / 2) / den : -((-n + den / 2) / den);
    return static_cast<int32_t>(q);
}

int32_t Mapping::lengthScale(int64_t a, int64_t num, int64_t den)
{
    return std::abs(scale(a, num < 0 ? -num : num, den < 0 ? -den : den));
}

bool Mapping::setMode(int mode, const DeviceMetrics& device)
{
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return false;
    mode_ = mode;
    int16_t hres = Clamp16(device.horzRes), vres = Clamp16(device.vertRes);
    auto fixed = [&](int64_t perMmNum, int64_t perMmDen) {
        // On a device 254 mm wide, MM_LOENGLISH gives 254 * 1000 / 254 = 1000 logical units
        // across.
        windowExt_ = {Clamp16(device.horzSizeMm * perMmNum / perMmDen),
                      Clamp16(device.vertSizeMm * perMmNum / perMmDen)};
        // The negative height makes logical y grow upwards.
        viewportExt_ = {hres, static_cast<int16_t>(-vres)};
    };
    switch (mode) {
    case MM_TEXT:
        windowExt_ = {1, 1};
        viewportExt_ = {1, 1};
        break;
    case MM_LOMETRIC: fixed(10, 1); break;
    case MM_HIMETRIC: fixed(100, 1); break;
    case MM_LOENGLISH: fixed(1000, 254); break;
    case MM_HIENGLISH: fixed(10000, 254); break;
    case MM_TWIPS: fixed(14400, 254); break;
    case MM_ISOTROPIC: fixed(10, 1); break;
    case MM_ANISOTROPIC: break;
    }
    if (windowExt_.x == 0)
        windowExt_.x = 1;
    if (windowExt_.y == 0)
        windowExt_.y = 1;
    if (viewportExt_.x == 0)
        viewportExt_.x = 1;
    if (viewportExt_.y == 0)
        viewportExt_.y = 1;
    update();
    return true;
}

bool Mapping::setWindowExt(int16_t x, int16_t y)
{
    if ((mode_ != MM_ISOTROPIC && mode_ != MM_ANISOTROPIC) || x == 0 || y == 0)
        return false;
    windowExt_ = {x, y};
    update();
    return true;
}

bool Mapping::setViewportExt(int16_t x, int16_t y)
{
    if ((mode_ != MM_ISOTROPIC && mode_ != MM_ANISOTROPIC) || x == 0 || y == 0)
        return false;
    viewportExt_ = {x, y};
    update();
    return true;
}

void Mapping::update()
{
    effectiveViewportExt_ = viewportExt_;
    if (mode_ == MM_ISOTROPIC) {
        int64_t wx = std::abs(windowExt_.x), wy = std::abs(windowExt_.y);
        int64_t vx = std::abs(viewportExt_.x), vy = std::abs(viewportExt_.y);
        // Compare vx/wx with vy/wy and shrink the larger.
        if (vx * wy > vy * wx) {
            // Window 100 by 100 with viewport 200 by 100: 20000 > 10000, so x shrinks to (100 *
            // 100 + 50) / 100 = 100. A result of 0 becomes 1 to stay usable as a divisor.
            int64_t nx = (vy * wx + wy / 2) / wy;
            effectiveViewportExt_.x = static_cast<int16_t>(Sign(viewportExt_.x) * (nx == 0 ? 1 : nx));
        } else if (vx * wy < vy * wx) {
            int64_t ny = (vx * wy + wx / 2) / wx;
            effectiveViewportExt_.y = static_cast<int16_t>(Sign(viewportExt_.y) * (ny == 0 ? 1 : ny));
        }
    }
    // Equal extents of any size mean a 1:1 scale, which lets the integer toDevice skip the
    // division.
    identity_ = windowExt_.x == effectiveViewportExt_.x && windowExt_.y == effectiveViewportExt_.y;
}

void Mapping::toDevice(double x, double y, double& dx, double& dy) const
{
    dx = (x - windowOrg_.x) * effectiveViewportExt_.x / windowExt_.x + viewportOrg_.x;
    dy = (y - windowOrg_.y) * effectiveViewportExt_.y / windowExt_.y + viewportOrg_.y;
}

POINT Mapping::toLogical(int32_t x, int32_t y) const
{
    int32_t lx = scale(static_cast<int64_t>(x) - viewportOrg_.x, windowExt_.x, effectiveViewportExt_.x) + windowOrg_.x;
    int32_t ly = scale(static_cast<int64_t>(y) - viewportOrg_.y, windowExt_.y, effectiveViewportExt_.y) + windowOrg_.y;
    return {static_cast<int16_t>(lx), static_cast<int16_t>(ly)};
}

} // namespace gdi
