// KERNEL's global memory: handles, locks, sizes and freeing.
#include <windows.h>

#include "platform/kernel/handle_space.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Takes global blocks through allocation, locking, unlocking and freeing, and checks what each
// call returns on success and on failure. The live-handle count is compared only with an earlier
// reading, so blocks that existed beforehand do not matter.
std::size_t LiveBlocks()
{
    return kernel::LiveHandleCount(kernel::HandleKind::GlobalMemory);
}

TEST(GlobalMemory, MoveableBlockLocksCountAndFreeingNeedsEveryUnlock)
{
    std::size_t before = LiveBlocks();
    HANDLE h = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(h, 0);
    EXPECT_EQ(kernel::KindOf(h), kernel::HandleKind::GlobalMemory);
    EXPECT_EQ(GlobalSize(h), 8u);

    // Two locks make the count 2: the free is refused, the first unlock leaves 1 and the second 0.
    LPSTR first = GlobalLock(h);
    LPSTR second = GlobalLock(h);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    std::memcpy(first, "metafile", 8);

    EXPECT_EQ(GlobalFree(h), h) << "a locked block is not freed";
    EXPECT_TRUE(GlobalUnlock(h)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(h)) << "lock count reached zero";
    EXPECT_FALSE(GlobalUnlock(h)) << "unlocking an unlocked block changes nothing";
    // This lock raises the count to 1 again, so the block must be unlocked before it can be freed.
    EXPECT_EQ(std::memcmp(GlobalLock(h), "metafile", 8), 0) << "contents survive unlocking";
    GlobalUnlock(h);

    EXPECT_EQ(GlobalFree(h), 0);
    EXPECT_EQ(LiveBlocks(), before);
}

TEST(GlobalMemory, BlocksStartZeroFilled)
{
    // Only GHND asks for zeroed memory; the other two must give it as well.
    for (WORD flags : {WORD(GMEM_MOVEABLE), WORD(GHND), WORD(GMEM_FIXED)}) {
        HANDLE h = GlobalAlloc(flags, 300);
        ASSERT_NE(h, 0);
        const char* p = GlobalLock(h);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 300; ++i)
            ASSERT_EQ(p[i], 0) << "flags " << flags << " byte " << i;
        GlobalUnlock(h);
        EXPECT_EQ(GlobalFree(h), 0);
    }
}

TEST(GlobalMemory, BadHandlesAndSizesFailWithTheirErrorResults)
{
    HANDLE stale = GlobalAlloc(GMEM_MOVEABLE, 4);
    ASSERT_EQ(GlobalFree(stale), 0);
    // A handle of another kind: a fresh one taken straight from the space.
    HANDLE other = kernel::AllocateHandle(kernel::HandleKind::Menu);

    for (HANDLE bad : {HANDLE(0), stale, other}) {
        EXPECT_EQ(GlobalLock(bad), nullptr) << bad;
        EXPECT_FALSE(GlobalUnlock(bad)) << bad;
        EXPECT_EQ(GlobalSize(bad), 0u) << bad;
        // Failure returns the handle itself and success 0, so for handle 0 this result alone
        // cannot tell them apart.
        EXPECT_EQ(GlobalFree(bad), bad) << bad;
    }
    kernel::ReleaseHandle(other);

    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 0x7FFFFFFF), 0) << "beyond the largest block";
    HANDLE empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, 0);
    // A null pointer from a lock therefore does not prove the handle bad.
    EXPECT_EQ(GlobalLock(empty), nullptr) << "an empty block has no memory to lock";
    EXPECT_EQ(GlobalFree(empty), 0);
}

} // namespace
