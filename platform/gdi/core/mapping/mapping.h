// A DC's mapping from logical to device coordinates: the mapping mode with
// window and viewport origins and extents.
//
//   device = (logical - windowOrg) * viewportExt / windowExt + viewportOrg
//
// rounded to the nearest integer (halves away from zero). The extents hold
// what the program set; in MM_ISOTROPIC the viewport extents in effect are
// derived from them so that one logical unit is equally long in x and y
// (the larger ratio is shrunk to the smaller, signs kept), which makes the
// result independent of the order in which the two extents were set.
#pragma once

#include <windows.h>

#include <cstdint>

namespace gdi {

struct DevicePoint {
    int32_t x;
    int32_t y;
};

struct DeviceSize {
    int32_t cx;
    int32_t cy;
};

// What the fixed mapping modes need of the device: its size in pixels and
// in millimetres.
struct DeviceMetrics {
    int horzRes;
    int vertRes;
    int horzSizeMm;
    int vertSizeMm;
};

class Mapping {
public:
    int mode() const { return mode_; }
    POINT windowOrg() const { return windowOrg_; }
    POINT viewportOrg() const { return viewportOrg_; }
    POINT windowExt() const { return windowExt_; }
    // The viewport extents in effect (after the isotropic adjustment).
    POINT viewportExt() const { return effectiveViewportExt_; }
    bool isIdentityScale() const { return identity_; }

    // False for an unknown mode. Switching sets the extents the Windows way:
    // MM_TEXT 1:1, the metric modes from the device size, MM_ISOTROPIC the
    // extents of MM_LOMETRIC, MM_ANISOTROPIC keeps the current ones.
    bool setMode(int mode, const DeviceMetrics& device);
    void setWindowOrg(int16_t x, int16_t y) { windowOrg_ = {x, y}; }
    void setViewportOrg(int16_t x, int16_t y) { viewportOrg_ = {x, y}; }
    // False (nothing changed) outside MM_ISOTROPIC/MM_ANISOTROPIC or for a
    // zero extent.
    bool setWindowExt(int16_t x, int16_t y);
    bool setViewportExt(int16_t x, int16_t y);

    DevicePoint toDevice(int x, int y) const
    {
        if (identity_)
            return {x - windowOrg_.x + viewportOrg_.x, y - windowOrg_.y + viewportOrg_.y};
        return {scale(x - windowOrg_.x, effectiveViewportExt_.x, windowExt_.x) + viewportOrg_.x,
                scale(y - windowOrg_.y, effectiveViewportExt_.y, windowExt_.y) + viewportOrg_.y};
    }
    // Unrounded, for drivers that draw in fractional device units.
    void toDevice(double x, double y, double& dx, double& dy) const;
    POINT toLogical(int32_t x, int32_t y) const;

    // Lengths (always >= 0) between the two spaces.
    int32_t widthToDevice(int logical) const { return lengthScale(logical, effectiveViewportExt_.x, windowExt_.x); }
    int32_t heightToDevice(int logical) const { return lengthScale(logical, effectiveViewportExt_.y, windowExt_.y); }
    int32_t widthToLogical(int32_t device) const { return lengthScale(device, windowExt_.x, effectiveViewportExt_.x); }
    int32_t heightToLogical(int32_t device) const { return lengthScale(device, windowExt_.y, effectiveViewportExt_.y); }

    // a * num / den rounded to nearest, halves away from zero (MulDiv).
    static int32_t scale(int64_t a, int64_t num, int64_t den);

private:
    static int32_t lengthScale(int64_t a, int64_t num, int64_t den);
    void update();

    int mode_ = MM_TEXT;
    POINT windowOrg_{0, 0};
    POINT viewportOrg_{0, 0};
    POINT windowExt_{1, 1};
    POINT viewportExt_{1, 1};
    POINT effectiveViewportExt_{1, 1};
    bool identity_ = true;
};

} // namespace gdi
