// Titles as PDF text strings: plain ASCII literal with its escapes, all
// else UTF-16BE, broken UTF-8 as U+FFFD. (Readers showing such titles:
// tests/platform/gdi/printer/printer_page_test.cpp.)
#include "platform/gdi/pdf/pdf_text_string.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PdfTextString, AsciiLiteralElseUtf16)
{
    struct Case {
        std::string utf8;
        std::string pdf;
    } cases[] = {
        {"Plotvue 1.0", "(Plotvue 1.0)"},
        {"", "()"},
        {"a(b)c\\d", "(a\\(b\\)c\\\\d)"},
        {"tab\there", "<FEFF00740061006200090068006500720065>"},
        {"Caf\xC3\xA9", "<FEFF00430061006600E9>"},
        {"\xE2\x82\xAC", "<FEFF20AC>"},
        {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},         // beyond the BMP: a surrogate pair
        {"\xC3", "<FEFFFFFD>"},                         // cut short
        {"\xC0\xAF", "<FEFFFFFDFFFD>"},                 // an overlong form
        {"\xED\xA0\x80", "<FEFFFFFDFFFDFFFD>"},         // a surrogate written as UTF-8
        {"\xF4\x90\x80\x80", "<FEFFFFFDFFFDFFFDFFFD>"}, // beyond U+10FFFF
        {"a\xFF"
         "b",
         "<FEFF0061FFFD0062>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        EXPECT_EQ(gdi::pdf::PdfTextString(c.utf8), c.pdf);
    }
}

} // namespace
