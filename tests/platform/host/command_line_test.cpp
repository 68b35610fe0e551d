// The viewer's command line: its own options, Qt's (passed on with their
// values), "--", the file names, and the unknown option that is a usage
// error.
#include "platform/host/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using host::CommandLine;
using Action = CommandLine::Action;

// One row of the table: the words typed and what reading them must give. Rows are filled by
// position, so a row that expects a bad option has to write an empty list for qt first, as the
// "--bogus" row does.
struct Case {
    std::vector<std::string> words; // after argv[0]
    Action action;
    // Compared for every action, not only Run. Names read before the deciding option count:
    // "plan.gfl --arrows" still expects plan.gfl, while "-h route" expects none because reading
    // ends at -h.
    std::vector<std::string> files;
    std::vector<std::string> qt = {}; // after argv[0]
    // Compared in every row, so the empty default also checks that no option is reported as bad
    // where none is.
    std::string bad = {};
};

// clang-format off
const Case kCases[] = {
    {{},                                   Action::Run,        {}},
    {{"route"},                            Action::Run,        {"route"}},
    {{"a.gfl", "b.gfl"},                   Action::Run,        {"a.gfl", "b.gfl"}},
    {{"-"},                                Action::Run,        {"-"}},                 // a name
    {{"--", "-x.gfl"},                     Action::Run,        {"-x.gfl"}},
    {{"--", "--", "--help"},               Action::Run,        {"--", "--help"}},      // only the first ends options
    {{"route", "--", "-x"},                Action::Run,        {"route", "-x"}},
    {{"--help"},                           Action::Help,       {}},
    {{"-h", "route"},                      Action::Help,       {}},
    {{"route", "--version"},               Action::Version,    {"route"}},
    {{"--bogus"},                          Action::UsageError, {},                     {}, "--bogus"},
    {{"-x.gfl"},                           Action::UsageError, {},                     {}, "-x.gfl"},
    {{"plan.gfl", "--arrows"},             Action::UsageError, {"plan.gfl"},           {}, "--arrows"},
    {{"-platform", "offscreen", "route"},  Action::Run,        {"route"},              {"-platform", "offscreen"}},
    {{"--style", "fusion", "route"},       Action::Run,        {"route"},              {"--style", "fusion"}},
    {{"-style=fusion", "-reverse", "r"},   Action::Run,        {"r"},                  {"-style=fusion", "-reverse"}},
    {{"-display", ":7", "-geometry", "9x9+0+0", "-nograb"},
                                           Action::Run,        {},                     {"-display", ":7", "-geometry", "9x9+0+0", "-nograb"}},
    {{"-qwindowtitle", "-x.gfl"},          Action::Run,        {},                     {"-qwindowtitle", "-x.gfl"}}, // a value, not a name
    {{"-stylesheet"},                      Action::Run,        {},                     {"-stylesheet"}},       // its value missing: Qt's to say
    {{"-platformx"},                       Action::UsageError, {},                     {}, "-platformx"},
    {{"-style=x", "--", "-reverse"},       Action::Run,        {"-reverse"},           {"-style=x"}},
};
// clang-format on

TEST(CommandLine, OptionsQtsOptionsAndFileNames)
{
    for (const Case& c : kCases) {
        // A copy, because the table is const and argv needs pointers to writable characters.
        std::vector<std::string> words = c.words;
        words.insert(words.begin(), "plotvue");
        SCOPED_TRACE(testing::PrintToString(words));
        // These pointers lead into the strings of words, so words must not grow or change once
        // they are taken.
        std::vector<char*> argv;
        for (std::string& w : words)
            argv.push_back(w.data());
        // argv ends in a null pointer that argc does not count: "route" alone gives an argc of 2
        // and three pointers.
        argv.push_back(nullptr);
        CommandLine line = host::ReadCommandLine(static_cast<int>(words.size()), argv.data());
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.files, c.files);
        EXPECT_EQ(line.badOption, c.bad);
        if (c.action != Action::Run)
            continue;
        // Stops the test here if the list is empty, since front and back need an element.
        ASSERT_FALSE(line.qtArguments.empty());
        // Compares pointers, not text: the program name must be the caller's own argv[0].
        EXPECT_EQ(line.qtArguments.front(), argv[0]);
        EXPECT_EQ(line.qtArguments.back(), nullptr) << "ends as argv ends";
        // Drops the program name and the closing null, from which no string can be made: plotvue,
        // -style=x, null leaves just "-style=x".
        std::vector<std::string> qt(line.qtArguments.begin() + 1, line.qtArguments.end() - 1);
        EXPECT_EQ(qt, c.qt);
    }
    // -platform names the platform before QT_QPA_PLATFORM does.
    char name[] = "plotvue", option[] = "-platform", value[] = "offscreen";
    char* argv[] = {name, option, value, nullptr};
    EXPECT_EQ(host::ReadCommandLine(3, argv).platform, "offscreen");
}

} // namespace
