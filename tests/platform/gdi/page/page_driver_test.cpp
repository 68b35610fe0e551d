// What every page DC answers alike, whatever format it writes: the PDF
// pictures, the printer's pages (in memory) and the SVG pictures. Their
// shapes follow the pixel rules (tests/platform/gdi/pixel_rules_test.cpp);
// here: the device caps, the objects and pixels a page refuses, the
// arguments that fail, the calls that write nothing, and a page that takes
// no drawing any more.
#include <windows.h>

#include <plotvue_platform/pdf_memory_dc.h>
#include <plotvue_platform/pdf_picture_dc.h>
#include <plotvue_platform/svg_dc.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 120;
constexpr int kHeight = 80;

struct PageKind {
    friend void PrintTo(const PageKind& kind, std::ostream* out) { *out << kind.name; }

    const char* name;
    // A DC ready to draw on, whose document ends up in `bytes`.
    HDC (*create)(std::vector<unsigned char>& bytes);
    // Ends the document; false when it could not.
    bool (*finish)(HDC hdc, std::vector<unsigned char>& bytes);
    int technology;
    int dpi;
};

HDC CreateStartedPrinter(std::vector<unsigned char>& bytes)
{
    HDC hdc = gdi::CreatePdfMemoryDC(bytes);
    if (hdc && Escape(hdc, STARTDOC, 4, "page", nullptr) <= 0) {
        DeleteDC(hdc);
        return 0;
    }
    return hdc;
}

const PageKind kKinds[] = {
    {"PdfPicture", [](std::vector<unsigned char>&) { return gdi::CreatePdfPictureDC(kWidth, kHeight); },
     [](HDC hdc, std::vector<unsigned char>& bytes) { return gdi::FinishPdfPictureDC(hdc, bytes); }, DT_RASDISPLAY, 96},
    {"Printer", CreateStartedPrinter,
     [](HDC hdc, std::vector<unsigned char>&) { return Escape(hdc, ENDDOC, 0, nullptr, nullptr) > 0; }, DT_RASPRINTER,
     300},
    {"Svg", [](std::vector<unsigned char>&) { return gdi::CreateSvgDC(kWidth, kHeight); },
     [](HDC hdc, std::vector<unsigned char>& bytes) { return gdi::FinishSvgDC(hdc, bytes); }, DT_RASDISPLAY, 96},
};

class PageDriver : public ::testing::TestWithParam<PageKind> {
protected:
    void SetUp() override
    {
        hdc_ = GetParam().create(bytes_);
        ASSERT_NE(hdc_, 0);
    }
    void TearDown() override
    {
        if (hdc_)
            DeleteDC(hdc_);
    }
    std::vector<unsigned char> finish(HDC hdc)
    {
        std::vector<unsigned char>& bytes = hdc == hdc_ ? bytes_ : otherBytes_;
        EXPECT_TRUE(GetParam().finish(hdc, bytes));
        return bytes;
    }

    HDC hdc_ = 0;
    std::vector<unsigned char> bytes_;
    std::vector<unsigned char> otherBytes_;
};

TEST_P(PageDriver, AnswersTheCapsOfItsDevice)
{
    const PageKind& kind = GetParam();
    EXPECT_EQ(GetDeviceCaps(hdc_, TECHNOLOGY), kind.technology);
    EXPECT_EQ(GetDeviceCaps(hdc_, LOGPIXELSX), kind.dpi);
    EXPECT_EQ(GetDeviceCaps(hdc_, LOGPIXELSY), kind.dpi);
    EXPECT_EQ(GetDeviceCaps(hdc_, BITSPIXEL), 24);
    EXPECT_EQ(GetDeviceCaps(hdc_, PLANES), 1);
    int width = GetDeviceCaps(hdc_, HORZRES), height = GetDeviceCaps(hdc_, VERTRES);
    if (kind.technology == DT_RASDISPLAY) {
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
    } else {
        EXPECT_EQ(width, 2480); // A4 at 300 dpi
        EXPECT_EQ(height, 3508);
    }
    EXPECT_EQ(GetDeviceCaps(hdc_, HORZSIZE), width * 254 / (kind.dpi * 10));
    EXPECT_EQ(GetDeviceCaps(hdc_, VERTSIZE), height * 254 / (kind.dpi * 10));
    EXPECT_EQ(GetDeviceCaps(hdc_, 24), 0); // NUMCOLORS: none that a page answers
}

TEST_P(PageDriver, RefusesBitmapsAndHasNoPixelsToRead)
{
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(hdc_, bitmap), HGDIOBJ(0));
    DeleteObject(bitmap);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(hdc_, pen);
    EXPECT_NE(old, HGDIOBJ(0));
    SelectObject(hdc_, old);
    DeleteObject(pen);

    EXPECT_EQ(GetPixel(hdc_, 1, 1), CLR_INVALID);
    // Nothing to copy from a page, and no raster operation that reads it.
    HDC other = CreateCompatibleDC(0);
    EXPECT_FALSE(BitBlt(other, 0, 0, 4, 4, hdc_, 0, 0, SRCCOPY));
    DeleteDC(other);
    EXPECT_FALSE(PatBlt(hdc_, 0, 0, 4, 4, DSTINVERT));
    EXPECT_TRUE(PatBlt(hdc_, 0, 0, 4, 4, WHITENESS));
}

TEST_P(PageDriver, SetsPixelsOnThePageOnly)
{
    EXPECT_EQ(SetPixel(hdc_, 0, 0, 0x02123456), COLORREF(0x123456)); // the colour as drawn
    int width = GetDeviceCaps(hdc_, HORZRES), height = GetDeviceCaps(hdc_, VERTRES);
    EXPECT_EQ(SetPixel(hdc_, width - 1, height - 1, RGB(9, 9, 9)), RGB(9, 9, 9));
    for (POINT outside :
         {POINT{-1, 0}, POINT{0, -1}, POINT{static_cast<int16_t>(width), 0}, POINT{0, static_cast<int16_t>(height)}})
        EXPECT_EQ(SetPixel(hdc_, outside.x, outside.y, RGB(9, 9, 9)), CLR_INVALID) << outside.x << "," << outside.y;
}

// The raster driver's answers: no text or a negative count fails, no
// characters succeed. The extent is measured in the DC's font: a memory
// DC's on a picture, a larger one at a printer's resolution.
TEST_P(PageDriver, TextArgumentsAsTheRasterDriverTakesThem)
{
    EXPECT_FALSE(TextOut(hdc_, 0, 0, nullptr, 1));
    EXPECT_FALSE(TextOut(hdc_, 0, 0, "x", -1));
    EXPECT_TRUE(TextOut(hdc_, 0, 0, "x", 0));
    HDC memory = CreateCompatibleDC(0);
    DWORD extent = GetTextExtent(hdc_, "Grafel", 6), onMemory = GetTextExtent(memory, "Grafel", 6);
    if (GetParam().technology == DT_RASDISPLAY)
        EXPECT_EQ(extent, onMemory);
    else
        EXPECT_GT(HIWORD(extent), HIWORD(onMemory));
    DeleteDC(memory);
}

// Calls that draw nothing succeed and leave the document as a page that
// was never drawn on.
TEST_P(PageDriver, CallsThatDrawNothingWriteNothing)
{
    HDC blank = GetParam().create(otherBytes_);
    ASSERT_NE(blank, 0);

    MoveTo(hdc_, 10, 10);
    EXPECT_TRUE(LineTo(hdc_, 10, 10));         // only the end point, left out
    EXPECT_TRUE(Rectangle(hdc_, 5, 5, 5, 20)); // no width
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    SelectObject(hdc_, GetStockObject(NULL_BRUSH));
    MoveTo(hdc_, 0, 0);
    EXPECT_TRUE(LineTo(hdc_, 30, 30));
    EXPECT_TRUE(Rectangle(hdc_, 2, 2, 40, 40));
    POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    EXPECT_TRUE(Polygon(hdc_, triangle, 3));
    EXPECT_FALSE(Polygon(hdc_, triangle, 1));
    EXPECT_TRUE(TextOut(hdc_, 0, 0, "", 0));

    std::vector<unsigned char> drawn = finish(hdc_);
    std::vector<unsigned char> empty = finish(blank);
    DeleteDC(blank);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(drawn, empty);
}

// A page that takes no drawing any more (the picture handed over, the
// printer's job ended) fails every drawing call.
TEST_P(PageDriver, AFinishedPageFailsEveryDrawingCall)
{
    finish(hdc_);
    POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    MoveTo(hdc_, 0, 0);
    EXPECT_FALSE(LineTo(hdc_, 30, 30));
    EXPECT_FALSE(Rectangle(hdc_, 2, 2, 40, 40));
    EXPECT_FALSE(Polygon(hdc_, triangle, 3));
    EXPECT_FALSE(PatBlt(hdc_, 0, 0, 4, 4, WHITENESS));
    EXPECT_FALSE(TextOut(hdc_, 0, 0, "x", 1));
    EXPECT_FALSE(TextOut(hdc_, 0, 0, "", 0));
    EXPECT_EQ(SetPixel(hdc_, 1, 1, RGB(0, 0, 0)), CLR_INVALID);
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 4, 4);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_FALSE(BitBlt(hdc_, 0, 0, 4, 4, memory, 0, 0, SRCCOPY));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageDriver, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<PageKind>& info) { return std::string(info.param.name); });

} // namespace
