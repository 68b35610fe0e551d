// Mapping modes: origins, extents, rounding, and MM_ISOTROPIC's equal units.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Converts one point in place. Coordinates are narrowed to 16 bits first, so callers must stay
// within that range.
POINT ToDevice(HDC dc, int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    LPtoDP(dc, &p, 1);
    return p;
}

POINT ToLogical(HDC dc, int x, int y)
{
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    DPtoLP(dc, &p, 1);
    return p;
}

// Each test gets its own memory DC, which starts in MM_TEXT with both origins at 0, 0.
class Mapping : public ::testing::Test {
protected:
    void SetUp() override { dc = CreateCompatibleDC(0); }
    void TearDown() override { DeleteDC(dc); }
    HDC dc = 0;
};

TEST_F(Mapping, TextModeMovesByTheOriginsAndIgnoresExtents)
{
    // The setters answer the previous origin, packed as x in the low word and y in the high one.
    EXPECT_EQ(SetWindowOrg(dc, 10, 5), 0u);
    EXPECT_EQ(SetViewportOrg(dc, 3, 4), 0u);
    EXPECT_EQ(GetWindowOrg(dc), DWORD(MAKELONG(10, 5)));
    POINT d = ToDevice(dc, 10, 5);
    EXPECT_EQ(d.x, 3);
    EXPECT_EQ(d.y, 4);
    // Ignored in MM_TEXT: answers the extents in force and changes nothing.
    EXPECT_EQ(SetWindowExt(dc, 100, 100), DWORD(MAKELONG(1, 1)));
    EXPECT_EQ(GetWindowExt(dc), DWORD(MAKELONG(1, 1)));
    // Device is logical minus window origin plus viewport origin: 20 - 10 + 3 = 13 and 25 - 5 + 4
    // = 24.
    d = ToDevice(dc, 20, 25);
    EXPECT_EQ(d.x, 13);
    EXPECT_EQ(d.y, 24);
}

TEST_F(Mapping, AnisotropicScalesEachAxisAndRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    // x scales by 200 / 100 and y by -100 / 50, so 10, 10 becomes 20, -20.
    SetWindowExt(dc, 100, 50);
    SetViewportExt(dc, 200, -100);
    POINT d = ToDevice(dc, 10, 10);
    EXPECT_EQ(d.x, 20);
    EXPECT_EQ(d.y, -20);
    POINT l = ToLogical(dc, 20, -20);
    EXPECT_EQ(l.x, 10);
    EXPECT_EQ(l.y, 10);

    // Device is logical times viewport extent over window extent, rounded: 1/3 gives 0, 2/3 gives
    // 1, and the halves 1/2 and -1/2 give 1 and -1.
    struct Case {
        int windowExt, viewportExt, logical, device;
    };
    const Case cases[] = {
        {3, 1, 1, 0}, {3, 1, 2, 1}, {3, 1, -2, -1}, {2, 1, 1, 1}, {2, 1, -1, -1}, {2, 1, 3, 2}, {1, 3, -5, -15},
    };
    for (const Case& c : cases) {
        SetWindowExt(dc, c.windowExt, c.windowExt);
        SetViewportExt(dc, c.viewportExt, c.viewportExt);
        EXPECT_EQ(ToDevice(dc, c.logical, 0).x, c.device) << c.windowExt << ":" << c.viewportExt << " of " << c.logical;
    }
}

TEST_F(Mapping, IsotropicKeepsUnitsEqualWhicheverExtentComesFirst)
{
    // The printing sequence: viewport extents first, then window extents.
    SetMapMode(dc, MM_ISOTROPIC);
    // Shrinking against the old window extents must not spoil the final result: 10 * 2400 / 600 =
    // 40, and the full 2400 is still there.
    SetViewportExt(dc, 2400, 2400);
    SetWindowExt(dc, 600, 600);
    POINT d = ToDevice(dc, 10, 20);
    EXPECT_EQ(d.x, 40);
    EXPECT_EQ(d.y, 80);
    EXPECT_EQ(GetViewportExt(dc), DWORD(MAKELONG(2400, 2400)));

    // Unequal ratios: the larger one is shrunk to the smaller, signs kept.
    struct Case {
        int wx, wy, vx, vy;
        int16_t ex, ey;
    };
    const Case cases[] = {
        {100, 100, 400, 200, 200, 200},
        {100, 100, 200, 400, 200, 200},
        {100, 100, 400, -200, 200, -200},
        {200, 100, 400, 400, 400, 200},
    };
    for (const Case& c : cases) {
        // A new DC per case, so extents shrunk by one case can't affect the next. For 100, 100 on
        // 400, 200 the ratios are 4 and 2, so the x extent drops to 200.
        HDC other = CreateCompatibleDC(0);
        SetMapMode(other, MM_ISOTROPIC);
        SetWindowExt(other, c.wx, c.wy);
        SetViewportExt(other, c.vx, c.vy);
        DWORD ext = GetViewportExt(other);
        // The cast brings back the sign that the unsigned word loses, as for -200.
        EXPECT_EQ(int16_t(LOWORD(ext)), c.ex) << c.wx << "x" << c.wy << " on " << c.vx << "x" << c.vy;
        EXPECT_EQ(int16_t(HIWORD(ext)), c.ey) << c.wx << "x" << c.wy << " on " << c.vx << "x" << c.vy;
        DeleteDC(other);
    }
}

TEST_F(Mapping, RefusedSettingsLeaveTheMappingAsItWas)
{
    EXPECT_EQ(SetMapMode(dc, 0), 0);
    EXPECT_EQ(SetMapMode(dc, 9), 0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 10, 10);
    SetViewportExt(dc, 20, 20);
    // A zero on one axis refuses the whole call. Had the viewport's 5 been taken, 3 would map to 2
    // instead of 3 * 20 / 10 = 6.
    EXPECT_EQ(SetWindowExt(dc, 0, 5), 0u);
    EXPECT_EQ(SetViewportExt(dc, 5, 0), 0u);
    EXPECT_EQ(ToDevice(dc, 3, 3).x, 6);
    EXPECT_FALSE(LPtoDP(dc, nullptr, 1));
    // Back to MM_TEXT: one unit per pixel again.
    SetMapMode(dc, MM_TEXT);
    EXPECT_EQ(ToDevice(dc, 3, 3).x, 3);
}

} // namespace
