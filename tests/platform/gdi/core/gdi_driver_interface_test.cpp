// What a driver registered with CreateDriverDC sees of the calls on its DC.
#include <windows.h>

#include "platform/gdi/core/dc/dc_table.h"
#include "platform/gdi/core/dc/device_context.h"
#include "platform/gdi/core/objects/gdi_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A driver that writes each drawing call, selection and notification it handles as one line of
// text into a log the test owns, so a test can compare the whole sequence at once. The hooks read
// the DC's state and mapping as they stand during the call, which shows when the DC updates them
// relative to the driver. The two tests hand such a driver to a DC, call the GDI functions on the
// handle, and then check the log, the return values and who destroys the driver.
class RecordingDriver : public gdi::Driver {
public:
    explicit RecordingDriver(std::vector<std::string>& log) : log_(log) {}
    // Writes to the log, so the vector must outlive the driver; the tests declare it first for
    // that reason.
    ~RecordingDriver() override { log_.push_back("destroyed"); }

    // Any index other than TECHNOLOGY answers 100.
    int deviceCaps(gdi::DeviceContext&, int index) override { return index == TECHNOLOGY ? DT_METAFILE : 100; }
    bool selectObject(gdi::DeviceContext& dc, HGDIOBJ handle, gdi::GdiObject& object) override
    {
        // The pen logged is the one in the DC's state before this selection takes effect, and it
        // is the pen even when a brush is being selected.
        log_.push_back("select " + std::to_string(handle) + " over " + std::to_string(dc.state().pen));
        // A refusal is still logged; the false result makes SelectObject return 0.
        return refuseBrushes ? object.type() != gdi::ObjectType::Brush : true;
    }
    BOOL lineTo(gdi::DeviceContext& dc, int16_t x, int16_t y) override
    {
        // The position is still the line's start here: the DC moves it to the end point only after
        // the driver has drawn.
        log_.push_back("line " + At(dc.state().position) + " to " + std::to_string(x) + "," + std::to_string(y));
        return TRUE;
    }
    BOOL rectangle(gdi::DeviceContext& dc, int16_t l, int16_t t, int16_t r, int16_t b) override
    {
        // Coordinates arrive in logical units, so the driver maps them to device units itself.
        gdi::DevicePoint a = dc.mapping().toDevice(l, t), z = dc.mapping().toDevice(r, b);
        log_.push_back("rectangle " + std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(z.x) +
                       "," + std::to_string(z.y));
        return TRUE;
    }
    BOOL polygon(gdi::DeviceContext&, const POINT*, int16_t count) override
    {
        log_.push_back("polygon " + std::to_string(count));
        return TRUE;
    }
    BOOL patBlt(gdi::DeviceContext&, int16_t, int16_t, int16_t, int16_t, DWORD) override { return FALSE; }
    BOOL bitBlt(gdi::DeviceContext&, int16_t, int16_t, int16_t, int16_t, gdi::DeviceContext&, int16_t, int16_t,
                DWORD) override
    {
        return FALSE;
    }
    COLORREF setPixel(gdi::DeviceContext&, int16_t, int16_t, COLORREF) override { return CLR_INVALID; }
    COLORREF getPixel(gdi::DeviceContext&, int16_t, int16_t) override { return CLR_INVALID; }
    BOOL textOut(gdi::DeviceContext&, int16_t x, int16_t y, const char* text, int16_t count) override
    {
        log_.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text, count));
        return TRUE;
    }
    DWORD textExtent(gdi::DeviceContext&, const char*, int16_t) override { return 0; }
    // Returning the escape's own number lets the test see that it came through unchanged.
    int escape(gdi::DeviceContext&, int16_t e, int16_t, LPCSTR, LPVOID) override { return e; }

    void onSetBkMode(gdi::DeviceContext&, int16_t mode) override { log_.push_back("bkmode " + std::to_string(mode)); }
    void onSetWindowExt(gdi::DeviceContext&, int16_t x, int16_t y) override
    {
        log_.push_back("windowext " + std::to_string(x) + "," + std::to_string(y));
    }
    void onMoveTo(gdi::DeviceContext&, int16_t x, int16_t y) override
    {
        log_.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    void objectDeleted(gdi::DeviceContext&, HGDIOBJ handle) override
    {
        log_.push_back("deleted " + std::to_string(handle));
    }

    // Public so that a test can set it before the driver is moved into the DC.
    bool refuseBrushes = false;

private:
    static std::string At(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
    std::vector<std::string>& log_;
};

TEST(DriverInterface, TheDriverHearsEveryCallInLogicalUnitsWithTheStateAtHand)
{
    std::vector<std::string> log;
    HDC dc = gdi::CreateDriverDC(std::make_unique<RecordingDriver>(log));
    ASSERT_NE(dc, 0);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    HPEN black = GetStockObject(BLACK_PEN), nullPen = GetStockObject(NULL_PEN);

    SetBkMode(dc, TRANSPARENT);
    SetWindowExt(dc, 640, 480); // refused in MM_TEXT, still heard
    MoveTo(dc, 10, 20);
    LineTo(dc, 30, 40);
    // Both values wrap to 16 bits: 70000 - 65536 = 4464, and -70000 + 65536 = -4464.
    LineTo(dc, 70000, -70000); // 16-bit values
    SelectObject(dc, nullPen);
    SelectObject(dc, brush);
    // Takes the brush out of the DC again, so that DeleteObject can succeed on it below.
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 1, 1);
    // With a window of 1 by 1 and a viewport of 2 by 3, x doubles and y triples: (1,1) becomes
    // (2,3) and (5,5) becomes (10,15).
    SetViewportExt(dc, 2, 3);
    Rectangle(dc, 1, 1, 5, 5);
    TextOut(dc, 7, 8, "Hi", 2);
    EXPECT_EQ(GetTextExtent(dc, "Hi", 2), 0u);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), NEWFRAME);
    EXPECT_TRUE(DeleteObject(brush));
    // A stock object that is also still selected: the deletion fails and the driver hears nothing
    // of it.
    EXPECT_FALSE(DeleteObject(nullPen));

    const std::vector<std::string> expected = {
        "bkmode 1",
        "windowext 640,480",
        "move 10,20",
        "line 10,20 to 30,40",
        "line 30,40 to 4464,-4464",
        "select " + std::to_string(nullPen) + " over " + std::to_string(black),
        "select " + std::to_string(brush) + " over " + std::to_string(nullPen),
        "select " + std::to_string(GetStockObject(NULL_BRUSH)) + " over " + std::to_string(nullPen),
        "windowext 1,1",
        "rectangle 2,3 10,15",
        "text 7,8 Hi",
        "deleted " + std::to_string(brush),
    };
    // Compared while the driver is alive, since its destructor would add one more entry.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(4464, -4464)));

    // Ownership passes to the caller, so the driver survives its DC until the reset below.
    std::unique_ptr<gdi::Driver> driver = gdi::ReleaseDriverDC(dc);
    ASSERT_NE(driver, nullptr);
    EXPECT_FALSE(LineTo(dc, 0, 0)) << "the handle is gone";
    driver.reset();
    EXPECT_EQ(log.back(), "destroyed");
}

TEST(DriverInterface, ADriverMayRefuseASelection)
{
    std::vector<std::string> log;
    auto driver = std::make_unique<RecordingDriver>(log);
    driver->refuseBrushes = true;
    HDC dc = gdi::CreateDriverDC(std::move(driver));
    HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
    EXPECT_EQ(SelectObject(dc, brush), 0);
    EXPECT_TRUE(DeleteObject(brush)) << "a refused object is not selected";
    // Only brushes are refused, so the pen goes in and the previous pen's handle comes back.
    EXPECT_NE(SelectObject(dc, GetStockObject(WHITE_PEN)), 0);
    // Here the DC still owns the driver, so deleting the DC destroys it.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_EQ(log.back(), "destroyed");
}

} // namespace
