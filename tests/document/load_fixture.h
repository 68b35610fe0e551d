// Shared helpers of the loader tests: write bytes to a file, point fileName
// at it, load, and read the tables back as std::strings.
#pragma once

#include "document/diagram.h"
#include "support/temp_folders.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plotvue_test {

inline std::string Fixture(const char *name)
{
    return std::string(PLOTVUE_SOURCE_DIR) + "/tests/document/fixtures/" + name;
}

inline std::string ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The text of node i up to its NUL.
inline std::string NodeText(int i)
{
    return std::string(nodeText[i], strnlen(nodeText[i], NODE_TEXT_SIZE));
}

// The display lines of node i as the tables give them.
inline std::vector<std::string> NodeLines(int i)
{
    std::vector<std::string> lines;
    for (int k = 0; k < nodeLineCount[i]; k++)
        lines.emplace_back(nodeText[i] + lineStart[i][k], lineLength[i][k]);
    return lines;
}

// Checks what every loaded node's line tables must satisfy: one to
// MAX_NODE_LINES lines, the first at 0, each next one a byte after the end
// of the one before, the last ending at the final LF or at the NUL.
inline void ExpectLinesConsistent(int i)
{
    SCOPED_TRACE("node index " + std::to_string(i));
    ASSERT_GE(nodeLineCount[i], 1);
    ASSERT_LE(nodeLineCount[i], MAX_NODE_LINES);
    int n = (int)strnlen(nodeText[i], NODE_TEXT_SIZE);
    EXPECT_EQ(lineStart[i][0], 0);
    for (int k = 0; k < nodeLineCount[i]; k++) {
        EXPECT_GE(lineLength[i][k], 0);
        if (k + 1 < nodeLineCount[i]) {
            EXPECT_EQ(lineStart[i][k + 1], lineStart[i][k] + lineLength[i][k] + 1);
        }
    }
    int last = nodeLineCount[i] - 1;
    int end = lineStart[i][last] + lineLength[i][last];
    int expectedEnd = (n > 0 && nodeText[i][n - 1] == '\n') ? n - 1 : n;
    EXPECT_EQ(end, expectedEnd);
}

// Each test starts from the program's start state and loads files that it
// writes into its own temporary directory.
class LoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearDiagram();
        memset(fileName, 0, sizeof(fileName));
        dir_ = testsupport::TempDir("load");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
        ClearDiagram();
    }

    // Writes the bytes to a fresh file and returns its path.
    std::string Write(const std::string &bytes)
    {
        std::string path = dir_ + "/d" + std::to_string(files_++) + ".gfl";
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    static int16_t LoadPath(const std::string &path)
    {
        EXPECT_LT(path.size(), sizeof(fileName));
        strncpy(fileName, path.c_str(), sizeof(fileName) - 1);
        return LoadDiagram();
    }

    int16_t Load(const std::string &bytes) { return LoadPath(Write(bytes)); }

    std::string dir_;
    int files_ = 0;
};

} // namespace plotvue_test
