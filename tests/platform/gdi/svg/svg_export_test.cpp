// plotvue-export's SVG pictures: well-formed XML for every example, and a
// <text> element per drawn line holding that line's characters.
#include "support/process.h"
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
const std::string examples = std::string(PLOTVUE_SOURCE_DIR) + "/examples";

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SvgExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOL("xmllint");
        dir_ = testsupport::FreshTestFolder("svg-export-");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Exports the diagram to SVG; the document, or "" when the export failed.
    std::string Export(const fs::path& input)
    {
        fs::path out = dir_ / (input.stem().string() + ".svg");
        if (testsupport::Shell((tool + " -o " + out.string() + " " + input.string() + " 2>/dev/null").c_str()) != 0)
            return "";
        EXPECT_EQ(testsupport::Shell(("xmllint --noout " + out.string()).c_str()), 0)
            << out << " is not well-formed XML";
        return ReadFile(out);
    }

    fs::path dir_;
};

TEST_F(SvgExport, EveryExampleIsWellFormedWithItsTextAsText)
{
    int count = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".gfl")
            continue;
        ++count;
        std::string svg = Export(entry.path());
        ASSERT_FALSE(svg.empty()) << entry.path();
        EXPECT_FALSE(SvgTextContents(svg).empty()) << entry.path();
        EXPECT_EQ(svg.find("<use"), std::string::npos) << "no glyph outlines in " << entry.path();
    }
    EXPECT_GT(count, 0);
}

TEST_F(SvgExport, EachDrawnLineIsOneTextElementWithItsCharacters)
{
    // Three nodes with four lines between them: an é (code page 850), markup
    // characters, spaces kept; the last node has no shape, only its text.
    fs::path input = dir_ / "chars.gfl";
    // clang-format off
    std::ofstream(input, std::ios::binary) << "3\n"
                                              "Caf\x82 & tea\\<b>  two</b>\n" "1\n" "100\n" "40\n"
                                              "Fish \"&\" chips\n" "5\n" "100\n" "120\n"
                                              "just text\n" "2\n" "100\n" "200\n"
                                              "0\n";
    // clang-format on
    std::string svg = Export(input);
    ASSERT_FALSE(svg.empty());
    std::vector<std::string> texts = SvgTextContents(svg);
    EXPECT_EQ(texts, (std::vector<std::string>{"Caf\xC3\xA9 &amp; tea", "&lt;b&gt;  two&lt;/b&gt;",
                                               "Fish &quot;&amp;&quot; chips", "just text"}))
        << svg;
}

} // namespace
