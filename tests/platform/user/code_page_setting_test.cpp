// The viewer's text code page from WIN.INI ([Plotvue] CodePage): 850 unless
// the value names 1252, and once applied, what the system font reads.
#include <windows.h>

#include <win16_gdi/text_code_page.h>
#include "platform/user/text/code_page_setting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test writes an ini file of its own, found through PLOTVUE_WININI, and checks the number
// read from it or the font that results once it is applied. The applied code page belongs to the
// whole process, so TearDown puts 850 back for the next test. Both tests rewrite the file and ask
// again, so they count on the setting being read anew at each call.
class CodePageSetting : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A file of this test's own: ctest runs the tests of this fixture
        // side by side.
        ini_ = (fs::path(::testing::TempDir()) /
                ("code-page-setting-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "-" + std::to_string(getpid()) + ".ini"))
                   .string();
        setenv("PLOTVUE_WININI", ini_.c_str(), 1);
    }
    void TearDown() override
    {
        gdi::SetTextCodePage(kernel::CodePage::Oem850());
        unsetenv("PLOTVUE_WININI");
        fs::remove(ini_);
    }
    // Opening truncates, so a second Write replaces the first text. The stream closes at the end
    // of the statement, before the setting is read, and binary mode keeps a case's line ends as
    // given.
    void Write(const std::string& text) { std::ofstream(ini_, std::ios::binary) << text; }

    std::string ini_;
};

TEST_F(CodePageSetting, OnlyTheValuesWeHaveChooseAndAnythingElseIs850)
{
    struct Case {
        const char* ini;
        int expected;
    } cases[] = {
        {nullptr, 850}, // no WIN.INI at all
        {"[windows]\nDevice=PDF,CUPS,FILE:/tmp/x.pdf\n", 850},
        {"[Plotvue]\nCodePage=850\n", 850},
        {"[Plotvue]\nCodePage=1252\n", 1252},
        {"[plotvue]\r\ncodepage = 1252 \r\n", 1252}, // names in any case, blanks around
        {"[Plotvue]\nCodePage=437\n", 850},
        {"[Plotvue]\nCodePage=1250\n", 850},
        {"[Plotvue]\nCodePage=\n", 850},
        {"[Plotvue]\nCodePage=ANSI\n", 850},
        {"[Plotvue]\nCodePage=-1252\n", 850},
        {"[Plotvue]\nCodePage=1252abc\n", 1252}, // GetProfileInt's leading digits
        {"[Plotvue]\nCodePage=12520\n", 850},
        {"[Other]\nCodePage=1252\n", 850},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "(no file)");
        // Removed before each case, so the one without text finds no file wherever it stands in
        // the table.
        fs::remove(ini_);
        if (c.ini)
            Write(c.ini);
        EXPECT_EQ(user::CodePageSetting().number(), c.expected);
    }
}

TEST_F(CodePageSetting, AppliedItIsWhatTheSystemFontReads)
{
    HDC dc = CreateCompatibleDC(0);
    HFONT ansi = CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    // Measures with whichever font the DC has at the time of the call.
    auto width = [dc](const char* text) { return LOWORD(GetTextExtent(dc, text, 1)); };
    LOGFONT lf;

    Write("[Plotvue]\nCodePage=1252\n");
    user::ApplyCodePageSetting();
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfCharSet, ANSI_CHARSET);
    // No font has been selected yet, so the DC measures with its default, the system font.
    int systemQuote = width("\x82"); // 1252: a low quotation mark
    SelectObject(dc, ansi);
    EXPECT_EQ(width("\x82"), systemQuote);
    // Selected before the setting changes and not again, so the later width shows the new page
    // reaching a font already in a DC.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));

    Write("[Plotvue]\nCodePage=oops\n");
    user::ApplyCodePageSetting();
    ASSERT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfCharSet, OEM_CHARSET);
    EXPECT_NE(width("\x82"), systemQuote) << "850: an é, on the same DC and font handle";
    SelectObject(dc, ansi);
    EXPECT_EQ(width("\x82"), systemQuote) << "an ANSI font stays ANSI";

    // The font has to be out of the DC before it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(ansi);
    DeleteDC(dc);
}

} // namespace
