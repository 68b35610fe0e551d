// The JSON writer: strings carry each byte as the code point of the same
// value, and the object follows the tables, whatever they hold.
#include "conversion/json_writer.h"

#include "document/diagram.h"

#include <win16_gdi/text_code_page.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

using namespace std::string_literals;
using plotvue_export::append_json_string;
using plotvue_export::diagram_json;

namespace {

std::string Json(const std::string &bytes)
{
    std::string out;
    append_json_string(out, bytes);
    return out;
}

// Reads a JSON string back into bytes, refusing any code point above
// U+00FF and anything that is not valid JSON string syntax.
bool DecodeLatin1(const std::string &json, std::string &bytes)
{
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return false;
    bytes.clear();
    for (size_t k = 1; k + 1 < json.size(); k++) {
        unsigned char c = (unsigned char)json[k];
        if (c < 0x20 || c == '"')
            return false;
        if (c == '\\') {
            char e = json[++k];
            switch (e) {
            case '"': bytes += '"'; break;
            case '\\': bytes += '\\'; break;
            case '/': bytes += '/'; break;
            case 'b': bytes += '\b'; break;
            case 'f': bytes += '\f'; break;
            case 'n': bytes += '\n'; break;
            case 'r': bytes += '\r'; break;
            case 't': bytes += '\t'; break;
            case 'u': {
                unsigned long value = std::stoul(json.substr(k + 1, 4), nullptr, 16);
                if (value > 0xFF)
                    return false;
                bytes += (char)value;
                k += 4;
                break;
            }
            default: return false;
            }
        } else if (c < 0x80) {
            bytes += (char)c;
        } else if ((c == 0xC2 || c == 0xC3) && k + 2 < json.size()) {
            unsigned char next = (unsigned char)json[++k];
            if ((next & 0xC0) != 0x80)
                return false;
            bytes += (char)(((c & 0x1F) << 6) | (next & 0x3F));
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

TEST(JsonString, Escapes)
{
    // clang-format off
    struct Case {
        std::string bytes, json;
    } cases[] = {
        {"Start", "\"Start\""},
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"\n\r\t\b\f", "\"\\n\\r\\t\\b\\f\""},
        {"\0"s, "\"\\u0000\""},
        {"\x01\x1F", "\"\\u0001\\u001f\""},
        {"\x7F", "\"\\u007f\""},
        {"\x9C", "\"\\u009c\""},   // the second separator
        {"\xA0", "\"\xC2\xA0\""},
        {"\xE9t\xE9", "\"\xC3\xA9t\xC3\xA9\""},
        {"\xFF", "\"\xC3\xBF\""},
        {"/", "\"/\""},
    };
    // clang-format on
    for (const Case &c : cases)
        EXPECT_EQ(Json(c.bytes), c.json) << testing::PrintToString(c.bytes);
}

TEST(JsonString, EveryByteRoundTrips)
{
    std::string all;
    for (int b = 0; b < 256; b++)
        all += (char)b;
    std::string back;
    ASSERT_TRUE(DecodeLatin1(Json(all), back));
    EXPECT_EQ(back, all);
}

// A file name is written as the system spells it, in UTF-8; a byte that is
// not part of a UTF-8 character as U+DC00 plus the byte.
TEST(JsonName, Utf8AndBytesThatAreNot)
{
    // clang-format off
    struct Case {
        std::string name, json;
    } cases[] = {
        {"caf\xC3\xA9.gfl", "\"caf\xC3\xA9.gfl\""},          // café, as written
        {"\xE2\x82\xAC \xF0\x9F\x93\x88", "\"\xE2\x82\xAC \xF0\x9F\x93\x88\""},  // €, a chart
        {"caf\xE9.gfl", "\"caf\\udce9.gfl\""},                // Latin-1 é
        {"\xC3", "\"\\udcc3\""},                               // cut short
        {"\xC0\xAF", "\"\\udcc0\\udcaf\""},                   // overlong /
        {"\xED\xA0\x80", "\"\\udced\\udca0\\udc80\""},        // a surrogate
        {"a\"b\\\n", "\"a\\\"b\\\\\\n\""},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::string out;
        plotvue_export::append_json_name(out, c.name);
        EXPECT_EQ(out, c.json) << testing::PrintToString(c.name);
    }
}

class DiagramJson : public ::testing::Test {
protected:
    void SetUp() override { ClearDiagram(); }
    void TearDown() override { ClearDiagram(); }
};

// Counts of 0 or below give empty arrays, and the counters are written as
// the tables hold them.
TEST_F(DiagramJson, EmptyAndNegativeCounts)
{
    EXPECT_EQ(diagram_json("e.gfl"),
              "{\"file\": \"e.gfl\",\n \"nodeCount\": 0, \"linkCount\": 0, \"codePage\": 850,\n \"nodes\": [],\n"
              " \"links\": []}\n");
    nodeCount = -3;
    linkCount = -1;
    EXPECT_EQ(diagram_json("n.gfl"),
              "{\"file\": \"n.gfl\",\n \"nodeCount\": -3, \"linkCount\": -1, \"codePage\": 850,\n \"nodes\": [],\n"
              " \"links\": []}\n");
}

// Lines come from the line tables; table values that point outside the text
// are kept inside it rather than read past it.
TEST_F(DiagramJson, LinesFollowTheTables)
{
    nodeCount = 1;
    strcpy(nodeText[0], "ab\\cd\n");
    nodeLineCount[0] = 3;
    lineStart[0][0] = 0;
    lineLength[0][0] = 2;
    lineStart[0][1] = 3;
    lineLength[0][1] = 2;
    lineStart[0][2] = 300; // outside the text: an empty line
    lineLength[0][2] = 5;
    std::string json = diagram_json("t.gfl");
    EXPECT_NE(json.find("\"text\": \"ab\\\\cd\\n\", \"lines\": [\"ab\", \"cd\", \"\"]"), std::string::npos) << json;

    nodeLineCount[0] = 500; // more lines than a node has: at most ten
    lineStart[0][3] = 250;
    lineLength[0][3] = 200;
    json = diagram_json("t.gfl");
    size_t lines = json.find("\"lines\": [");
    size_t end = json.find(']', lines);
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(std::count(json.begin() + lines, json.begin() + end, ','), MAX_NODE_LINES - 1) << json;
}

// "lines" keep the bytes whatever the code page; "displayLines" are the
// characters drawn, in the code page the process draws in, with quotes and
// backslashes escaped and bytes without a character as U+FFFD.
TEST_F(DiagramJson, DisplayLinesAreTheCharactersOfTheCodePage)
{
    nodeCount = 1;
    strcpy(nodeText[0], "Caf\x82 \"\x8A\"\x9CStra\xE1"
                        "e\x01\n");
    nodeLineCount[0] = 2;
    lineStart[0][0] = 0;
    lineLength[0][0] = 8;
    lineStart[0][1] = 9;
    lineLength[0][1] = 7;
    const char *bytes = "\"lines\": [\"Caf\\u0082 \\\"\\u008a\\\"\", \"Stra\xC3\xA1"
                        "e\\u0001\"]";
    // clang-format off
    struct Case {
        const kernel::CodePage &codePage;
        const char *codePageField, *displayLines;
    } cases[] = {
        {kernel::CodePage::Oem850(), "\"codePage\": 850",
         "\"displayLines\": [\"Caf\xC3\xA9 \\\"\xC3\xA8\\\"\", \"Stra\xC3\x9F" "e\xEF\xBF\xBD\"]"},
        {kernel::CodePage::Ansi1252(), "\"codePage\": 1252",
         "\"displayLines\": [\"Caf\xE2\x80\x9A \\\"\xC5\xA0\\\"\", \"Stra\xC3\xA1" "e\xEF\xBF\xBD\"]"},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.codePage.number());
        gdi::SetTextCodePage(c.codePage);
        std::string json = diagram_json("t.gfl");
        EXPECT_NE(json.find(c.codePageField), std::string::npos) << json;
        EXPECT_NE(json.find(std::string(bytes) + ", " + c.displayLines), std::string::npos) << json;
    }
    gdi::SetTextCodePage(kernel::CodePage::Oem850());
}

// The bytes Windows-1252 leaves unassigned are no characters: "lines" keep
// them, "displayLines" show U+FFFD for each.
TEST_F(DiagramJson, UnassignedBytesOf1252DisplayAsReplacementCharacters)
{
    nodeCount = 1;
    strcpy(nodeText[0], "\x81\x8D\x8F\x90\x9D");
    nodeLineCount[0] = 1;
    lineStart[0][0] = 0;
    lineLength[0][0] = 5;
    gdi::SetTextCodePage(kernel::CodePage::Ansi1252());
    std::string json = diagram_json("t.gfl");
    gdi::SetTextCodePage(kernel::CodePage::Oem850());
    EXPECT_NE(json.find("\"lines\": [\"\\u0081\\u008d\\u008f\\u0090\\u009d\"], \"displayLines\": [\""
                        "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"]"),
              std::string::npos)
        << json;
}
