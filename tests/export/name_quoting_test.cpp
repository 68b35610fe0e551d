// Names in messages: plain ones as they are, any other quoted as coreutils
// quotes a name for a shell, so that it can neither drive the terminal nor
// split a message.
#include "command_line/name_quoting.h"

#include <gtest/gtest.h>

#include <string>

using plotvue_export::one_line;
using plotvue_export::quoted_name;

TEST(NameQuoting, PlainNamesStayAndOthersAreQuoted)
{
    // clang-format off
    struct Case {
        std::string name, shown;
    } cases[] = {
        {"route.gfl", "route.gfl"},
        {"my diagrams/it's.gfl", "my diagrams/it's.gfl"},
        {"caf\xC3\xA9.gfl", "caf\xC3\xA9.gfl"},
        {"", ""},
        {"a\nb.gfl", "'a'$'\\n''b.gfl'"},
        {"x\x1B[2J.gfl", "'x'$'\\033''[2J.gfl'"},
        {"\t", "$'\\t'"},
        {"it's\n", "'it'\\''s'$'\\n'"},
        {"caf\xE9.gfl", "'caf'$'\\351''.gfl'"},
        {"\x7F\xC2\x85", "$'\\177\\302\\205'"},               // DEL, then NEL (a C1 control)
        {"a\xE2\x80\xAE" "b", "'a'$'\\342\\200\\256''b'"},     // right-to-left override
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(quoted_name(c.name), c.shown) << testing::PrintToString(c.name);
}

TEST(NameQuoting, OneLineEscapesWithoutQuotes)
{
    EXPECT_EQ(one_line("cannot open a.gfl: No such file"), "cannot open a.gfl: No such file");
    EXPECT_EQ(one_line("unknown format 'a\nb'"), "unknown format 'a$'\\n'b'");
}
