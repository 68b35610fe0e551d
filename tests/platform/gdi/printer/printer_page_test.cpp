// The printer's pages, read back as other programs read them: poppler
// renders them without antialiasing at the printer's resolution (one pixel
// per device unit), takes their text out and reads the document's
// information; qpdf checks the file's structure. Their shapes follow the
// pixel rules every driver shares (tests/platform/gdi/pixel_rules_test.cpp).
#include <windows.h>

#include <win16_gdi/surface_dc.h>
#include "platform/gdi/printer/printer_dc.h"
#include "support/drawing_probes.h"
#include "support/pdf_tools.h"
#include "support/required_tool.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace drawing_probes;

class PrinterPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = testsupport::FreshTestFolder("printer-page-");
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

TEST_F(PrinterPage, TextIsDrawnInItsExtentWithOpaqueBackground)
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
TEST_F(PrinterPage, TextExtentsAnswerInLogicalUnits)
{
    SetMapMode(hdc_, MM_ANISOTROPIC);
    SetWindowExt(hdc_, 100, 100);
    SetViewportExt(hdc_, 200, 300);
    SetWindowOrg(hdc_, 5, 0);
    EXPECT_EQ(HIWORD(GetTextExtent(hdc_, "X", 1)), 14) << "extents answer in logical units";
}

TEST_F(PrinterPage, APageThatCannotBeRead)
{
    ExpectWriteOnly(hdc_, "a printed page cannot read what it holds");
}

// Each NEWFRAME ends a page; what is drawn after the last one is a page of
// its own, and nothing drawn there is no page. Every page keeps its text,
// and the file passes qpdf's checks.
TEST_F(PrinterPage, EveryFrameIsAPage)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    struct Case {
        const char* what;
        std::vector<const char*> frames; // the text of each, nullptr for none
        bool lastFrameEnded;
        std::vector<std::string> pages; // the text expected on each page
    } cases[] = {
        {"two frames", {"First page", "Second page"}, true, {"First page", "Second page"}},
        {"the last frame not ended", {"First page", "Second page"}, false, {"First page", "Second page"}},
        {"a frame left blank", {"First page", nullptr, "Third page"}, true, {"First page", "", "Third page"}},
        {"a job with nothing drawn", {nullptr}, false, {""}},
    };
    DeleteDC(hdc_);
    hdc_ = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(pdf_);
        HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str());
        ASSERT_NE(hdc, 0);
        EXPECT_EQ(Escape(hdc, STARTDOC, 4, "test", nullptr), 1);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            if (c.frames[i]) {
                Rectangle(hdc, 100, 100, 2000, 400);
                TextOut(hdc, 200, 200, c.frames[i], static_cast<int16_t>(lstrlen(c.frames[i])));
            }
            if (i + 1 < c.frames.size() || c.lastFrameEnded) {
                EXPECT_EQ(Escape(hdc, NEWFRAME, 0, nullptr, nullptr), 1);
            }
        }
        EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
        DeleteDC(hdc);

        std::string check = pdf_tools::QpdfCheck(pdf_);
        EXPECT_NE(check.find("No syntax or stream encoding errors"), std::string::npos) << check;
        EXPECT_NE(check.find("status 0"), std::string::npos) << check;
        ASSERT_EQ(pdf_tools::Info(pdf_, "Pages"), std::to_string(c.pages.size()));
        for (std::size_t page = 0; page < c.pages.size(); ++page) {
            std::string text = pdf_tools::PageText(pdf_, static_cast<int>(page + 1));
            if (c.pages[page].empty()) {
                EXPECT_EQ(text.find_first_not_of(" \n\f"), std::string::npos) << "page " << page + 1 << ": " << text;
            } else {
                EXPECT_NE(text.find(c.pages[page]), std::string::npos) << "page " << page + 1 << ": " << text;
            }
        }
    }
}

// The paper, upright or turned: the device's size in dots and millimetres,
// the page's in points, and a block drawn into the device's bottom-right
// corner lands in the page's.
TEST_F(PrinterPage, PaperUprightAndTurned)
{
    struct Case {
        const char* what;
        gdi::PaperSize paper;
        int dotsAcross, dotsDown, mmAcross, mmDown;
        const char* pageSize;
    } cases[] = {
        {"A4", gdi::PaperSize::a4(), 2480, 3508, 209, 297, "595.276 x 841.89 pts"},
        {"Letter", gdi::PaperSize::letter(), 2550, 3300, 215, 279, "612 x 792 pts"},
        {"A4 turned", {297.0, 210.0}, 3508, 2480, 297, 209, "841.89 x 595.276 pts"},
        {"Letter turned", {279.4, 215.9}, 3300, 2550, 279, 215, "792 x 612 pts"},
    };
    DeleteDC(hdc_);
    hdc_ = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str(), c.paper);
        ASSERT_NE(hdc, 0);
        POINT page{0, 0};
        EXPECT_EQ(Escape(hdc, GETPHYSPAGESIZE, 0, nullptr, &page), 1);
        EXPECT_EQ(page.x, c.dotsAcross);
        EXPECT_EQ(page.y, c.dotsDown);
        EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), c.dotsAcross);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), c.dotsDown);
        EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), c.mmAcross);
        EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), c.mmDown);
        EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
        EXPECT_EQ(GetDeviceCaps(hdc, BITSPIXEL), 24);
        EXPECT_EQ(GetDeviceCaps(hdc, PLANES), 1);
        Escape(hdc, STARTDOC, 4, "test", nullptr);
        PatBlt(hdc, static_cast<int16_t>(c.dotsAcross - 20), static_cast<int16_t>(c.dotsDown - 10), 20, 10, BLACKNESS);
        Escape(hdc, NEWFRAME, 0, nullptr, nullptr);
        EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
        DeleteDC(hdc);

        EXPECT_EQ(pdf_tools::Info(pdf_, "Page size").rfind(c.pageSize, 0), 0u) << pdf_tools::Info(pdf_, "Page size");
        auto corner =
            pdf_tools::Render(pdf_, 300, c.dotsAcross - 40, c.dotsDown - 20, 40, 20, (dir_ / "corner").string());
        ASSERT_EQ(corner.width, 40) << "pdftoppm (poppler-utils) could not render the page";
        ExpectPixels(corner, {{20, 10, kBlack, "the block's first dot"},
                              {39, 19, kBlack, "the page's last dot"},
                              {19, 10, kWhite, "left of the block"},
                              {20, 9, kWhite, "above the block"}});
    }
}

// The job's title (STARTDOC's, in ANSI, which is UTF-8 as the desktop's
// window texts are) is the document's, as readers show it: plain ASCII
// with the characters a PDF string escapes, letters beyond it, and a byte
// that is no UTF-8 as the replacement character.
TEST_F(PrinterPage, TheJobsTitleIsTheDocuments)
{
    REQUIRE_TOOL("pdfinfo");
    struct Case {
        const char* title;
        const char* shown; // UTF-8
    } cases[] = {
        {"Plotvue 1.0", "Plotvue 1.0"},
        {"a (b) \\ c", "a (b) \\ c"},
        {"Caf\xc3\xa9 \xe2\x82\xac", "Caf\xc3\xa9 \xe2\x82\xac"},
        {"Caf\xe9", "Caf\xef\xbf\xbd"},
    };
    DeleteDC(hdc_);
    hdc_ = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        HDC hdc = gdi::CreatePdfFileDC(pdf_.c_str());
        ASSERT_NE(hdc, 0);
        EXPECT_EQ(Escape(hdc, STARTDOC, static_cast<int16_t>(lstrlen(c.title)), c.title, nullptr), 1);
        EXPECT_EQ(Escape(hdc, ENDDOC, 0, nullptr, nullptr), 1);
        DeleteDC(hdc);
        EXPECT_EQ(pdf_tools::Info(pdf_, "Title"), c.shown);
    }
}

} // namespace
