// The code page of plotvue-export's outputs: examples/languages.gfl holds
// accented letters and a box-drawing frame in code page 850 bytes. Every
// format shows them as those letters, and --code-page 1252 gives the
// Windows-1252 reading of the same bytes; the bytes themselves (JSON's
// "lines", the metafile's TextOut records) never change.
#include "support/process.h"
#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>
#include "support/required_tool.h"
#include "support/svg_text_contents.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string tool = PLOTVUE_EXPORT;
// Pasted unquoted into a shell command, as is the tool's path, so neither may hold blanks or shell
// characters.
const std::string fixture = std::string(PLOTVUE_SOURCE_DIR) + "/examples/languages.gfl";

// The lines of the fixture as drawn, node by node, in each reading.
// clang-format off
const std::vector<std::string> kAs850 = {
    "Caf\xC3\xA9 cr\xC3\xA8me", "Stra\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e", "Fran\xC3\xA7" "ais",
    "sch\xC3\xB6n & B\xC3\xA4r", "Ma\xC3\xB1" "ana", "ESPA\xC3\x91" "A", "\xE2\x95\x94\xE2\x95\x90 Box \xE2\x95\x90\xE2\x95\x97",
};
// clang-format on
// clang-format off
const std::vector<std::string> kAs1252 = {
    "Caf\xE2\x80\x9A cr\xC5\xA0me", "Stra\xC3\xA1" "e", "Gr\xEF\xBF\xBD\xC3\xA1" "e", "Fran\xE2\x80\xA1" "ais",
    "sch\xE2\x80\x9Dn & B\xE2\x80\x9Er", "Ma\xC2\xA4" "ana", "ESPA\xC2\xA5" "A", "\xC3\x89\xC3\x8D Box \xC3\x8D\xC2\xBB",
};
// clang-format on

std::string ReadFile(const fs::path& path)
{
    // A file that cannot be opened reads as an empty string, so a missing export shows up as a
    // failed comparison.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Escaped(std::string text)
{
    // The search resumes one past the ampersand just written, so the new &amp; is not escaped
    // again: "a & b" becomes "a &amp; b" and the loop ends. The expected lines hold no angle
    // brackets, so the ampersand is enough.
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1))
        text.replace(at, 1, "&amp;");
    return text;
}

// The strings of one JSON array field of every node, as written.
std::vector<std::string> JsonArrays(const std::string& json, const std::string& field)
{
    std::vector<std::string> arrays;
    // Quotes, colon and bracket together match a whole field name followed by an array.
    std::string key = "\"" + field + "\": [";
    // An array ends at the first closing bracket, so this suits only fields whose strings hold
    // none, as is true of the fixture's lines.
    for (std::size_t at = json.find(key); at != std::string::npos; at = json.find(key, at + 1))
        arrays.push_back(json.substr(at + key.size(), json.find(']', at) - at - key.size()));
    return arrays;
}

// Gives each test its own folder, where its exports are written and which is removed with them
// afterwards.
class ExportCodePage : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testsupport::FreshTestFolder("export-code-page-"); }
    void TearDown() override { fs::remove_all(dir_); }

    // The fixture in one format; codePage empty for the default.
    std::string Export(const std::string& format, const std::string& codePage = "")
    {
        // The code page is part of the name, so one test can hold several exports of a format side
        // by side: out-.svg, out-850.svg and out-1252.svg.
        fs::path out = dir_ / ("out-" + codePage + "." + format);
        std::string command = tool + " -f " + format + (codePage.empty() ? "" : " --code-page " + codePage) + " -o " +
                              out.string() + " " + fixture;
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        // After a failed export the test goes on with the path.
        EXPECT_EQ(testsupport::Shell(command.c_str()), 0) << command;
        return out.string();
    }

    fs::path dir_;
};

TEST_F(ExportCodePage, SvgTextIsTheLettersOfTheCodePage)
{
    std::vector<std::string> as850, as1252;
    for (const std::string& line : kAs850)
        as850.push_back(Escaped(line));
    for (const std::string& line : kAs1252)
        as1252.push_back(Escaped(line));
    EXPECT_EQ(SvgTextContents(ReadFile(Export("svg"))), as850);
    EXPECT_EQ(SvgTextContents(ReadFile(Export("svg", "850"))), as850);
    // Byte 0x81 is ü in code page 850 but has no character in Windows-1252, so U+FFFD is expected
    // there.
    EXPECT_EQ(SvgTextContents(ReadFile(Export("svg", "1252"))), as1252);
}

TEST_F(ExportCodePage, PdfTextReadsBackAsTheLetters)
{
    REQUIRE_TOOL("pdftotext");
    struct Case {
        std::string codePage;
        const std::vector<std::string>& lines;
    } cases[] = {{"", kAs850}, {"1252", kAs1252}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string text = (dir_ / "page.txt").string();
        ASSERT_EQ(testsupport::Shell(("pdftotext " + Export("pdf", c.codePage) + " " + text).c_str()), 0);
        std::string page = ReadFile(text);
        // Lines are looked up one by one, so the order and spacing pdftotext chooses do not
        // matter.
        for (const std::string& line : c.lines)
            EXPECT_NE(page.find(line), std::string::npos) << line << " in\n" << page;
    }
}

TEST_F(ExportCodePage, JsonKeepsTheBytesAndShowsTheLettersDrawn)
{
    std::string as850 = ReadFile(Export("json")), as1252 = ReadFile(Export("json", "1252"));
    EXPECT_NE(as850.find("\"codePage\": 850,"), std::string::npos) << as850;
    EXPECT_NE(as1252.find("\"codePage\": 1252,"), std::string::npos) << as1252;
    EXPECT_EQ(JsonArrays(as850, "lines"), JsonArrays(as1252, "lines")) << "the bytes, whatever the code page";
    EXPECT_EQ(JsonArrays(as850, "text"), JsonArrays(as1252, "text"));
    EXPECT_NE(as850.find("\"lines\": [\"Stra\xC3\xA1"
                         "e\", \"Gr\\u0081\xC3\xA1"
                         "e\"]"),
              std::string::npos)
        << "0x9C separates the two lines and belongs to neither";

    // Writes count lines from index from as JsonArrays returns them, quoted and parted by a comma
    // and a blank. The range must lie within lines.
    auto joined = [](const std::vector<std::string>& lines, std::size_t from, std::size_t count) {
        std::string out;
        for (std::size_t k = from; k < from + count; ++k)
            out += (k > from ? ", \"" : "\"") + lines[k] + "\"";
        return out;
    };
    // Lines per node in file order; they must add up to the eight entries of kAs850 and kAs1252.
    const std::size_t perNode[] = {1, 2, 2, 2, 1};
    std::vector<std::string> expected850, expected1252;
    // The step adds the finished node's count before moving to the next node, so k starts at 0, 1,
    // 3, 5 and 7. Node 1 thus takes entries 1 and 2, Straße and Grüße.
    for (std::size_t node = 0, k = 0; node < 5; k += perNode[node++]) {
        expected850.push_back(joined(kAs850, k, perNode[node]));
        expected1252.push_back(joined(kAs1252, k, perNode[node]));
    }
    EXPECT_EQ(JsonArrays(as850, "displayLines"), expected850);
    EXPECT_EQ(JsonArrays(as1252, "displayLines"), expected1252);
}

// The metafile keeps the bytes; its font record's character set says
// which code page they are in: OEM_CHARSET (255) for 850, ANSI_CHARSET (0)
// for 1252.
TEST_F(ExportCodePage, WmfKeepsTheBytesAndNamesTheirCharacterSet)
{
    struct Case {
        std::string codePage;
        int charSet;
    } cases[] = {{"", 255}, {"1252", 0}};
    std::vector<std::vector<std::string>> texts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        std::string bytes = ReadFile(Export("wmf", c.codePage));
        gdi::MetaRecordList list =
            gdi::ReadMetaRecords(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(list.headerValid);
        std::vector<int> charSets;
        std::vector<std::string> drawn;
        for (const gdi::MetaRecord& r : list.records) {
            // Word 6 of the font record holds the strikeout flag in its low byte and the character
            // set in its high byte, so 0xFF00 gives 255. The size check keeps the index in range.
            if (r.function == gdi::ToWord(gdi::RecordFunction::CreateFontIndirect) && r.params.size() > 6)
                charSets.push_back(r.params[6] >> 8);
            if (r.function == gdi::ToWord(gdi::RecordFunction::TextOut)) {
                ASSERT_FALSE(charSets.empty()) << "a font record comes before the first text";
                std::optional<gdi::TextOutParams> call = gdi::DecodeTextOut(r.params);
                ASSERT_TRUE(call);
                drawn.push_back(call->text);
            }
        }
        // Comparing the whole list also demands that the metafile has exactly one such font
        // record.
        EXPECT_EQ(charSets, std::vector<int>{c.charSet});
        texts.push_back(drawn);
    }
    // Stops here on a wrong count, since the next checks index the first and eighth text.
    ASSERT_EQ(texts[0].size(), 8u);
    EXPECT_EQ(texts[0][0], "Caf\x82 cr\x8Ame");
    EXPECT_EQ(texts[0][7], "\xC9\xCD Box \xCD\xBB");
    // Same bytes under both code pages: 0x82 stays 0x82, whether the character set makes it é or a
    // low quotation mark.
    EXPECT_EQ(texts[0], texts[1]);
}

} // namespace
