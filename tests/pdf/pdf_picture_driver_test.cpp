// The PDF picture driver, read back as other programs read its files:
// poppler renders the page (the GDI pixel rules, device pixel for device
// pixel at 96 dpi), takes its text out and lists its fonts; qpdf checks the
// file's structure.
#include <windows.h>

#include "platform/gdi/gdi_host.h"
#include "platform/gdi/core/text_code_page.h"
#include "platform/gdi/pdf/pdf_picture_dc.h"
#include "platform/gdi/text/code_page.h"
#include "printer/pdf_tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kWhite = 255, kBlack = 0, kGrey = 128;

bool Have(const char* tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

#define REQUIRE_TOOL(tool)                                                                                   \
    do {                                                                                                     \
        if (!Have(tool)) {                                                                                   \
            if (std::getenv("CI"))                                                                           \
                FAIL() << tool << " is missing";                                                             \
            GTEST_SKIP() << tool << " is not installed";                                                     \
        }                                                                                                    \
    } while (0)

class PdfPicture : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::path(::testing::TempDir()) /
               ("pdf-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        pdf_ = (dir_ / "picture.pdf").string();
        hdc_ = gdi::CreatePdfPictureDC(200, 200);
        ASSERT_NE(hdc_, 0);
        PatBlt(hdc_, 0, 0, 200, 200, WHITENESS);
        grey_ = CreateSolidBrush(RGB(kGrey, kGrey, kGrey));
    }
    void TearDown() override
    {
        if (hdc_)
            DeleteDC(hdc_);
        DeleteObject(grey_);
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

    struct Probe {
        int x, y, expected;
        const char* what;
    };
    static void expectPixels(const pdf_tools::Gray& image, const std::vector<Probe>& probes)
    {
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

TEST_F(PdfPicture, RectanglesLinesAndPolygonsFollowThePixelRules)
{
    SelectObject(hdc_, grey_);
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
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 0));
    HPEN old = static_cast<HPEN>(SelectObject(hdc_, dashed));
    MoveTo(hdc_, 100, 50);
    LineTo(hdc_, 190, 50);
    HPEN thick = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    SelectObject(hdc_, thick);
    MoveTo(hdc_, 100, 70);
    LineTo(hdc_, 190, 70);
    SelectObject(hdc_, old);
    DeleteObject(dashed);
    DeleteObject(thick);

    // A five-pointed star crosses itself: its centre is outside under the
    // alternate rule and inside under the winding rule.
    POINT star[5] = {{40, 80}, {60, 140}, {10, 100}, {70, 100}, {20, 140}};
    POINT star2[5];
    for (int i = 0; i < 5; ++i)
        star2[i] = {static_cast<int16_t>(star[i].x + 100), star[i].y};
    SelectObject(hdc_, grey_);
    SelectObject(hdc_, GetStockObject(NULL_PEN));
    Polygon(hdc_, star, 5);
    SetPolyFillMode(hdc_, WINDING);
    Polygon(hdc_, star2, 5);
    // A triangle with border and fill; one with the border only.
    SelectObject(hdc_, GetStockObject(BLACK_PEN));
    POINT filled[3] = {{10, 160}, {50, 160}, {10, 190}};
    Polygon(hdc_, filled, 3);
    SelectObject(hdc_, GetStockObject(NULL_BRUSH));
    POINT open[3] = {{110, 160}, {150, 160}, {110, 190}};
    Polygon(hdc_, open, 3);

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
        {100, 50, kBlack, "PS_DASH: the first dash"},
        {117, 50, kBlack, "PS_DASH: the first dash's last pixel"},
        {118, 50, kWhite, "PS_DASH: the gap"},
        {124, 50, kBlack, "PS_DASH: the second dash"},
        {140, 68, kBlack, "5 wide: two rows above"},
        {140, 72, kBlack, "5 wide: two rows below"},
        {140, 73, kWhite, "5 wide: not six"},
        {40, 112, kWhite, "ALTERNATE: the star's centre is a hole"},
        {40, 90, kGrey, "ALTERNATE: a point of the star"},
        {140, 112, kGrey, "WINDING: the star's centre is filled"},
        {10, 175, kBlack, "polygon: its border"},
        {20, 165, kGrey, "polygon: filled inside the border"},
        {110, 175, kBlack, "NULL_BRUSH polygon: its border"},
        {120, 165, kWhite, "NULL_BRUSH polygon: not filled"},
    });
}

TEST_F(PdfPicture, TextIsDrawnInItsExtentWithOpaqueBackground)
{
    DWORD extent = GetTextExtent(hdc_, "Hi", 2);
    int w = LOWORD(extent), h = HIWORD(extent);
    EXPECT_EQ(h, 16) << "the system font at its screen size";
    ASSERT_GT(w, 0);

    SelectObject(hdc_, GetStockObject(BLACK_BRUSH));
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
    if (image.width == 0)
        return;
    int ink = 0, outside = 0;
    for (int y = 150; y < 200; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (image.at(x, y) != kWhite)
                continue;
            bool inside = x >= 20 && x < 20 + w && y >= 155 && y < 155 + h;
            (inside ? ink : outside)++;
        }
    }
    EXPECT_GT(ink, 20);
    EXPECT_EQ(outside, 0);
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
    // A raster source: black, with a white pixel at (2,1).
    auto source = std::make_shared<gdi::RasterSurface>(8, 4, 0xFF000000u);
    source->setPixel(2, 1, 0xFFFFFFFFu);
    HDC memory = gdi::CreateSurfaceDC(source, nullptr);
    ASSERT_NE(memory, 0);
    EXPECT_EQ(BitBlt(hdc_, 100, 100, 8, 4, memory, 0, 0, SRCCOPY), TRUE);
    EXPECT_EQ(BitBlt(hdc_, 100, 120, 8, 4, memory, 6, 0, SRCCOPY), TRUE) << "the part inside the source";
    DeleteDC(memory);

    EXPECT_EQ(PatBlt(hdc_, 10, 10, 30, 20, BLACKNESS), TRUE);
    EXPECT_EQ(PatBlt(hdc_, 20, 15, 10, 5, WHITENESS), TRUE);
    EXPECT_EQ(PatBlt(hdc_, 0, 0, 5, 5, DSTINVERT), FALSE) << "a page cannot read what it holds";
    EXPECT_EQ(SetPixel(hdc_, 60, 60, RGB(0, 0, 0)), RGB(0, 0, 0));
    EXPECT_EQ(SetPixel(hdc_, 200, 60, RGB(0, 0, 0)), CLR_INVALID) << "outside the picture";
    EXPECT_EQ(GetPixel(hdc_, 60, 60), CLR_INVALID);
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 1, nullptr);
    EXPECT_EQ(SelectObject(hdc_, bitmap), 0) << "only memory DCs take bitmaps";
    DeleteObject(bitmap);

    // (Poppler resamples images onto its own grid and may widen them by a
    // pixel, so the block's place and size are checked to a pixel, and its
    // white pixel as the lightest one.)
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
    expectPixels(image, {
        {100, 100, kBlack, "copied block, top-left"},
        {106, 103, kBlack, "copied block, near its bottom-right"},
        {110, 100, kWhite, "right of the block"},
        {100, 105, kWhite, "below the block"},
        {99, 100, kWhite, "left of the block"},
        {100, 121, kBlack, "clipped block: the columns inside the source"},
        {103, 121, kWhite, "clipped block: nothing beyond the source"},
        {10, 10, kBlack, "BLACKNESS"},
        {39, 29, kBlack, "BLACKNESS, last pixel"},
        {40, 29, kWhite, "BLACKNESS, right edge left out"},
        {20, 15, kWhite, "WHITENESS over it"},
        {30, 15, kBlack, "WHITENESS, right edge left out"},
        {60, 60, kBlack, "SetPixel"},
        {61, 60, kWhite, "SetPixel is one pixel"},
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
    hdc_ = gdi::CreatePdfPictureDC(600, 200);
    ASSERT_NE(hdc_, 0);
    const gdi::text::CodePage& page = gdi::text::CodePage::Oem850();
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
        expected += page.toUtf8(line.data(), line.size()) + "\n";
    }
    // The same glyph for two characters keeps both: the letter A twice,
    // and the default glyph for a control byte.
    TextOut(hdc_, 0, 170, "AA\x01", 3);
    expected += "AA\xEF\xBF\xBD\n";
    finish();
    gdi::SetTextCodePage(gdi::text::CodePage::Ansi1252());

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

} // namespace
