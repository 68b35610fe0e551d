// A device read error while a diagram is being read. The stream's fgetc and
// ferror are wrapped at link time (-Wl,--wrap) so that a test can make the
// device fail after a given number of bytes, as a bad sector or a pulled
// floppy would.
#include "load_fixture.h"

#include <cerrno>

using plotvue_test::LoadTest;
using plotvue_test::NodeText;

extern "C" int __real_fgetc(FILE *stream);
extern "C" int __real_ferror(FILE *stream);

namespace {
long bytesUntilFailure = -1; // -1: the device never fails
bool failed = false;
} // namespace

extern "C" int __wrap_fgetc(FILE *stream)
{
    if (bytesUntilFailure == 0 || failed) {
        failed = true;
        errno = EIO;
        return EOF;
    }
    if (bytesUntilFailure > 0)
        bytesUntilFailure--;
    return __real_fgetc(stream);
}

extern "C" int __wrap_ferror(FILE *stream)
{
    return failed || __real_ferror(stream);
}

class ReadErrorTest : public LoadTest {
protected:
    void TearDown() override
    {
        bytesUntilFailure = -1;
        failed = false;
        LoadTest::TearDown();
    }
    int16_t LoadFailingAfter(const std::string &bytes, long count)
    {
        std::string path = Write(bytes);
        bytesUntilFailure = count;
        failed = false;
        int16_t result = LoadPath(path);
        bytesUntilFailure = -1;
        failed = false;
        return result;
    }
};

// An error inside a line: the bytes read so far are that line, and it is
// the last line ever read, even though the device holds more.
TEST_F(ReadErrorTest, ErrorInsideALineEndsTheFile)
{
    const std::string file = "2\nAB\n1\n2\n3\nCD\n4\n5\n6\n1\n1\n2\n";
    ASSERT_EQ(LoadFailingAfter(file, 3), 0); // "2\n" and "A" were read
    EXPECT_EQ(nodeCount, 2);
    EXPECT_EQ(NodeText(0), "A");
    EXPECT_EQ(NodeText(1), "A");
    EXPECT_EQ(nodeShape[0], 0); // "A" holds no number
    EXPECT_EQ(linkCount, 0);
    plotvue_test::ExpectLinesConsistent(0);

    ASSERT_EQ(LoadFailingAfter(file, 8), 0); // up to "1\n2" of node 1
    EXPECT_EQ(NodeText(0), "AB\n");
    EXPECT_EQ(nodeShape[0], 1);
    EXPECT_EQ(nodeX[0], 2);
    EXPECT_EQ(nodeY[0], 2);
    EXPECT_EQ(NodeText(1), "2");
    EXPECT_EQ(linkCount, 2);
    EXPECT_EQ(linkFirst[1], 2);
}

// A device that fails before the first byte is treated like a file that
// cannot be opened: nothing is touched.
TEST_F(ReadErrorTest, ErrorBeforeAnyByteTouchesNothing)
{
    ASSERT_EQ(Load("1\nKeep\n1\n2\n3\n0\n"), 0);
    ASSERT_EQ(LoadFailingAfter("2\nA\n1\n2\n3\nB\n1\n2\n3\n0\n", 0), 0);
    EXPECT_EQ(nodeCount, 1);
    EXPECT_EQ(NodeText(0), "Keep\n");
}
