// Metafile handles: copies in memory and on disk, files read back (standard
// and placeable), the bytes as a global memory block, and the placeable form.
#include <windows.h>

#include <win16_gdi/metafile_store.h>
#include <plotvue_platform/placeable_metafile.h>
#include <win16_gdi/metafile_record_reader.h>
#include "platform/kernel/handle_space.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Records three calls in memory and hands over the handle, which the caller must delete or give
// away. The result is 0 if closing fails.
HMETAFILE SmallMetafile()
{
    HDC dc = CreateMetaFile(nullptr);
    SetBkMode(dc, TRANSPARENT);
    SetWindowExt(dc, 200, 100);
    Rectangle(dc, 10, 20, 110, 70);
    return CloseMetaFile(dc);
}

Bytes FileBytes(const std::string& path)
{
    // Binary mode and the stream buffer iterators give the bytes as they are, with no newline
    // translation and no skipped white space. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes)
{
    // Truncating matters because the refusal test writes its cases to one path; a short case must
    // not keep the tail of a longer one.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint16_t WordAt(const Bytes& b, std::size_t byteOffset)
{
    // Low byte first: the bytes D7 CD give 0xCDD7. There is no range check, so byteOffset + 1 must
    // lie within the vector.
    return static_cast<uint16_t>(b[byteOffset] | (b[byteOffset + 1] << 8));
}

std::string Temp(const char* name)
{
    return testing::TempDir() + name;
}

TEST(MetafileHandles, CopiesInMemoryAndOnDiskHoldTheSameRecords)
{
    HMETAFILE original = SmallMetafile();
    ASSERT_NE(original, 0);
    const Bytes bytes = *gdi::MetaFileBytes(original);

    HMETAFILE memoryCopy = CopyMetaFile(original, nullptr);
    ASSERT_NE(memoryCopy, 0);
    EXPECT_NE(memoryCopy, original);
    EXPECT_EQ(*gdi::MetaFileBytes(memoryCopy), bytes);

    std::string path = Temp("metafile_copy.wmf");
    HMETAFILE diskCopy = CopyMetaFile(original, path.c_str());
    ASSERT_NE(diskCopy, 0);
    Bytes onDisk = FileBytes(path);
    ASSERT_EQ(onDisk.size(), bytes.size());
    EXPECT_EQ(WordAt(onDisk, 0), 2) << "a disk metafile";
    // The first word is the type, 1 in memory and 2 on disk, so the comparison starts at the third
    // byte.
    EXPECT_TRUE(std::equal(onDisk.begin() + 2, onDisk.end(), bytes.begin() + 2)) << "otherwise the same bytes";

    HMETAFILE fromFile = GetMetaFile(path.c_str());
    ASSERT_NE(fromFile, 0);
    EXPECT_EQ(gdi::MetaFileRecords(fromFile).records, gdi::MetaFileRecords(original).records);

    // Counted while all four handles are live, hence the difference of exactly four below.
    std::size_t live = kernel::LiveHandleCount(kernel::HandleKind::MetaFile);
    for (HMETAFILE mf : {original, memoryCopy, diskCopy, fromFile})
        EXPECT_TRUE(DeleteMetaFile(mf));
    EXPECT_EQ(kernel::LiveHandleCount(kernel::HandleKind::MetaFile), live - 4);
    EXPECT_FALSE(DeleteMetaFile(original)) << "already deleted";
    EXPECT_EQ(CopyMetaFile(original, nullptr), 0);
    HMETAFILE another = SmallMetafile();
    EXPECT_EQ(CopyMetaFile(another, "/nonexistent-dir/x.wmf"), 0) << "unwritable file";
    DeleteMetaFile(another);
}

TEST(MetafileHandles, PlaceableFormHasItsKeyBoxInchAndChecksum)
{
    HMETAFILE mf = SmallMetafile();
    // The negative left edge checks that the box is stored as signed 16-bit words: -5 appears as
    // 0xFFFB.
    RECT box = {-5, 0, 200, 100};
    Bytes placeable = gdi::PlaceableMetaFileBytes(mf, box, 96);
    const Bytes& standard = *gdi::MetaFileBytes(mf);
    // The placeable header is 11 words, 22 bytes, in front of the unchanged standard metafile.
    ASSERT_EQ(placeable.size(), 22 + standard.size());

    std::vector<uint16_t> w(11);
    for (int i = 0; i < 11; ++i)
        w[i] = WordAt(placeable, i * 2);
    // The key is stored low word first, so w[0] is 0xCDD7 and w[1] is 0x9AC6.
    EXPECT_EQ(w[0] | (uint32_t(w[1]) << 16), 0x9AC6CDD7u);
    EXPECT_EQ(w[2], 0) << "no handle";
    EXPECT_EQ((std::vector<uint16_t>(w.begin() + 3, w.begin() + 7)), (std::vector<uint16_t>{0xFFFB, 0, 200, 100}))
        << "left, top, right, bottom";
    EXPECT_EQ(w[7], 96);
    EXPECT_EQ(w[8] | w[9], 0) << "reserved";
    // The checksum is the XOR of the ten words before it, which means that all eleven words
    // together XOR to zero.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= w[i];
    EXPECT_EQ(w[10], sum);
    EXPECT_TRUE(std::equal(standard.begin(), standard.end(), placeable.begin() + 22));

    // Written to a file, GetMetaFile reads it back without the placeable header.
    std::string path = Temp("metafile_placeable.wmf");
    ASSERT_TRUE(gdi::WritePlaceableMetaFile(mf, box, 96, path.c_str()));
    EXPECT_EQ(FileBytes(path), placeable);
    HMETAFILE back = GetMetaFile(path.c_str());
    ASSERT_NE(back, 0);
    // The type word comes back unchanged too: unlike a disk copy made by CopyMetaFile, the
    // placeable file carries the memory metafile's own bytes.
    EXPECT_EQ(*gdi::MetaFileBytes(back), standard);

    EXPECT_FALSE(gdi::WritePlaceableMetaFile(mf, box, 96, "/nonexistent-dir/x.wmf"));
    DeleteMetaFile(back);
    DeleteMetaFile(mf);
    EXPECT_TRUE(gdi::PlaceableMetaFileBytes(mf, box, 96).empty()) << "not a metafile any more";
}

TEST(MetafileHandles, GetMetaFileRefusesWhatIsNoMetafile)
{
    HMETAFILE mf = SmallMetafile();
    // A copy, because the handle is deleted on the next line while the bad cases are still cut
    // from these bytes.
    Bytes standard = *gdi::MetaFileBytes(mf);
    DeleteMetaFile(mf);
    Bytes wrongType = standard;
    // Changes the low byte of the type word to 7, where only 1 and 2 occur in the metafiles made
    // here.
    wrongType[0] = 7;
    Bytes justKey = {0xD7, 0xCD, 0xC6, 0x9A};
    // Fills up to the full 22 bytes of a placeable header, so that the key is found but no
    // metafile follows it.
    justKey.resize(22, 0);
    const std::pair<const char*, Bytes> cases[] = {
        {"empty file", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"header cut short", Bytes(standard.begin(), standard.begin() + 10)},
        {"unknown type", wrongType},
        {"placeable key and nothing else", justKey},
    };
    std::string path = Temp("metafile_bad.wmf");
    for (const auto& [name, bytes] : cases) {
        WriteFile(path, bytes);
        EXPECT_EQ(GetMetaFile(path.c_str()), 0) << name;
    }
    EXPECT_EQ(GetMetaFile("/nonexistent-dir/none.wmf"), 0);
    EXPECT_EQ(GetMetaFile(nullptr), 0);
}

TEST(MetafileHandles, BitsMoveIntoAGlobalBlockAndBack)
{
    std::size_t blocks = kernel::LiveHandleCount(kernel::HandleKind::GlobalMemory);
    HMETAFILE mf = SmallMetafile();
    // Copied before GetMetaFileBits, after which the handle no longer gives access to the bytes.
    const Bytes bytes = *gdi::MetaFileBytes(mf);

    HANDLE block = GetMetaFileBits(mf);
    ASSERT_NE(block, 0);
    EXPECT_EQ(gdi::MetaFileBytes(mf), nullptr) << "the metafile handle is used up";
    ASSERT_EQ(GlobalSize(block), bytes.size());
    EXPECT_EQ(std::memcmp(GlobalLock(block), bytes.data(), bytes.size()), 0);
    GlobalUnlock(block);

    HMETAFILE again = SetMetaFileBits(block);
    ASSERT_NE(again, 0);
    EXPECT_EQ(*gdi::MetaFileBytes(again), bytes);
    EXPECT_EQ(GlobalSize(block), 0u) << "the block became the metafile";
    // Back to the starting count: turning the block into a metafile also gave up its global memory
    // handle, so there is nothing to free here.
    EXPECT_EQ(kernel::LiveHandleCount(kernel::HandleKind::GlobalMemory), blocks);
    DeleteMetaFile(again);

    // A block without a metafile, or one its owner still holds locked, stays.
    HANDLE text = GlobalAlloc(GMEM_MOVEABLE, 32);
    std::strcpy(GlobalLock(text), "no metafile here");
    GlobalUnlock(text);
    EXPECT_EQ(SetMetaFileBits(text), 0);
    // A refusal leaves the block with the caller, who still has to free it.
    EXPECT_EQ(GlobalSize(text), 32u);
    GlobalFree(text);

    // The metafile handle need not be kept, as GetMetaFileBits uses it up and the block takes its
    // place.
    HANDLE locked = GetMetaFileBits(SmallMetafile());
    GlobalLock(locked);
    // Refused because of the lock alone: the same block is accepted below once it is unlocked.
    EXPECT_EQ(SetMetaFileBits(locked), 0);
    GlobalUnlock(locked);
    HMETAFILE taken = SetMetaFileBits(locked);
    EXPECT_NE(taken, 0) << "once unlocked it is taken";
    DeleteMetaFile(taken);

    EXPECT_EQ(GetMetaFileBits(0), 0);
    EXPECT_EQ(SetMetaFileBits(0), 0);
}

TEST(MetafileHandles, HandlesOfOtherKindsAreRefused)
{
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, 16);
    HDC dc = CreateMetaFile(nullptr);
    // One handle each of global memory, a DC and a stock object. The DC also serves as the target
    // of PlayMetaFile, so a refusal there is due to the metafile argument and not to the target.
    for (HANDLE other : {block, HANDLE(dc), HANDLE(GetStockObject(BLACK_PEN))}) {
        EXPECT_FALSE(DeleteMetaFile(other)) << other;
        EXPECT_EQ(CopyMetaFile(other, nullptr), 0) << other;
        EXPECT_EQ(GetMetaFileBits(other), 0) << other;
        EXPECT_FALSE(PlayMetaFile(dc, other)) << other;
    }
    // Closing still gives a metafile, so none of the refused calls ended the recording.
    HMETAFILE mf = CloseMetaFile(dc);
    EXPECT_NE(mf, 0) << "the DC survived being passed as a metafile";
    DeleteMetaFile(mf);
    GlobalFree(block);
}

} // namespace
