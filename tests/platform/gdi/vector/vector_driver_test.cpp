// The vector driver's text, blocks and pixels, read back from its output:
// PDF pages rendered without antialiasing by poppler at the printer's
// resolution (one pixel per device unit). Its shapes follow the pixel rules
// every driver shares (tests/platform/gdi/pixel_rules_test.cpp).
#include <windows.h>

#include "platform/gdi/gdi_host.h"
#include "platform/gdi/printer/printer_dc.h"
#include "platform/gdi/vector/cairo_library.h"
#include <plotvue_platform/pdf_picture_dc.h>
#include "support/drawing_probes.h"
#include "support/pdf_tools.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace drawing_probes;

class VectorDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::FreshTestFolder("vector-");
        pdf_ = (dir_ / "page.pdf").string();
        hdc_ = gdi::CreatePdfFileDC(pdf_.c_str());
        ASSERT_NE(hdc_, 0);
        Escape(hdc_, STARTDOC, 4, "test", nullptr);
    }
    void TearDown() override
    {
        if (hdc_)
            DeleteDC(hdc_);
        fs::remove_all(dir_);
    }
    // Ends the job and renders the top-left corner of the page.
    pdf_tools::Gray render(int width = 200, int height = 200)
    {
        Escape(hdc_, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_GT(Escape(hdc_, ENDDOC, 0, nullptr, nullptr), 0);
        DeleteDC(hdc_);
        hdc_ = 0;
        auto image = pdf_tools::Render(pdf_, 300, 0, 0, width, height, (dir_ / "render").string());
        EXPECT_EQ(image.width, width) << "pdftoppm (poppler-utils) could not render the page";
        return image;
    }

    fs::path dir_;
    std::string pdf_;
    HDC hdc_ = 0;
};

TEST_F(VectorDriver, TextIsDrawnInItsExtentWithOpaqueBackground)
{
    DWORD extent = GetTextExtent(hdc_, "Hi", 2);
    int w = LOWORD(extent), h = HIWORD(extent);
    EXPECT_EQ(h, 42) << "the printer's default font: 10 points at 300 dpi";
    ASSERT_GT(w, 0);

    DrawOpaqueAndTransparentText(hdc_);
    ExpectTextInItsExtent(render(), w, h, 50);
}

// (What the mapping does to shapes is one of the pixel rules of every
// driver, tests/platform/gdi/pixel_rules_test.cpp.)
TEST_F(VectorDriver, TextExtentsAnswerInLogicalUnits)
{
    SetMapMode(hdc_, MM_ANISOTROPIC);
    SetWindowExt(hdc_, 100, 100);
    SetViewportExt(hdc_, 200, 300);
    SetWindowOrg(hdc_, 5, 0);
    EXPECT_EQ(HIWORD(GetTextExtent(hdc_, "X", 1)), 14) << "extents answer in logical units";
}

TEST_F(VectorDriver, ASurfaceThatCannotBeRead)
{
    ExpectWriteOnly(hdc_, "a vector surface cannot read what it holds");
}

// A PDF picture: a screen's geometry, one page of the picture's size at 96
// pixels to the inch (or of the shown size, the drawing scaled to it),
// rendered back at 96 dpi pixel for pixel.
TEST(PdfPictureDC, OnePageThePictureSizeAtNinetySixDpi)
{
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
        ASSERT_TRUE(gdi::FinishPdfPictureDC(hdc, bytes));
        EXPECT_FALSE(gdi::FinishPdfPictureDC(hdc, bytes)) << "handed over once";
        EXPECT_FALSE(Rectangle(hdc, 0, 0, 10, 10)) << "nothing is drawn after the end";
        DeleteDC(hdc);

        std::string pdf = (dir / "picture.pdf").string();
        std::ofstream(pdf, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        EXPECT_EQ(pdf_tools::Info(pdf, "Pages"), "1");
        EXPECT_EQ(pdf_tools::Info(pdf, "Page size"), c.pageSize);
        EXPECT_NE(pdf_tools::Text(pdf).find("Hi"), std::string::npos) << "the text is text";
        auto image = pdf_tools::Render(pdf, 96, 0, 0, c.shownWidth, c.shownHeight, (dir / "render").string());
        ASSERT_EQ(image.width, c.shownWidth) << "pdftoppm (poppler-utils) could not render the page";
        // The black block fills the bottom right quarter, scaled.
        int x = 100 * c.scale / 2, y = 50 * c.scale / 2;
        EXPECT_EQ(image.at(x, y), kBlack);
        EXPECT_EQ(image.at(c.shownWidth - 1, c.shownHeight - 1), kBlack);
        EXPECT_EQ(image.at(x - 1, y), kWhite);
        EXPECT_EQ(image.at(x, y - 1), kWhite);
    }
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
    fs::remove(pdf);
    EXPECT_EQ(gdi::LoadCairo(), nullptr);
    EXPECT_EQ(gdi::CreatePdfFileDC(pdf.c_str()), 0);
    HDC picture = gdi::CreatePdfPictureDC(200, 100);
    EXPECT_NE(picture, 0);
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(gdi::FinishPdfPictureDC(picture, bytes));
    DeleteDC(picture);
    std::string port = "FILE:" + pdf.string();
    EXPECT_EQ(CreateDC("CUPS", "Anything", port.c_str(), nullptr), 0);
    EXPECT_FALSE(fs::exists(pdf));
}

} // namespace
