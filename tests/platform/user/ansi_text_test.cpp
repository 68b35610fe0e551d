// ANSI text (UTF-8) to Qt and back: what a widget shows, and the bytes a
// widget's text gives back after the user changed part of it.
#include "platform/user/text/ansi_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AnsiText, ShownAsUtf8WithTheReplacementCharacter)
{
    EXPECT_EQ(user::FromAnsi("donn\xC3\xA9"
                             "es/caf\xC3\xA9.gfl"),
              QString::fromUtf8("données/café.gfl"));
    EXPECT_EQ(user::FromAnsi("caf\xE9.gfl"), QString::fromUtf8("caf\uFFFD.gfl"));
    EXPECT_EQ(user::FromAnsi("caf\xC3\xA9", 4), QString::fromUtf8("caf\uFFFD")) << "half a character";
    EXPECT_EQ(user::ToAnsi(QString::fromUtf8("café €")), "caf\xC3\xA9 \xE2\x82\xAC");
}

// The characters the user left alone keep their bytes, those of a name that
// is not UTF-8 included; only what was typed is new.
TEST(AnsiText, BytesAroundAChangeAreKept)
{
    // clang-format off
    struct Case {
        std::string before;
        QString now;
        std::string bytes;
    } cases[] = {
        {"caf\xE9.gfl",        QString::fromUtf8("caf\uFFFD.gfl"),     "caf\xE9.gfl"},       // untouched
        {"caf\xE9",            QString::fromUtf8("caf\uFFFD.gfl"),     "caf\xE9.gfl"},       // typed after
        {"caf\xE9.gfl",        QString::fromUtf8("../caf\uFFFD.gfl"),  "../caf\xE9.gfl"},    // typed before
        {"\xFF-\xFE",          QString::fromUtf8("\uFFFD+\uFFFD"),     "\xFF+\xFE"},         // between two
        {"a\xFF" "b",          QString::fromUtf8("ab"),                "ab"},                // one deleted
        {"\xFF\xFE",           QString::fromUtf8("\uFFFD"),            "\xFF"},
        {"",                   QString::fromUtf8("\uFFFD"),            "\xEF\xBF\xBD"},      // typed itself
        {"caf\xC3\xA9",        QString::fromUtf8("cafés"),             "caf\xC3\xA9s"},
        {"\xF0\x9F\x98\x80",   QString::fromUtf8("\U0001F601"),        "\xF0\x9F\x98\x81"},  // a pair's second half
        {"caf\xE9",            QString(),                              ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.before) + " -> " + c.now.toStdString());
        EXPECT_EQ(user::ToAnsiKeeping(c.now, c.before), c.bytes);
    }
}

} // namespace
