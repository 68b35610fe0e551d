// The vector driver's drawing rules, read back from its output: PDF pages
// rendered without antialiasing by poppler at the printer's resolution (one
// pixel per device unit).
#include <windows.h>

#include "platform/gdi/gdi_host.h"
#include "platform/gdi/printer/printer_dc.h"
#include "platform/gdi/vector/cairo_library.h"
#include "platform/gdi/pdf/pdf_picture_dc.h"
#include "printer/pdf_tools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Draws with GDI calls into PDF documents, has the pages rendered to grey pixels and compares
// chosen pixels with exact values. A VectorDriver test draws on the fixture's hdc_, then calls
// render() once, which ends the job and gives up the DC, and passes the image to expectPixels. The
// picture test makes its own DCs and takes the PDF as bytes from memory, and the last test checks
// which DCs can still be made when cairo cannot be loaded.
constexpr int kWhite = 255, kBlack = 0, kGrey = 128;

class VectorDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture running side by side do
        // not share files.
        dir_ = fs::path(::testing::TempDir()) /
               ("vector-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pdf_ = (dir_ / "page.pdf").string();
        hdc_ = gdi::CreatePdfFileDC(pdf_.c_str());
        // A fatal failure here skips the test body but not TearDown, which therefore has to cope
        // with a zero hdc_.
        ASSERT_NE(hdc_, 0);
        grey_ = CreateSolidBrush(RGB(kGrey, kGrey, kGrey));
        Escape(hdc_, STARTDOC, 4, "test", nullptr);
    }
    void TearDown() override
    {
        if (hdc_)
            DeleteDC(hdc_);
        // The brush goes after the DC, because a GDI object should not be deleted while a DC still
        // has it selected.
        DeleteObject(grey_);
        fs::remove_all(dir_);
    }
    // Ends the job and renders the top-left corner of the page.
    pdf_tools::Gray render(int width = 200, int height = 200)
    {
        // NEWFRAME finishes the page and ENDDOC the document, so both have to come before the file
        // is read. Nothing can be drawn on hdc_ afterwards.
        Escape(hdc_, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_GT(Escape(hdc_, ENDDOC, 0, nullptr, nullptr), 0);
        DeleteDC(hdc_);
        // Zero tells TearDown that the DC is already deleted.
        hdc_ = 0;
        auto image = pdf_tools::Render(pdf_, 300, 0, 0, width, height, (dir_ / "render").string());
        // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to
        // return an image.
        EXPECT_EQ(image.width, width) << "pdftoppm (poppler-utils) could not render the page";
        return image;
    }

    struct Probe {
        int x, y, expected;
        const char* what;
    };
    static void expectPixels(const pdf_tools::Gray& image, const std::vector<Probe>& probes)
    {
        // An empty image means that render() has already reported the failure; probing it would
        // only add one more failure for each probe.
        if (image.width == 0)
            return;
        for (const Probe& p : probes)
            EXPECT_EQ(image.at(p.x, p.y), p.expected) << p.what << " at (" << p.x << "," << p.y << ")";
    }

    fs::path dir_;
    std::string pdf_;
    HDC hdc_ = 0;
    HBRUSH grey_ = 0;
};

TEST_F(VectorDriver, RectanglesLinesAndPolygonsFollowThePixelRules)
{
    SelectObject(hdc_, grey_);
    // The right and bottom coordinates are exclusive: this covers columns 10 to 49 and rows 10 to
    // 29, with the border in the outermost pixels.
    Rectangle(hdc_, 10, 10, 50, 30); // black border, grey inside
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    Rectangle(hdc_, 60, 10, 100, 30); // no border
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    SelectObject(hdc_, GetStockObject(NULL_BRUSH));
    Rectangle(hdc_, 110, 10, 150, 30); // no fill
    Rectangle(hdc_, 160, 30, 190, 10); // corners given the other way round

    MoveTo(hdc_, 10, 50);
    LineTo(hdc_, 60, 50);
    MoveTo(hdc_, 70, 40);
    LineTo(hdc_, 70, 60);

    // A five-pointed star crosses itself: its centre is outside under the
    // alternate rule and inside under the winding rule.
    POINT star[5] = {{40, 80}, {60, 140}, {10, 100}, {70, 100}, {20, 140}};
    POINT star2[5];
    // The second star is the first moved 100 to the right, so its centre is probed at (140,112)
    // instead of (40,112). The cast is needed because braces do not allow the int sum to narrow to
    // a 16-bit field.
    for (int i = 0; i < 5; ++i)
        star2[i] = {static_cast<int16_t>(star[i].x + 100), star[i].y};
    SelectObject(hdc_, grey_);
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    Polygon(hdc_, star, 5);
    // The first star was filled under the default ALTERNATE mode. From its centre (40,112) a ray
    // to the right crosses two edges, near x 51 and x 55, both running downwards: an even count is
    // outside under ALTERNATE, but a winding number of 2 is inside under WINDING.
    SetPolyFillMode(hdc_, WINDING);
    Polygon(hdc_, star2, 5);
    SelectObject(hdc_, GetStockObject(NULL_BRUSH));

    expectPixels(render(), {
        {10, 10, kBlack, "border top-left"},
        {49, 29, kBlack, "border bottom-right, inside"},
        {49, 10, kBlack, "border right column"},
        {50, 10, kWhite, "right edge left out"},
        {10, 30, kWhite, "bottom edge left out"},
        {9, 10, kWhite, "left of the rectangle"},
        {11, 11, kGrey, "inside"},
        {48, 28, kGrey, "inside at the far corner"},
        {60, 10, kGrey, "NULL_PEN: fill reaches the corner"},
        {99, 29, kGrey, "NULL_PEN: last inside pixel"},
        {100, 29, kWhite, "NULL_PEN: right edge left out"},
        {110, 10, kBlack, "NULL_BRUSH: border"},
        {130, 20, kWhite, "NULL_BRUSH: not filled"},
        {160, 10, kBlack, "swapped corners: border"},
        {189, 29, kBlack, "swapped corners: far border"},
        {190, 29, kWhite, "swapped corners: edge left out"},
        {10, 50, kBlack, "line start"},
        {59, 50, kBlack, "line before its end"},
        {60, 50, kWhite, "line end point left out"},
        {35, 49, kWhite, "line is one pixel thick (above)"},
        {35, 51, kWhite, "line is one pixel thick (below)"},
        {70, 40, kBlack, "vertical line start"},
        {70, 59, kBlack, "vertical line before its end"},
        {70, 60, kWhite, "vertical end point left out"},
        {40, 112, kWhite, "ALTERNATE: the star's centre is a hole"},
        {40, 90, kGrey, "ALTERNATE: a point of the star"},
        {140, 112, kGrey, "WINDING: the star's centre is filled"},
    });
}

TEST_F(VectorDriver, TextIsDrawnInItsExtentWithOpaqueBackground)
{
    DWORD extent = GetTextExtent(hdc_, "Hi", 2);
    int w = LOWORD(extent), h = HIWORD(extent);
    // A point is 1/72 inch, so 10 * 300 / 72 = 41.67, rounded to 42.
    EXPECT_EQ(h, 42) << "the printer's default font: 10 points at 300 dpi";
    ASSERT_GT(w, 0);

    SelectObject(hdc_, GetStockObject(BLACK_BRUSH));
    // The black ground sets off both the grey text background and the white glyphs. With a height
    // of 42 the texts fill rows 110 to 151 and 155 to 196, so they neither overlap nor leave the
    // black area.
    Rectangle(hdc_, 0, 100, 200, 200);
    SetBkColor(hdc_, RGB(kGrey, kGrey, kGrey));
    SetTextColor(hdc_, RGB(255, 255, 255));
    TextOut(hdc_, 20, 110, "Hi", 2); // OPAQUE, the default
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 20, 155, "Hi", 2);

    auto image = render();
    expectPixels(image, {
        {20, 110, kGrey, "opaque background, top-left"},
        {20 + w - 1, 110 + h - 1, kGrey, "opaque background, bottom-right"},
        {20 + w, 110, kBlack, "right of the extent"},
        {20, 110 + h, kBlack, "below the extent"},
        {20, 155, kBlack, "transparent: background kept"},
    });
    // The glyphs' ink lies inside the extent, and there is some.
    if (image.width == 0)
        return;
    // White is used for nothing but glyphs in this area, so each white pixel from row 150 down is
    // ink, counted by whether it falls within the second text's extent.
    int ink = 0, outside = 0;
    for (int y = 150; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.at(x, y) != kWhite)
                continue;
            bool inside = x >= 20 && x < 20 + w && y >= 155 && y < 155 + h;
            (inside ? ink : outside)++;
        }
    }
    // Without a minimum of ink, a text that was not drawn at all would pass the check for ink
    // outside.
    EXPECT_GT(ink, 50);
    EXPECT_EQ(outside, 0);
}

TEST_F(VectorDriver, DrawsThroughTheMapping)
{
    // The mode comes first, because the extent calls have no effect in fixed modes such as
    // MM_TEXT. MM_ANISOTROPIC lets x and y scale differently, here by 2 and by 3.
    SetMapMode(hdc_, MM_ANISOTROPIC);
    SetWindowExt(hdc_, 100, 100);
    SetViewportExt(hdc_, 200, 300);
    SetWindowOrg(hdc_, 5, 0);
    SelectObject(hdc_, grey_);
    // The window origin is subtracted before scaling: x gives (15 - 5) * 2 = 20 and (25 - 5) * 2 =
    // 40, y gives 10 * 3 = 30 and 20 * 3 = 60.
    Rectangle(hdc_, 15, 10, 25, 20); // device (20,30)-(40,60)
    // The 42 device units of the default font divided by the vertical scale of 3.
    EXPECT_EQ(HIWORD(GetTextExtent(hdc_, "X", 1)), 14) << "extents answer in logical units";

    expectPixels(render(), {
        {20, 30, kBlack, "mapped top-left border"},
        {39, 59, kBlack, "mapped bottom-right border"},
        {40, 59, kWhite, "mapped right edge left out"},
        {30, 45, kGrey, "mapped inside"},
        {19, 30, kWhite, "left of the mapped rectangle"},
    });
}

TEST_F(VectorDriver, BlocksAndPixels)
{
    // A raster source: black, with a white pixel at (2,1).
    auto source = std::make_shared<gdi::RasterSurface>(8, 4, 0xFF000000u);
    source->setPixel(2, 1, 0xFFFFFFFFu);
    HDC memory = gdi::CreateSurfaceDC(source, nullptr);
    ASSERT_NE(memory, 0);
    // The 8 by 4 block lands on columns 100 to 107 and rows 100 to 103. The source DC is needed
    // only during the call and is deleted before the page is rendered.
    EXPECT_EQ(BitBlt(hdc_, 100, 100, 8, 4, memory, 0, 0, SRCCOPY), TRUE);
    DeleteDC(memory);

    EXPECT_EQ(PatBlt(hdc_, 10, 10, 30, 20, BLACKNESS), TRUE);
    // Painted after the black block, so it has to cover columns 20 to 29 and rows 15 to 19 of it.
    EXPECT_EQ(PatBlt(hdc_, 20, 15, 10, 5, WHITENESS), TRUE);
    EXPECT_EQ(PatBlt(hdc_, 0, 0, 5, 5, DSTINVERT), FALSE) << "a vector surface cannot read what it holds";
    EXPECT_EQ(SetPixel(hdc_, 60, 60, RGB(0, 0, 0)), RGB(0, 0, 0));
    // Reading a pixel back fails for the same reason as DSTINVERT, even though the pixel was just
    // set.
    EXPECT_EQ(GetPixel(hdc_, 60, 60), CLR_INVALID);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    // The refused bitmap was never selected, so it can be deleted at once.
    EXPECT_EQ(SelectObject(hdc_, bitmap), 0) << "only memory DCs take bitmaps";
    DeleteObject(bitmap);

    expectPixels(render(), {
        // (Poppler resamples images onto its own grid, so only the block's
        // place and size are checked, not single pixels.)
        {100, 100, kBlack, "copied block, top-left"},
        {106, 103, kBlack, "copied block, near its bottom-right"},
        {110, 100, kWhite, "right of the block"},
        {100, 105, kWhite, "below the block"},
        {99, 100, kWhite, "left of the block"},
        {10, 10, kBlack, "BLACKNESS"},
        {39, 29, kBlack, "BLACKNESS, last pixel"},
        {40, 29, kWhite, "BLACKNESS, right edge left out"},
        {20, 15, kWhite, "WHITENESS over it"},
        {30, 15, kBlack, "WHITENESS, right edge left out"},
        {60, 60, kBlack, "SetPixel"},
        {61, 60, kWhite, "SetPixel is one pixel"},
    });
}

// A PDF picture: a screen's geometry, one page of the picture's size at 96
// pixels to the inch (or of the shown size, the drawing scaled to it),
// rendered back at 96 dpi pixel for pixel.
TEST(PdfPictureDC, OnePageThePictureSizeAtNinetySixDpi)
{
    // At 96 pixels and 72 points to the inch, 200 pixels make 200 * 72 / 96 = 150 points. Counting
    // scale in halves keeps it an integer when the picture is shown at half size: 1 is half, 2 the
    // drawn size and 4 double.
    struct Case {
        int shownWidth, shownHeight;
        const char* pageSize;
        int scale; // shown pixels per 2 drawn pixels
    } cases[] = {{200, 100, "150 x 75 pts", 2}, {100, 50, "75 x 37.5 pts", 1}, {400, 200, "300 x 150 pts", 4}};
    fs::path dir = fs::path(::testing::TempDir()) / "pdf-picture";
    fs::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageSize);
        HDC hdc = gdi::CreatePdfPictureDC(200, 100, c.shownWidth, c.shownHeight);
        ASSERT_NE(hdc, 0);
        // The device answers with the drawn size in all three cases, so drawing code need not know
        // the size shown.
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 200);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 100);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(hdc, TECHNOLOGY), DT_RASDISPLAY);
        EXPECT_EQ(HIWORD(GetTextExtent(hdc, "Hi", 2)), 16) << "the system font at its screen size";
        PatBlt(hdc, 0, 0, 200, 100, WHITENESS);
        SelectObject(hdc, GetStockObject(BLACK_BRUSH));
        Rectangle(hdc, 100, 50, 200, 100);
        TextOut(hdc, 4, 4, "Hi", 2);
        std::vector<unsigned char> bytes;
        // Finishing moves the document into bytes and ends drawing, but the handle itself stays
        // and still needs DeleteDC.
        ASSERT_TRUE(gdi::FinishPdfPictureDC(hdc, bytes));
        EXPECT_FALSE(gdi::FinishPdfPictureDC(hdc, bytes)) << "handed over once";
        EXPECT_FALSE(Rectangle(hdc, 0, 0, 10, 10)) << "nothing is drawn after the end";
        DeleteDC(hdc);

        std::string pdf = (dir / "picture.pdf").string();
        // The temporary stream closes with this statement, so the tools below read a complete
        // file.
        std::ofstream(pdf, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(pdf_tools::Info(pdf, "Pages"), "1");
        EXPECT_EQ(pdf_tools::Info(pdf, "Page size"), c.pageSize);
        EXPECT_NE(pdf_tools::Text(pdf).find("Hi"), std::string::npos) << "the text is text";
        auto image = pdf_tools::Render(pdf, 96, 0, 0, c.shownWidth, c.shownHeight, (dir / "render").string());
        ASSERT_EQ(image.width, c.shownWidth) << "pdftoppm (poppler-utils) could not render the page";
        // The black block fills the bottom right quarter, scaled.
        int x = 100 * c.scale / 2, y = 50 * c.scale / 2;
        // The block's corner (100,50) moves with the scale: to (50,25) for scale 1 and (200,100)
        // for scale 4. The pixels just left of it and above it must be white, which pins both
        // edges to the pixel.
        EXPECT_EQ(image.at(x, y), kBlack);
        EXPECT_EQ(image.at(c.shownWidth - 1, c.shownHeight - 1), kBlack);
        EXPECT_EQ(image.at(x - 1, y), kWhite);
        EXPECT_EQ(image.at(x, y - 1), kWhite);
    }
    // A zero size is refused, whether it is the drawn width or, in the next call, the shown
    // height.
    EXPECT_EQ(gdi::CreatePdfPictureDC(0, 100), 0);
    EXPECT_EQ(gdi::CreatePdfPictureDC(200, 100, 200, 0), 0);
    fs::remove_all(dir);
}

// cairo is loaded when the first document is made; without it no printer
// DC can be made, and nothing is written. A PDF picture needs no cairo.
TEST(VectorDocument, WithoutCairoNoPrinterDCIsMade)
{
    gdi::testing::SetCairoLibraryName("libplotvue-no-such-cairo.so.2");
    fs::path pdf = fs::path(::testing::TempDir()) / "vector-without-cairo.pdf";
    // A file left by an earlier run would make the check at the end fail.
    fs::remove(pdf);
    EXPECT_EQ(gdi::LoadCairo(), nullptr);
    EXPECT_EQ(gdi::CreatePdfFileDC(pdf.c_str()), 0);
    HDC picture = gdi::CreatePdfPictureDC(200, 100);
    EXPECT_NE(picture, 0);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(gdi::FinishPdfPictureDC(picture, bytes));
    DeleteDC(picture);
    // CreateDC with a FILE: port is a second way to a printer DC, and it has to fail like the
    // direct call without creating the file.
    std::string port = "FILE:" + pdf.string();
    EXPECT_EQ(CreateDC("CUPS", "Anything", port.c_str(), nullptr), 0);
    EXPECT_FALSE(fs::exists(pdf));
}

} // namespace
