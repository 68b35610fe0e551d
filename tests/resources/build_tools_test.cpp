// The build tools refuse bad input with a message naming the line, and the
// export table tool numbers exports without an ordinal.
#include "support/process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// One finished run of a tool: the status that testsupport::Shell returned, 0 for accepted input
// and 1 for refused input, and what the tool wrote to standard error.
struct ToolRun {
    int status;
    std::string errors;
};

class BuildTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("plotvue-tools-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Write(const std::string& name, const std::string& text)
    {
        fs::path path = dir_ / name;
        // The temporary stream closes at the end of this statement, so the text is in the file
        // before a tool is started on it. Opening truncates, so a loop can reuse one name for its
        // cases.
        std::ofstream(path) << text;
        return path;
    }

    // The arguments go into the shell command as they stand: the caller does the quoting, and a
    // path must hold no character that is special to the shell.
    ToolRun Tool(const std::string& tool, const std::string& arguments)
    {
        fs::path errors = dir_ / "errors.txt";
        std::string command =
            std::string(PLOTVUE_BINARY_DIR) + "/tools/build/" + tool + " " + arguments + " 2>" + errors.string();
        // The redirection empties errors.txt on each run, so a message from an earlier case cannot
        // satisfy a later one.
        int status = testsupport::Shell(command);
        std::ifstream in(errors);
        std::stringstream text;
        text << in.rdbuf();
        return {status, text.str()};
    }

    std::string Read(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path dir_;
};

} // namespace

TEST_F(BuildTools, IconFromTextRefusesBadDrawings)
{
    const std::string head = "size 4 2\nlegend . transparent\nlegend K 0\n";
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"short row", head + "pixels\nKKKK\nKK.\n", ":6: row is 3 characters"},
        {"unknown character", head + "pixels\nKKKK\nKKXK\n", ":6: character 'X'"},
        {"missing row", head + "pixels\nKKKK\n", "expected 2 rows"},
        {"extra row", head + "pixels\nKKKK\nKKKK\nKKKK\n", ":7: more rows"},
        {"index 16", "size 4 2\nlegend K 16\n", ":2: palette index"},
        {"no size", "legend K 0\npixels\n", "pixels before size"},
        {"size 0", "size 0 2\n", ":1: size needs"},
        {"unknown line", "colour K 0\n", ":1: unknown line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path input = Write("icon.txt", c.text);
        ToolRun run = Tool("icon_from_text", input.string() + " " + (dir_ / "icon.ico").string());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }
    fs::path good = Write("icon.txt", head + "pixels\nK..K\n.KK.\n");
    // The file comes to 142 bytes: four pixels need 2 bytes of colour and 1 of mask a row, and
    // each row is padded to 4.
    EXPECT_EQ(Tool("icon_from_text", good.string() + " " + (dir_ / "icon.ico").string()).status, 0);
    // Directory, header, 16 colours, 2 rows of colour bits and of mask bits.
    EXPECT_EQ(fs::file_size(dir_ / "icon.ico"), 6u + 16 + 40 + 64 + 2 * 4 + 2 * 4);
}

TEST_F(BuildTools, ExportsFromDefRefusesBadDefinitions)
{
    // The leading space lets this follow the output path directly, and the quotes keep the shell
    // from acting on the parentheses. C has no signature on purpose.
    const std::string sig = " --signature 'A=void (void)' --signature 'B=void (void)'";
    struct Case {
        const char* what;
        std::string def;
        std::string options;
        const char* message;
    };
    const Case cases[] = {
        {"ordinal twice", "NAME M\nEXPORTS\n A @1\n B @1\n", sig, ":4: ordinal 1 is used twice"},
        {"name twice", "NAME M\nEXPORTS\n A @1\n A @2\n", sig, ":4: A is exported twice"},
        {"ordinal 0", "NAME M\nEXPORTS\n A @0\n", sig, ":3: bad ordinal"},
        {"no signature", "NAME M\nEXPORTS\n A @1\n C @2\n", sig, "no --signature given for the export C"},
        {"no name", "EXPORTS\n A @1\n", sig, "no NAME statement"},
        {"unquoted description", "NAME M\nDESCRIPTION text\n", sig, ":2: DESCRIPTION needs a quoted text"},
        {"heap too large", "NAME M\nHEAPSIZE 70000\n", sig, ":2: HEAPSIZE needs a number"},
        {"unknown statement", "NAME M\nSTACK 10\n", sig, ":2: unknown statement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::path def = Write("m.def", c.def);
        ToolRun run = Tool("exports_from_def", def.string() + " " + (dir_ / "m.cpp").string() + c.options);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.errors.find(c.message), std::string::npos) << run.errors;
    }

    // Comments are skipped; an export without an ordinal gets the first free one.
    fs::path def = Write("m.def", "; module\nNAME M ; the name\nDESCRIPTION 'say ;-)'\nEXPORTS\n  A\n  B @1\n");
    // ASSERT, because the checks below read the m.cpp that this run writes.
    ASSERT_EQ(Tool("exports_from_def", def.string() + " " + (dir_ / "m.cpp").string() + sig).status, 0);
    std::string text = Read(dir_ / "m.cpp");
    // A comes first in the file but gets 2, since B claims 1: explicit ordinals count before free
    // ones are given out.
    EXPECT_NE(text.find("{\"A\", 2, "), std::string::npos) << text;
    EXPECT_NE(text.find("{\"B\", 1, "), std::string::npos) << text;
    // A semicolon inside the quotes belongs to the text and starts no comment.
    EXPECT_NE(text.find("definition.description = \"say ;-)\";"), std::string::npos) << text;
    EXPECT_NE(text.find("extern void A(void);"), std::string::npos) << text;
}
