// Window text is UTF-8: the characters AnsiNext and AnsiPrev step over
// (an ill-formed part of a text is one character, one U+FFFD), where a cut
// to a buffer falls, and the text in UTF-16 and back.
#include <windows.h>

#include "platform/kernel/window_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace wt = kernel::window_text;

struct Steps {
    const char* text;
    std::vector<int> starts; // where each character starts, then the end
    const char16_t* shown;   // the text in UTF-16
};

// clang-format off
const Steps kSteps[] = {
    {"abc",                      {0, 1, 2, 3},          u"abc"},
    {"caf\xC3\xA9",              {0, 1, 2, 3, 5},       u"caf\u00E9"},
    {"\xE2\x82\xAC" "5",         {0, 3, 4},             u"\u20AC" "5"},
    {"\xF0\x9F\x98\x80x",        {0, 4, 5},             u"\U0001F600x"},
    {"caf\xE9",                  {0, 1, 2, 3, 4},       u"caf\uFFFD"},      // Latin-1, not UTF-8
    {"\xE9\x81.",                {0, 2, 3},             u"\uFFFD."},        // a sequence broken off
    {"\xE2\x82",                 {0, 2},                u"\uFFFD"},         // cut short by the end
    {"\x80\xBF",                 {0, 1, 2},             u"\uFFFD\uFFFD"},   // continuation bytes alone
    {"\xC0\xAF",                 {0, 1, 2},             u"\uFFFD\uFFFD"},   // overlong '/'
    {"\xED\xA0\x80",             {0, 1, 2, 3},          u"\uFFFD\uFFFD\uFFFD"}, // a surrogate's half
    {"\xF4\x90\x80\x80",         {0, 1, 2, 3, 4},       u"\uFFFD\uFFFD\uFFFD\uFFFD"}, // past U+10FFFF
    {"\xF0\x9F\x98\x80\x80",     {0, 4, 5},             u"\U0001F600\uFFFD"},
    {"a\x80\x80\x80\x80\x80" "b", {0, 1, 2, 3, 4, 5, 6, 7}, u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD" "b"},
    {"\xFF\xC3\xA9\xFE",         {0, 1, 3, 4},          u"\uFFFD\u00E9\uFFFD"},
    {"",                         {0},                   u""},
};
// clang-format on

TEST(WindowText, AnsiNextAndAnsiPrevStepOverWholeCharacters)
{
    for (const Steps& c : kSteps) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        LPCSTR text = c.text;
        std::vector<int> forward{0};
        for (LPCSTR p = text; *p; p = AnsiNext(p))
            forward.push_back(static_cast<int>(AnsiNext(p) - text));
        EXPECT_EQ(forward, c.starts);
        LPCSTR end = text + lstrlen(text);
        EXPECT_EQ(AnsiNext(end), end) << "never past the terminator";

        std::vector<int> backward{static_cast<int>(end - text)};
        for (LPCSTR p = end; p > text; p = AnsiPrev(text, p))
            backward.insert(backward.begin(), static_cast<int>(AnsiPrev(text, p) - text));
        EXPECT_EQ(backward, c.starts);
        EXPECT_EQ(AnsiPrev(text, text), text) << "never before the start";

        EXPECT_EQ(wt::ToUtf16(c.text), std::u16string(c.shown));
    }
    // A step back from inside a character lands on its start.
    const char euro[] = "a\xE2\x82\xAC";
    EXPECT_EQ(wt::PreviousCharacterStart(euro, 3), 1u);
}

TEST(WindowText, ACutToABufferNeverSplitsACharacter)
{
    // clang-format off
    struct Case {
        const char* text;
        std::size_t size;     // of the buffer, the terminator included
        const char* kept;
    } cases[] = {
        {"caf\xC3\xA9",          6, "caf\xC3\xA9"},  // fits whole
        {"caf\xC3\xA9",          5, "caf"},          // half of the e acute left out
        {"caf\xC3\xA9",          4, "caf"},
        {"\xE2\x82\xAC\xE2\x82\xAC", 6, "\xE2\x82\xAC"},
        {"\xE2\x82\xAC",         3, ""},
        {"\xF0\x9F\x98\x80",     4, ""},
        {"caf\xE9.gfl",          5, "caf\xE9"},      // an ill-formed byte is one character
        {"\xE9\x81.",            2, ""},             // so is a broken-off sequence
        {"a\x80\x80" "b",        3, "a\x80"},
        {"abc",                  1, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)) + " in " + std::to_string(c.size));
        std::string buffer(c.size + 2, '#');
        std::size_t copied = wt::CopyCut(buffer.data(), c.size, c.text);
        EXPECT_EQ(std::string(buffer.c_str()), c.kept);
        EXPECT_EQ(copied, std::string(c.kept).size());
        EXPECT_EQ(buffer[c.size], '#') << "nothing written past the buffer";
    }
}

TEST(WindowText, Utf16BackToUtf8AndWellFormedText)
{
    EXPECT_EQ(wt::FromUtf16(u"caf\u00E9 \u20AC \U0001F600"), "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80");
    EXPECT_EQ(wt::FromUtf16(std::u16string{u'a', char16_t(0xD83D), u'b', char16_t(0xDC00)}), "a\xEF\xBF\xBD"
                                                                                             "b\xEF\xBF\xBD")
        << "lone halves of pairs";
    EXPECT_EQ(wt::WellFormed("caf\xC3\xA9 caf\xE9 \xE9\x81."), "caf\xC3\xA9 caf\xEF\xBF\xBD \xEF\xBF\xBD.");

    std::vector<std::size_t> offsets;
    EXPECT_EQ(wt::ToUtf16("\xFF\xF0\x9F\x98\x80\xC3\xA9", &offsets), u"\uFFFD\U0001F600\u00E9");
    EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1, 1, 5, 7}));
}

} // namespace
