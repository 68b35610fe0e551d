// LoadDiagram: the file grammar, the read, scan, text and split rules, what
// a load leaves of an earlier one, and the limits of the tables.
#include "load_fixture.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

using namespace std::string_literals;
using plotvue_test::ExpectLinesConsistent;
using plotvue_test::Fixture;
using plotvue_test::LoadTest;
using plotvue_test::NodeLines;
using plotvue_test::NodeText;
using plotvue_test::ReadBytes;

namespace {

// Fills every table with a recognisable value, as a diagram loaded earlier
// and drawn once would have left them.
void FillWithOldDiagram()
{
    nodeCount = 7;
    linkCount = 9;
    for (int i = 0; i < MAX_NODES; i++) {
        strcpy(nodeText[i], "old\\text\n");
        nodeShape[i] = 77;
        nodeX[i] = 88;
        nodeY[i] = 99;
        nodeLineCount[i] = 2;
        nodeTextWidth[i] = 31;
        nodeTextHeight[i] = 32;
        for (int k = 0; k < MAX_NODE_LINES; k++) {
            lineStart[i][k] = 41;
            lineLength[i][k] = 42;
            lineWidth[i][k] = 43;
        }
    }
    for (int j = 0; j < MAX_LINKS; j++) {
        linkFirst[j] = 55;
        linkSecond[j] = 66;
    }
}

// One node with the given text line (its line end included), shape 3,
// x 10, y 20, and no link.
std::string OneNode(const std::string &textLine)
{
    return "1\n" + textLine + "3\n10\n20\n0\n";
}

} // namespace

// The example file of the format, with LF and with CR LF line ends, gives
// the same tables, and touches nothing beyond its two nodes and one link.
TEST_F(LoadTest, ExampleFileGivesItsTables)
{
    for (const char *name : {"example.gfl", "example-crlf.gfl"}) {
        SCOPED_TRACE(name);
        ClearDiagram();
        nodeTextWidth[0] = 5; // measured sizes survive a load
        ASSERT_EQ(LoadTest::LoadPath(Fixture(name)), 0);

        EXPECT_EQ(nodeCount, 2);
        EXPECT_EQ(linkCount, 1);
        EXPECT_EQ(0, memcmp(nodeText[0], "Start\\Here\n\0", 12));
        EXPECT_EQ(0, memcmp(nodeText[1], "End\n\0", 5));
        EXPECT_EQ(nodeShape[0], 1);
        EXPECT_EQ(nodeShape[1], 5);
        EXPECT_EQ(nodeX[0], 100);
        EXPECT_EQ(nodeX[1], 200);
        EXPECT_EQ(nodeY[0], 50);
        EXPECT_EQ(nodeY[1], 150);
        EXPECT_EQ(nodeLineCount[0], 2);
        EXPECT_EQ(nodeLineCount[1], 1);
        EXPECT_EQ(lineStart[0][0], 0);
        EXPECT_EQ(lineStart[0][1], 6);
        EXPECT_EQ(lineLength[0][0], 5);
        EXPECT_EQ(lineLength[0][1], 4);
        EXPECT_EQ(lineStart[1][0], 0);
        EXPECT_EQ(lineLength[1][0], 3);
        EXPECT_EQ(linkFirst[0], 1);
        EXPECT_EQ(linkSecond[0], 2);

        EXPECT_EQ(nodeTextWidth[0], 5);
        EXPECT_EQ(nodeText[2][0], '\0');
        EXPECT_EQ(nodeLineCount[2], 0);
        EXPECT_EQ(lineStart[1][1], 0);
        EXPECT_EQ(linkFirst[1], 0);
    }
}

// What one read takes from the file, seen through the node text that it
// becomes and the number lines after it. Every case loads one node after
// an old diagram whose shape, x and y are 77, 88, 99.
TEST_F(LoadTest, ReadRules)
{
    const std::string long253(253, 'a');
    const std::string long254(254, 'b');
    // clang-format off
    struct Case {
        const char *name;
        std::string file;
        std::string text;
        int16_t shape, x, y;
    } cases[] = {
        {"LF line", OneNode("Hello\n"), "Hello\n", 3, 10, 20},
        {"CR LF reads as LF", "1\r\nHello\r\n3\r\n10\r\n20\r\n0\r\n", "Hello\n", 3, 10, 20},
        {"lone CR is a byte", OneNode("a\rb\n"), "a\rb\n", 3, 10, 20},
        {"CR CR LF keeps one CR", OneNode("ab\r\r\n"), "ab\r\n", 3, 10, 20},
        {"bytes kept as they are", OneNode("\xE9t\xE9\x9C\x01\xFF\n"), "\xE9t\xE9\x9C\x01\xFF\n", 3, 10, 20},
        {"NUL ends the stored text", OneNode("ab\0cd\n"s), "ab", 3, 10, 20},
        {"253 bytes load whole", OneNode(long253 + "\n"), long253 + "\n", 3, 10, 20},
        // The 254th byte fills the read; its LF is the next line, which holds
        // no number, so every later field shifts by a line.
        {"254 bytes leave the LF", OneNode(long254 + "\n"), long254, 77, 3, 10},
        {"long line read in pieces", OneNode(long254 + "xyz\n"), long254, 77, 3, 10},
        {"CR LF straddling the limit", OneNode(long253 + "\r\n"), long253 + "\n", 3, 10, 20},
        // Nothing from a Ctrl-Z on is read: the text ends there, and each
        // later read fails and leaves the text in the buffer.
        {"Ctrl-Z ends the file", OneNode("ab\x1A" "cd\n"), "ab", 77, 88, 99},
        {"Ctrl-Z after CR", OneNode("ab\r\x1A\n"), "ab\r", 77, 88, 99},
        {"end of file without LF", "1\n12\n3\n10\n20", "12\n", 3, 10, 20},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FillWithOldDiagram();
        ASSERT_EQ(Load(c.file), 0);
        EXPECT_EQ(nodeCount, 1);
        EXPECT_EQ(NodeText(0), c.text);
        EXPECT_EQ(nodeShape[0], c.shape);
        EXPECT_EQ(nodeX[0], c.x);
        EXPECT_EQ(nodeY[0], c.y);
        ExpectLinesConsistent(0);
    }
}

// "%d" as the loader scans it, seen through the shape line of one node
// whose previous shape was 77.
TEST_F(LoadTest, NumberScanRules)
{
    // clang-format off
    struct Case {
        std::string line;
        int16_t shape;
    } cases[] = {
        {"12", 12},
        {"  +12 apples", 12},
        {"-7", -7},
        {"\t\v\f 5", 5},
        {"\r5", 5},
        {"007", 7},
        {"12abc", 12},
        {"1 2", 1},
        {"0x1F", 0},
        {"-32768", -32768},
        {"32767", 32767},
        {"40000", -25536},
        {"70000", 4464},
        {"65536", 0},
        {"-40000", 25536},
        {"99999999999", -6145},
        {"123456789012345678901234567890", 2770},
        // no number: the field keeps its value
        {"", 77},
        {"   ", 77},
        {"abc", 77},
        {"+", 77},
        {"-", 77},
        {"- 5", 77},
        {"+-5", 77},
        {"\x1B" "5", 77},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE("line \"" + c.line + "\"");
        FillWithOldDiagram();
        ASSERT_EQ(Load("1\nnode\n" + c.line + "\n10\n20\n0\n"), 0);
        EXPECT_EQ(nodeShape[0], c.shape);
        EXPECT_EQ(nodeX[0], 10);
    }
}

// The split of a text into display lines at 0x5C and 0x9C.
TEST_F(LoadTest, SplitRules)
{
    const std::string nine = "a\\b\\c\\d\\e\\f\\g\\h\\i\\j";
    // clang-format off
    struct Case {
        const char *name;
        std::string textLine;  // as it stands in the file
        std::vector<std::string> lines;
    } cases[] = {
        {"backslash", "Start\\Here\n", {"Start", "Here"}},
        {"byte 0x9C", "Start\x9CHere\n", {"Start", "Here"}},
        {"no separator", "One line\n", {"One line"}},
        {"empty text", "\n", {""}},
        {"separator before LF", "ab\\\n", {"ab", ""}},
        {"backslash alone", "\\\n", {"", ""}},
        {"two in a row", "a\\\\b\n", {"a", "", "b"}},
        {"both kinds mixed", "a\x9C\\b\n", {"a", "", "b"}},
        {"nine separators", nine + "\n", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}},
        // Past nine separators the tenth line runs to the end of the text,
        // the later separators kept as its bytes: nothing is lost.
        {"ten separators", nine + "\\k\n", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j\\k"}},
        {"many separators", std::string(40, '\\') + "\n",
         {"", "", "", "", "", "", "", "", "", std::string(31, '\\')}},
        {"NUL cuts the text", "a\\b\0c\\d\n"s, {"a", "b"}},
        // A text cut by the read limit has no LF: its last line runs to
        // the end of the stored text.
        {"cut text", std::string(250, 'x') + "\\abcdef\n", {std::string(250, 'x'), "abc"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearDiagram();
        ASSERT_EQ(Load("2\n" + c.textLine + "0\n0\n0\nsecond\n0\n0\n0\n0\n"), 0);
        EXPECT_EQ(NodeLines(0), c.lines);
        ExpectLinesConsistent(0);
    }
}

// The record structure: counts of 0 and below, the last line standing in
// for every line a short file lacks, and what lies past the last record.
TEST_F(LoadTest, RecordStructure)
{
    // clang-format off
    struct Case {
        const char *name;
        std::string file;
        int16_t nodeCount, linkCount;
        std::vector<std::string> texts;  // of the loaded nodes
        std::vector<int16_t> nodeY;
        std::vector<int16_t> links;      // first, second, first, second ...
    } cases[] = {
        {"no nodes: next line is the link count", "0\n2\n1\n2\n3\n4\n", 0, 2, {}, {}, {1, 2, 3, 4}},
        {"negative count reads no record", "-3\n1\n5\n6\n", -3, 1, {}, {}, {5, 6}},
        {"lines after the last link ignored", "0\n1\n5\n6\n7\n8\n", 0, 1, {}, {}, {5, 6}},
        // The file stops after its node record: the link count and both
        // ends of every link come from that node's y.
        {"file ends after the nodes", "1\nA\n1\n2\n3\n", 1, 3, {"A\n"}, {3}, {3, 3, 3, 3, 3, 3}},
        // Node 2 and 3 copy the last line, "2\n", into their texts.
        {"file ends inside the nodes", "3\nA\n1\n2\n", 3, 2, {"A\n", "2\n", "2\n"}, {2, 2, 2}, {2, 2, 2, 2}},
        {"Ctrl-Z inside the links", "0\n2\n1\n2\x1A" "3\n4\n", 0, 2, {}, {}, {1, 2, 2, 2}},
        {"links outside the nodes stored as read", "1\nA\n0\n0\n0\n3\n0\n-5\n101\n32767\n2\n1\n", 1, 3,
         {"A\n"}, {0}, {0, -5, 101, 32767, 2, 1}},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClearDiagram();
        ASSERT_EQ(Load(c.file), 0);
        EXPECT_EQ(nodeCount, c.nodeCount);
        EXPECT_EQ(linkCount, c.linkCount);
        for (size_t i = 0; i < c.texts.size(); i++) {
            EXPECT_EQ(NodeText((int)i), c.texts[i]) << "node " << i;
            EXPECT_EQ(nodeY[i], c.nodeY[i]) << "node " << i;
            ExpectLinesConsistent((int)i);
        }
        for (size_t j = 0; j < c.links.size() / 2; j++) {
            EXPECT_EQ(linkFirst[j], c.links[2 * j]) << "link " << j;
            EXPECT_EQ(linkSecond[j], c.links[2 * j + 1]) << "link " << j;
        }
    }
}

// A load overwrites in place and clears nothing: node slots above the new
// count, link slots above the new count, line entries above a node's new
// line count, fields whose line holds no number, and the measured sizes all
// keep what the earlier diagram left.
TEST_F(LoadTest, LeftoversOfAnEarlierLoad)
{
    std::string eight = "8\n";
    for (int i = 1; i <= 8; i++)
        eight += "N" + std::to_string(i) + "\\two\\three\n1\n" + std::to_string(10 * i) + "\n" +
                 std::to_string(20 * i) + "\n";
    eight += "3\n1\n2\n2\n3\n3\n4\n";
    ASSERT_EQ(Load(eight), 0);
    nodeTextWidth[6] = 61;
    lineWidth[0][2] = 62;

    // Five nodes, two links, one-line texts, node 2's x line empty.
    std::string five = "5\n";
    for (int i = 1; i <= 5; i++)
        five += "M" + std::to_string(i) + "\n2\n" + (i == 2 ? "" : std::to_string(i)) + "\n7\n";
    five += "1\n5\n4\n";
    ASSERT_EQ(Load(five), 0);

    EXPECT_EQ(nodeCount, 5);
    EXPECT_EQ(linkCount, 1);
    EXPECT_EQ(NodeText(4), "M5\n");
    EXPECT_EQ(nodeX[1], 20); // the earlier file's value at the same index
    EXPECT_EQ(nodeX[2], 3);
    for (int i = 5; i < 8; i++) {
        EXPECT_EQ(NodeText(i), "N" + std::to_string(i + 1) + "\\two\\three\n");
        EXPECT_EQ(nodeX[i], 10 * (i + 1));
        EXPECT_EQ(nodeLineCount[i], 3);
    }
    EXPECT_EQ(nodeLineCount[0], 1);
    EXPECT_EQ(lineStart[0][1], 3);  // "N1\" ends at 2, "two" starts at 3
    EXPECT_EQ(lineLength[0][2], 5); // "three"
    EXPECT_EQ(linkFirst[0], 5);
    EXPECT_EQ(linkFirst[1], 2);
    EXPECT_EQ(linkSecond[2], 4);
    EXPECT_EQ(nodeTextWidth[6], 61);
    EXPECT_EQ(lineWidth[0][2], 62);

    // A count line without a number: the old count decides how many
    // records are read.
    // clang-format off
    ASSERT_EQ(Load("\n" "A\n0\n1\n1\n" "B\n0\n2\n2\n" "C\n0\n3\n3\n" "D\n0\n4\n4\n" "E\n0\n5\n5\n"
                   "none\n"),
              0);
    // clang-format on
    EXPECT_EQ(nodeCount, 5);
    EXPECT_EQ(NodeText(4), "E\n");
    EXPECT_EQ(nodeY[4], 5);
    EXPECT_EQ(linkCount, 1);
    EXPECT_EQ(linkFirst[0], 5);
}

// A name that cannot be opened, or that is no regular file, leaves every
// table alone, at once (a FIFO without a writer must not hold the load), and
// errno says why; a file that was read leaves errno 0.
TEST_F(LoadTest, UnopenableFileTouchesNothing)
{
    ASSERT_EQ(Load("1\nKeep\n1\n2\n3\n1\n1\n1\n"), 0);
    EXPECT_EQ(errno, 0);
    const std::string diagram = dir_ + "/d0.gfl";

    mkdir((dir_ + "/folder.gfl").c_str(), 0755);
    ASSERT_EQ(mkfifo((dir_ + "/lonely.fifo").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir_ + "/fed.fifo").c_str(), 0600), 0);
    int reader = open((dir_ + "/fed.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    int writer = open((dir_ + "/fed.fifo").c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const std::string fed = "1\nFifo\n1\n1\n1\n0\n";
    ASSERT_EQ(write(writer, fed.data(), fed.size()), (ssize_t)fed.size());
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    strcpy(address.sun_path, (dir_ + "/socket.gfl").c_str());
    ASSERT_EQ(bind(sock, (struct sockaddr *)&address, sizeof(address)), 0);
    listen(sock, 1);
    const bool root = geteuid() == 0;
    if (root) { // the null device, made anew
        ASSERT_EQ(mknod((dir_ + "/null.gfl").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    std::string locked = Write("1\nLocked\n1\n1\n1\n0\n");
    chmod(locked.c_str(), 0);

    // clang-format off
    struct Case {
        std::string path;
        int error;
        bool skip;
    } cases[] = {
        {dir_ + "/no-such-file.gfl", ENOENT, false},
        {dir_ + "/no-such-dir/x.gfl", ENOENT, false},
        {dir_ + "/folder.gfl", LOAD_NOT_REGULAR_FILE, false},
        {dir_ + "/lonely.fifo", LOAD_NOT_REGULAR_FILE, false},
        {dir_ + "/fed.fifo", LOAD_NOT_REGULAR_FILE, false},
        {dir_ + "/socket.gfl", LOAD_NOT_REGULAR_FILE, false},
        {dir_ + "/null.gfl", LOAD_NOT_REGULAR_FILE, !root},
        {"/dev/zero", LOAD_NOT_REGULAR_FILE, false},
        {locked, EACCES, root},  // root reads it anyway
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        if (c.skip)
            continue;
        auto started = std::chrono::steady_clock::now();
        errno = 0;
        EXPECT_EQ(LoadTest::LoadPath(c.path), 0);
        EXPECT_EQ(errno, c.error) << strerror(errno);
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        EXPECT_EQ(nodeCount, 1);
        EXPECT_EQ(linkCount, 1);
        EXPECT_EQ(NodeText(0), "Keep\n");
        EXPECT_EQ(nodeY[0], 3);
    }
    close(writer);
    close(reader);
    close(sock);

    // A name not terminated inside its buffer names no file at all.
    memset(fileName, 'a', sizeof(fileName));
    EXPECT_EQ(LoadDiagram(), 0);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(nodeCount, 1);

    // A symbolic link to a diagram is read as the diagram.
    ASSERT_EQ(symlink(diagram.c_str(), (dir_ + "/link.gfl").c_str()), 0);
    nodeCount = 0;
    EXPECT_EQ(LoadTest::LoadPath(dir_ + "/link.gfl"), 0);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(nodeCount, 1);
}

// A file without a single line is an empty diagram: both counters 0, the
// rest untouched (a "repeat the last line" rule has no line to repeat).
TEST_F(LoadTest, FileWithoutAnyLineIsEmpty)
{
    for (const std::string &bytes : {""s, "\x1A"s,
                                     "\x1A"
                                     "2\nA\n1\n2\n3\n0\n"s}) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        FillWithOldDiagram();
        ASSERT_EQ(Load(bytes), 0);
        EXPECT_EQ(nodeCount, 0);
        EXPECT_EQ(linkCount, 0);
        EXPECT_EQ(NodeText(0), "old\\text\n");
        EXPECT_EQ(nodeX[0], 88);
        EXPECT_EQ(linkFirst[0], 55);
    }
}

// Counts above the capacities: the counter stops at the capacity, the
// surplus node records are read past so that the links are still found,
// and surplus link records are not read. Nothing is written past a table
// (the sanitizer build checks that).
TEST_F(LoadTest, CountsAboveCapacity)
{
    std::string file = "150\n";
    for (int i = 1; i <= 150; i++)
        file += "n" + std::to_string(i) + "\n" + std::to_string(i % 6) + "\n" + std::to_string(i) + "\n" +
                std::to_string(-i) + "\n";
    file += "130\n";
    for (int j = 1; j <= 130; j++)
        file += std::to_string(j) + "\n" + std::to_string(j + 1) + "\n";
    ASSERT_EQ(Load(file), 0);
    EXPECT_EQ(nodeCount, MAX_NODES);
    EXPECT_EQ(linkCount, MAX_LINKS);
    EXPECT_EQ(NodeText(99), "n100\n");
    EXPECT_EQ(nodeX[99], 100);
    EXPECT_EQ(nodeY[99], -100);
    EXPECT_EQ(linkFirst[0], 1);
    EXPECT_EQ(linkSecond[99], 101);
    for (int i = 0; i < MAX_NODES; i++)
        ExpectLinesConsistent(i);

    // A huge count in a short file: the repeated last line fills the slots.
    ASSERT_EQ(Load("32767\nonly\n1\n2\n3\n"), 0);
    EXPECT_EQ(nodeCount, MAX_NODES);
    EXPECT_EQ(NodeText(99), "3\n");
    EXPECT_EQ(linkCount, 3);
    EXPECT_EQ(linkFirst[2], 3);
}

// A file at every limit at once: 100 nodes of 253-byte texts with nine
// separators, 100 links.
TEST_F(LoadTest, FileAtEveryLimit)
{
    std::string text;
    for (int k = 0; k < 10; k++) {
        if (k > 0)
            text += k % 2 ? "\\" : "\x9C";
        text += std::string(k < 9 ? 24 : 253 - 9 - 9 * 24, 'a' + k);
    }
    ASSERT_EQ(text.size(), 253u);
    std::string file = "100\n";
    for (int i = 0; i < 100; i++)
        file += text + "\r\n5\r\n" + std::to_string(i * 8) + "\r\n" + std::to_string(i * 6) + "\r\n";
    file += "100\n";
    for (int j = 0; j < 100; j++)
        file += std::to_string(j + 1) + "\n" + std::to_string(100 - j) + "\n";
    ASSERT_EQ(Load(file), 0);
    EXPECT_EQ(nodeCount, 100);
    EXPECT_EQ(linkCount, 100);
    for (int i = 0; i < 100; i++) {
        EXPECT_EQ(NodeText(i), text + "\n");
        EXPECT_EQ(nodeLineCount[i], 10);
        EXPECT_EQ(lineLength[i][9], 253 - 9 - 9 * 24);
        ExpectLinesConsistent(i);
    }
    EXPECT_EQ(nodeY[99], 594);
    EXPECT_EQ(linkSecond[99], 1);
}

// Loading the same bytes twice from a fixture file is stable: the file is
// closed after each load (a leaked stream would run out of descriptors).
TEST_F(LoadTest, ClosesTheFile)
{
    const std::string path = Fixture("example.gfl");
    ASSERT_FALSE(ReadBytes(path).empty());
    for (int k = 0; k < 2000; k++)
        ASSERT_EQ(LoadTest::LoadPath(path), 0) << "load " << k;
    EXPECT_EQ(nodeCount, 2);
    FILE *probe = fopen(path.c_str(), "r");
    ASSERT_NE(probe, nullptr);
    fclose(probe);
}
