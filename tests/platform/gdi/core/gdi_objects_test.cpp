// Drawing objects and their handles: stock objects, selection, deletion,
// and how every call answers a handle that is not what it expects.
#include <windows.h>

#include "platform/gdi/core/objects/object_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// Exercises the GDI handle calls through windows.h and checks the answers they give, both for
// correct use and for handles of the wrong kind. The tests share no fixture: each makes its own
// device contexts and objects and deletes them itself. A common thread is ownership, since
// selecting an object into a DC holds it there, and DeleteObject refuses it until it is replaced,
// the saved state is dropped or the DC is deleted. Refusals are read from return values: 0, FALSE
// or CLR_INVALID, depending on the call.
TEST(GdiObjects, StockObjectsExistOnceEachAndDescribeThemselves)
{
    struct Case {
        int index;
        WORD style;
        COLORREF colour;
        bool pen;
    };
    // clang-format off
    const Case cases[] = {
        {WHITE_BRUSH, BS_SOLID, RGB(255, 255, 255), false}, {LTGRAY_BRUSH, BS_SOLID, RGB(192, 192, 192), false},
        {GRAY_BRUSH, BS_SOLID, RGB(128, 128, 128), false},  {DKGRAY_BRUSH, BS_SOLID, RGB(64, 64, 64), false},
        {BLACK_BRUSH, BS_SOLID, RGB(0, 0, 0), false},       {NULL_BRUSH, BS_NULL, 0, false},
        {WHITE_PEN, PS_SOLID, RGB(255, 255, 255), true},    {BLACK_PEN, PS_SOLID, RGB(0, 0, 0), true},
        {NULL_PEN, PS_NULL, 0, true},
    };
    // clang-format on
    std::set<HGDIOBJ> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        HGDIOBJ h = GetStockObject(c.index);
        ASSERT_NE(h, 0);
        EXPECT_EQ(GetStockObject(c.index), h);
        // The insert reports false for a handle already in the set, so two stock indexes sharing
        // one object would fail here. The fonts below go into the same set and must differ from
        // the pens and brushes too.
        EXPECT_TRUE(seen.insert(h).second);
        if (c.pen) {
            LOGPEN lp{};
            // GetObject answers the number of bytes it copied, so equality with the structure's
            // size shows that all of it was filled in.
            ASSERT_EQ(GetObject(h, sizeof lp, &lp), int(sizeof lp));
            EXPECT_EQ(lp.lopnStyle, c.style);
            EXPECT_EQ(lp.lopnColor, c.colour);
        } else {
            LOGBRUSH lb{};
            ASSERT_EQ(GetObject(h, sizeof lb, &lb), int(sizeof lb));
            EXPECT_EQ(lb.lbStyle, c.style);
            EXPECT_EQ(lb.lbColor, c.colour);
        }
    }
    for (int font :
         {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT}) {
        LOGFONT lf{};
        EXPECT_EQ(GetObject(GetStockObject(font), sizeof lf, &lf), int(sizeof lf)) << font;
        EXPECT_TRUE(seen.insert(GetStockObject(font)).second);
    }
    EXPECT_NE(GetStockObject(DEFAULT_PALETTE), 0);
    // Index 9 is the gap between NULL_PEN (8) and OEM_FIXED_FONT (10); the others lie below and
    // above the indexes accepted here.
    for (int bad : {-1, 9, 17, 1000})
        EXPECT_EQ(GetStockObject(bad), 0) << bad;
}

TEST(GdiObjects, ANewDcHasTheDefaultStateAndSelectObjectAnswersThePrevious)
{
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    EXPECT_EQ(GetCurrentPosition(dc), 0u);

    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // Each kind of object has its own place in the DC, so selecting a pen answers the previous pen
    // and leaves the brush alone.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), brush);
    HFONT font = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Any");
    EXPECT_EQ(SelectObject(dc, font), GetStockObject(SYSTEM_FONT));

    // A memory DC starts with a 1x1 monochrome bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ first = SelectObject(dc, bitmap);
    BITMAP bm{};
    ASSERT_EQ(GetObject(first, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Putting the first bitmap back releases the 4x4 one, and the answer confirms which was
    // selected until now.
    EXPECT_EQ(SelectObject(dc, first), bitmap);

    // The font is still selected at this point, so the DC has to go before the font can be
    // deleted.
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(font)); // deselected with its DC
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(GdiObjects, DeleteObjectRefusesStockAndSelectedObjects)
{
    // Taken before anything is created, so the comparison at the end shows whether this test left
    // an object behind.
    std::size_t before = gdi::CreatedObjectCount();
    for (int stock : {WHITE_BRUSH, NULL_BRUSH, BLACK_PEN, NULL_PEN, SYSTEM_FONT, DEFAULT_PALETTE})
        EXPECT_FALSE(DeleteObject(GetStockObject(stock))) << stock;

    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(a, pen);
    SelectObject(b, pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(a, GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen)) << "still selected in the second DC";
    SelectObject(b, GetStockObject(BLACK_PEN));

    // A state kept by SaveDC holds its objects too.
    int level = SaveDC(b);
    // Saved states are numbered from 1, and this one holds BLACK_PEN.
    EXPECT_EQ(level, 1);
    SelectObject(b, pen);
    SaveDC(b);
    // The current pen is now WHITE_PEN, but the second saved state still holds the red pen, which
    // is enough to refuse its deletion.
    SelectObject(b, GetStockObject(WHITE_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    // Going back to level 1 also discards level 2 above it, and with that the last hold on the red
    // pen.
    EXPECT_TRUE(RestoreDC(b, level)); // back to BLACK_PEN
    EXPECT_EQ(SelectObject(b, GetStockObject(NULL_PEN)), GetStockObject(BLACK_PEN));
    // A negative level counts back from the latest save, so -1 asks for the most recent one;
    // restoring level 1 used that up.
    EXPECT_FALSE(RestoreDC(b, -1)) << "nothing saved any more";

    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "a stale handle";
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_EQ(gdi::CreatedObjectCount(), before);
}

TEST(GdiObjects, ABitmapIsSelectedInOneMemoryDcAtATime)
{
    HDC a = CreateCompatibleDC(0), b = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(a, 8, 8);
    HGDIOBJ firstA = SelectObject(a, bitmap);
    EXPECT_NE(firstA, 0);
    // The refused selection answers 0 and leaves the bitmap in the first DC, which is why deleting
    // it fails next.
    EXPECT_EQ(SelectObject(b, bitmap), 0);
    EXPECT_FALSE(DeleteObject(bitmap));
    SelectObject(a, firstA);
    // Once the first DC has its own bitmap back, the same call succeeds and answers the second
    // DC's initial bitmap.
    EXPECT_NE(SelectObject(b, bitmap), 0);
    DeleteDC(b); // deselects it
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(a);
}

TEST(GdiObjects, CreationRefusesWhatItCannotMake)
{
    EXPECT_EQ(CreatePen(99, 1, 0), 0);
    // The last member, where a pattern brush carries its bitmap handle, is 0 here.
    LOGBRUSH pattern{BS_PATTERN, 0, 0};
    EXPECT_EQ(CreateBrushIndirect(&pattern), 0);
    EXPECT_EQ(CreatePenIndirect(nullptr), 0);
    EXPECT_EQ(CreateBrushIndirect(nullptr), 0);
    EXPECT_EQ(CreateFontIndirect(nullptr), 0);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), 0) << "only 1 and 32 bits per pixel";
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 1, nullptr), 0);
    // At 4 bytes a pixel this would be 32767 * 32767 * 4 = 4,294,705,156 bytes, just under what 32
    // bits can count.
    EXPECT_EQ(CreateBitmap(32767, 32767, 1, 32, nullptr), 0) << "beyond the pixel limit";
    EXPECT_EQ(CreateCompatibleBitmap(0, 4, 4), 0) << "needs a DC";

    LOGPEN lp{PS_SOLID, {3, 0}, RGB(10, 20, 30)};
    HPEN pen = CreatePenIndirect(&lp);
    LOGPEN back{};
    // A buffer shorter than the structure gets a cut-off copy, and the answer is the bytes copied,
    // not the size of a LOGPEN.
    EXPECT_EQ(GetObject(pen, 2, &back), 2) << "no more than asked for";
    EXPECT_EQ(GetObject(pen, sizeof back, &back), int(sizeof back));
    EXPECT_EQ(back.lopnWidth.x, 3);
    EXPECT_EQ(back.lopnColor, RGB(10, 20, 30));
    EXPECT_EQ(GetObject(pen, 0, nullptr), int(sizeof(LOGPEN))) << "the size needed";
    DeleteObject(pen);
}

TEST(GdiObjects, EveryCallFailsCleanlyOnAHandleOfTheWrongKind)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HDC dc = CreateCompatibleDC(0);
    HDC deleted = CreateCompatibleDC(0);
    DeleteDC(deleted);
    POINT pts[3] = {{0, 0}, {4, 0}, {0, 4}};
    char buffer[64];

    // Four ways to be wrong: null, a live object of another kind, a DC already deleted, and a
    // number that was not obtained from any create call.
    for (HDC bad : {HDC(0), HDC(pen), deleted, HDC(0xFFFF)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(MoveTo(bad, 1, 1), 0u);
        EXPECT_FALSE(LineTo(bad, 1, 1));
        EXPECT_FALSE(Rectangle(bad, 0, 0, 4, 4));
        EXPECT_FALSE(Polygon(bad, pts, 3));
        EXPECT_FALSE(PatBlt(bad, 0, 0, 4, 4, WHITENESS));
        // The source DC is valid, so only the destination can cause the refusal.
        EXPECT_FALSE(BitBlt(bad, 0, 0, 4, 4, dc, 0, 0, SRCCOPY));
        EXPECT_FALSE(TextOut(bad, 0, 0, "x", 1));
        EXPECT_EQ(GetTextExtent(bad, "x", 1), 0u);
        EXPECT_EQ(SelectObject(bad, pen), 0);
        EXPECT_EQ(SetBkMode(bad, TRANSPARENT), 0);
        EXPECT_EQ(SetMapMode(bad, MM_ANISOTROPIC), 0);
        EXPECT_EQ(SetWindowExt(bad, 2, 2), 0u);
        EXPECT_EQ(GetPixel(bad, 0, 0), COLORREF(CLR_INVALID));
        EXPECT_EQ(SetPixel(bad, 0, 0, 0), COLORREF(CLR_INVALID));
        EXPECT_EQ(GetDeviceCaps(bad, HORZRES), 0);
        EXPECT_EQ(SaveDC(bad), 0);
        EXPECT_FALSE(DeleteDC(bad));
        // Null is a proper argument here, as the calls above that create a DC from 0 show, so the
        // pen stands in for it in that round.
        EXPECT_EQ(CreateCompatibleDC(bad == 0 ? HDC(pen) : bad), 0);
    }
    // A live DC is among the bad values because a DC is not a drawing object: it can be neither
    // selected nor deleted by DeleteObject.
    for (HGDIOBJ bad : {HGDIOBJ(0), HGDIOBJ(dc), HGDIOBJ(0xFFFF)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SelectObject(dc, bad), 0);
        EXPECT_FALSE(DeleteObject(bad));
        EXPECT_EQ(GetObject(bad, sizeof buffer, buffer), 0);
        EXPECT_EQ(GetBitmapBits(bad, sizeof buffer, buffer), 0);
    }
    EXPECT_EQ(GetBitmapBits(pen, sizeof buffer, buffer), 0) << "a pen is no bitmap";
    EXPECT_EQ(SelectObject(dc, GetStockObject(DEFAULT_PALETTE)), 0) << "palettes go through SelectPalette";
    EXPECT_FALSE(Polygon(dc, nullptr, 3));
    EXPECT_FALSE(Polygon(dc, pts, 1));
    EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 3));
    // A mode that is neither TRANSPARENT nor OPAQUE answers 0 and must leave the old mode in
    // place, as the next line checks.
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetPolyFillMode(dc, 0), 0);
    DeleteDC(dc);
    DeleteObject(pen);
}

} // namespace
