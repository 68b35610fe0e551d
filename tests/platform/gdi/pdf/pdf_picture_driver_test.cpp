// The PDF picture driver, read back as other programs read its files:
// poppler renders the page (device pixel for device pixel at 96 dpi), takes
// its text out and lists its fonts; qpdf checks the file's structure. Its
// shapes follow the pixel rules every driver shares
// (tests/platform/gdi/pixel_rules_test.cpp).
#include <windows.h>

#include <win16_gdi/surface_dc.h>
#include <win16_gdi/text_code_page.h>
#include <plotvue_platform/pdf_picture_dc.h>
#include "platform/kernel/code_page.h"
#include "support/drawing_probes.h"
#include "support/pdf_tools.h"
#include "support/required_tool.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace drawing_probes;

class PdfPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::FreshTestFolder("pdf-");
        pdf_ = (dir_ / "picture.pdf").string();
        hdc_ = gdi::CreatePdfPictureDC(200, 200);
        ASSERT_NE(hdc_, 0);
        PatBlt(hdc_, 0, 0, 200, 200, WHITENESS);
    }
    void TearDown() override
    {
        if (hdc_)
            DeleteDC(hdc_);
        fs::remove_all(dir_);
    }
    // Ends the picture and writes its file.
    void finish()
    {
        std::vector<unsigned char> bytes;
        ASSERT_TRUE(gdi::FinishPdfPictureDC(hdc_, bytes));
        DeleteDC(hdc_);
        hdc_ = 0;
        std::ofstream(pdf_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The page at 96 dpi without antialiasing: one pixel per device pixel.
    pdf_tools::Gray render()
    {
        finish();
        auto image = pdf_tools::Render(pdf_, 96, 0, 0, 200, 200, (dir_ / "render").string());
        EXPECT_EQ(image.width, 200) << "pdftoppm (poppler-utils) could not render the page";
        return image;
    }

    fs::path dir_;
    std::string pdf_;
    HDC hdc_ = 0;
};

TEST_F(PdfPicture, TextIsDrawnInItsExtentWithOpaqueBackground)
{
    DWORD extent = GetTextExtent(hdc_, "Hi", 2);
    int w = LOWORD(extent), h = HIWORD(extent);
    EXPECT_EQ(h, 16) << "the system font at its screen size";
    ASSERT_GT(w, 0);

    DrawOpaqueAndTransparentText(hdc_);
    ExpectTextInItsExtent(render(), w, h, 20);
}

// Each glyph starts where the advances before it end: a long run of one
// letter ends where GetTextExtent says, not a rounding per letter later.
TEST_F(PdfPicture, ALongTextEndsAtItsExtent)
{
    std::string text(30, 'l');
    int w = LOWORD(GetTextExtent(hdc_, text.c_str(), static_cast<int16_t>(text.size())));
    ASSERT_LT(w, 200);
    SetBkMode(hdc_, TRANSPARENT);
    TextOut(hdc_, 0, 20, text.c_str(), static_cast<int16_t>(text.size()));
    TextOut(hdc_, 0, 60, "l", 1);
    auto image = render();
    if (image.width == 0)
        return;
    // The rightmost ink of the run and of one letter, from their origins.
    auto right = [&](int top) {
        int last = -1;
        for (int y = top; y < top + 16; ++y)
            for (int x = 0; x < 200; ++x)
                if (image.at(x, y) != kWhite)
                    last = std::max(last, x);
        return last;
    };
    int one = right(60);
    ASSERT_GT(one, 0);
    // The last letter's ink is the first one's moved by 29 advances.
    int perLetter = w / 30;
    EXPECT_NEAR(right(20), one + 29 * perLetter, 1);
}

TEST_F(PdfPicture, BlocksAndPixels)
{
    ExpectWriteOnly(hdc_, "a page cannot read what it holds");
    HDC memory = gdi::CreateSurfaceDC(BlackSourceWithWhitePixel(), nullptr);
    ASSERT_NE(memory, 0);
    EXPECT_EQ(BitBlt(hdc_, 100, 100, 8, 4, memory, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(BitBlt(hdc_, 100, 120, 8, 4, memory, 6, 0, SRCCOPY), TRUE) << "the part inside the source";
    DeleteDC(memory);
    EXPECT_EQ(SetPixel(hdc_, 200, 60, RGB(0, 0, 0)), CLR_INVALID) << "outside the picture";

    // (Poppler's own renderer resamples images onto its own grid and may
    // widen them by a pixel, so the white pixel is found as the block's
    // lightest one; the block's exact pixels are among the pixel rules every
    // driver shares, tests/platform/gdi/pixel_rules_test.cpp.)
    auto image = render();
    if (image.width != 0) {
        int lightX = 0, lightY = 0;
        for (int y = 100; y < 104; ++y)
            for (int x = 100; x < 108; ++x)
                if (image.at(x, y) > image.at(lightX, lightY) || lightX == 0)
                    lightX = x, lightY = y;
        EXPECT_EQ(lightX, 102);
        EXPECT_EQ(lightY, 101);
        EXPECT_GT(image.at(lightX, lightY), kGrey);
    }
    ExpectPixels(image, {
                            {100, 121, kBlack, "clipped block: the columns inside the source"},
                            {103, 121, kWhite, "clipped block: nothing beyond the source"},
                        });
}

// Every byte of code page 850 that has a character is text a reader takes
// out as that character, in a font embedded as a subset; the file passes
// qpdf's checks.
TEST_F(PdfPicture, TextReadsBackInAnEmbeddedSubsetFont)
{
    REQUIRE_TOOL("pdftotext");
    REQUIRE_TOOL("pdffonts");
    REQUIRE_TOOL("qpdf");
    DeleteDC(hdc_); // a picture wide enough for the lines
    hdc_ = gdi::CreatePdfPictureDC(600, 220);
    ASSERT_NE(hdc_, 0);
    const kernel::CodePage& page = kernel::CodePage::Oem850();
    gdi::SetTextCodePage(page);
    std::string expected;
    for (int row = 0; row < 8; ++row) {
        std::string line;
        for (int column = 0; column < 28; ++column) {
            int byte = 0x20 + row * 28 + column;
            if (byte > 0xFF || byte == 0x20 || byte == 0x7F || byte == 0xFF)
                continue; // (0xFF is a no-break space; pdftotext writes it as a space)
            line += static_cast<char>(byte);
        }
        TextOut(hdc_, 0, static_cast<int16_t>(row * 20), line.data(), static_cast<int16_t>(line.size()));
        expected += page.toUtf8(line) + "\n";
    }
    // The same glyph for two characters keeps both: the letter A twice,
    // and the default glyph for a control byte.
    TextOut(hdc_, 0, 170, "AA\x01", 3);
    expected += "AA\xEF\xBF\xBD\n";
    // In an ANSI font, neither have the bytes 1252 leaves unassigned.
    HFONT ansi = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    HGDIOBJ old = SelectObject(hdc_, ansi);
    TextOut(hdc_, 0, 190, "B\x81\x8D\x8F\x90\x9D", 6);
    SelectObject(hdc_, old);
    DeleteObject(ansi);
    expected += "B\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\n";
    finish();
    gdi::SetTextCodePage(kernel::CodePage::Ansi1252());

    std::string text = pdf_tools::Run("pdftotext -nopgbrk " + pdf_tools::Quote(pdf_) + " -");
    // One line per TextOut, in order; pdftotext ends the page with a blank
    // line.
    std::string lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines += line + "\n";
    EXPECT_EQ(lines, expected);

    std::string fonts = pdf_tools::Run("pdffonts " + pdf_tools::Quote(pdf_));
    EXPECT_NE(fonts.find("+DejaVuSans-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
    std::string check = pdf_tools::Run("qpdf --check " + pdf_tools::Quote(pdf_) + "; echo status $?");
    EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
}

// A picture with nothing drawn, or only shapes, is still a whole file, and
// holds no font.
TEST_F(PdfPicture, WithoutTextNoFont)
{
    REQUIRE_TOOL("pdffonts");
    REQUIRE_TOOL("qpdf");
    Rectangle(hdc_, 10, 10, 20, 20);
    finish();
    std::string fonts = pdf_tools::Run("pdffonts " + pdf_tools::Quote(pdf_));
    EXPECT_EQ(fonts.find("TrueType"), std::string::npos) << fonts;
    std::string check = pdf_tools::Run("qpdf --check " + pdf_tools::Quote(pdf_) + "; echo status $?");
    EXPECT_NE(check.find("status 0"), std::string::npos) << check;
    EXPECT_EQ(pdf_tools::Info(pdf_, "Page size"), "150 x 150 pts");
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

} // namespace
