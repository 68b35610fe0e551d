// Recording through a metafile DC: the records come back from the metafile
// itself, in the order and with the object indexes Windows 3.x gives them.
#include <windows.h>

#include "platform/gdi/core/objects/object_table.h"
#include <win16_gdi/metafile_record_reader.h>
#include "platform/kernel/handle_space.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using gdi::MetaRecord;
using Records = std::vector<MetaRecord>;

// The numbers are written out, so the expected lists hold the recorder to fixed values. In most of
// the records used here the high byte equals the number of parameter words: kLineTo 0x0213 has
// two, kRectangle 0x041B has four. It cannot be relied on as a length, though: kCreatePen 0x02FA
// carries five words, and text, polygon and font records vary or run longer.
constexpr uint16_t kSetBkMode = 0x0102, kSetWindowExt = 0x020C, kMoveTo = 0x0214, kLineTo = 0x0213, kRectangle = 0x041B,
                   kPolygon = 0x0324, kTextOut = 0x0521, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
                   kCreatePen = 0x02FA, kCreateBrush = 0x02FC, kCreateFont = 0x02FB, kSetMapMode = 0x0103,
                   kSetWindowOrg = 0x020B, kSetTextColor = 0x0209, kSetBkColor = 0x0201, kPatBlt = 0x061D;

// Records a drawing and hands back the records and header of the result.
template <typename Draw>
gdi::MetaRecordList Record(Draw draw)
{
    // A null name keeps the recording in memory. The checks in this helper are EXPECT because
    // gtest's ASSERT macros need a function returning void, so after a failure the remaining steps
    // still run.
    HDC dc = CreateMetaFile(nullptr);
    EXPECT_NE(dc, 0);
    draw(dc);
    // Closing ends the DC and hands over the metafile, so draw must not keep the DC for later use.
    HMETAFILE mf = CloseMetaFile(dc);
    EXPECT_NE(mf, 0);
    // The records are taken while the handle is still live. Callers look at the list after
    // DeleteMetaFile, so it has to stand on its own.
    gdi::MetaRecordList list = gdi::MetaFileRecords(mf);
    EXPECT_TRUE(list.headerValid);
    EXPECT_TRUE(list.complete);
    DeleteMetaFile(mf);
    return list;
}

LOGFONT SystemFont()
{
    // Left uninitialised on purpose of the check below: only a returned size equal to the whole
    // structure says that every field was filled in.
    LOGFONT lf;
    EXPECT_EQ(GetObject(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), int(sizeof lf));
    return lf;
}

// META_CREATEFONTINDIRECT of a LOGFONT: five words, four byte pairs, the
// face name in 16 words.
MetaRecord FontRecord(const LOGFONT& lf)
{
    // These are the nine fixed words; with the 16 of the face name the record has 25 parameters.
    // Of each byte pair the first field goes in the low byte, so the character set is the high
    // byte of params[6], where the font test looks for it. The casts turn a negative height into
    // its 16-bit two's complement.
    MetaRecord r{kCreateFont,
                 {uint16_t(lf.lfHeight), uint16_t(lf.lfWidth), uint16_t(lf.lfEscapement), uint16_t(lf.lfOrientation),
                  uint16_t(lf.lfWeight), uint16_t(lf.lfItalic | lf.lfUnderline << 8),
                  uint16_t(lf.lfStrikeOut | lf.lfCharSet << 8), uint16_t(lf.lfOutPrecision | lf.lfClipPrecision << 8),
                  uint16_t(lf.lfQuality | lf.lfPitchAndFamily << 8)}};
    // All LF_FACESIZE bytes are compared, including those after the terminating zero. The inner
    // uint8_t casts keep a character above 0x7F from being sign-extended over its neighbour: "Te"
    // becomes 0x6554.
    for (int i = 0; i < LF_FACESIZE; i += 2)
        r.params.push_back(uint16_t(uint8_t(lf.lfFaceName[i]) | uint8_t(lf.lfFaceName[i + 1]) << 8));
    return r;
}

// A snapshot of how many handles and objects are live. The member initialisers run on
// construction, so "Census before;" fixes the counts at that point and a later Census() counts
// afresh. It compares numbers, not which handles they are.
struct Census {
    std::size_t dcs = kernel::LiveHandleCount(kernel::HandleKind::DeviceContext);
    std::size_t metafiles = kernel::LiveHandleCount(kernel::HandleKind::MetaFile);
    std::size_t objects = gdi::CreatedObjectCount();
    bool operator==(const Census&) const = default;
};

TEST(MetafileDC, CopyMetafileOpeningAndLinesAreRecordedInCallOrder)
{
    // -3 and 32767 are there to show that coordinates pass through as 16-bit words, without
    // clipping to any surface.
    gdi::MetaRecordList list = Record([](HDC dc) {
        SetBkMode(dc, TRANSPARENT);
        SetWindowExt(dc, 640, 480);
        MoveTo(dc, 100, 100);
        LineTo(dc, 200, 100);
        LineTo(dc, -3, 32767);
    });
    EXPECT_EQ(list.header.type, 1) << "a memory metafile";
    EXPECT_EQ(list.header.objectCount, 0);
    // Parameters stand in reverse order of the call, last argument first: SetWindowExt(640, 480)
    // becomes {480, 640}, and LineTo(-3, 32767) becomes {32767, 0xFFFD}, where 0xFFFD is -3 as an
    // unsigned word.
    EXPECT_EQ(list.records, (Records{{kSetBkMode, {TRANSPARENT}},
                                     {kSetWindowExt, {480, 640}},
                                     {kMoveTo, {100, 100}},
                                     {kLineTo, {100, 200}},
                                     {kLineTo, {32767, 0xFFFD}}}));
}

TEST(MetafileDC, ShapesTextAndAttributesAreRecordedWithLogicalArguments)
{
    POINT diamond[4] = {{100, 70}, {140, 100}, {100, 130}, {60, 100}};
    gdi::MetaRecordList list = Record([&](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrg(dc, 50, -50);
        SetTextColor(dc, RGB(1, 2, 3));
        SetBkColor(dc, RGB(255, 255, 255));
        Rectangle(dc, 78, 82, 122, 118);
        Polygon(dc, diamond, 4);
        Polygon(dc, diamond, 1); // refused: too few points
        // This first text also brings in the font records, which is why two records that no call
        // here asked for stand before it in the list.
        TextOut(dc, 90, 84, "Node", 4);
        PatBlt(dc, 0, 0, 640, 480, WHITENESS);
    });
    // A colour takes two words, low word first: RGB(1, 2, 3) is 0x00030201 and gives 0x0201,
    // 0x0003. The raster operation WHITENESS is split the same way. Polygon is not reversed: its
    // count comes first, then x and y of each point in order. Text is packed two characters to a
    // word, the first in the low byte, followed by y and x. 0xFFCE is -50. The refused one-point
    // polygon leaves no record.
    EXPECT_EQ(list.records, (Records{{kSetMapMode, {MM_ANISOTROPIC}},
                                     {kSetWindowOrg, {0xFFCE, 50}},
                                     {kSetTextColor, {0x0201, 0x0003}},
                                     {kSetBkColor, {0xFFFF, 0x00FF}},
                                     {kRectangle, {118, 122, 82, 78}},
                                     {kPolygon, {4, 100, 70, 140, 100, 100, 130, 60, 100}},
                                     FontRecord(SystemFont()), // the DC's font, before its first text
                                     {kSelectObject, {0}},
                                     {kTextOut, {4, 'N' | ('o' << 8), 'd' | ('e' << 8), 84, 90}},
                                     {kPatBlt, {0x0062, 0x00FF, 480, 640, 0, 0}}}));
}

// A TextOut's bytes are read in the code page of the font selected before
// them: the DC's own font, which the program never selects, is recorded
// before the first text, once, and selected again where a RestoreDC may
// have put it back.
TEST(MetafileDC, TheDCsFontIsRecordedBeforeItsFirstText)
{
    // Its character set differs from the system font's, so the high byte of params[6] tells the
    // two font records apart.
    HFONT ansi = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Test");
    gdi::MetaRecordList list = Record([&](HDC dc) {
        TextOut(dc, 0, 0, "a", 1);
        TextOut(dc, 0, 20, "\x82", 1);
        SaveDC(dc);
        SelectObject(dc, ansi);
        TextOut(dc, 0, 40, "b", 1);
        // -1 restores the most recently saved state, which takes the font back to the one the DC
        // had before ansi was selected.
        RestoreDC(dc, -1);
        TextOut(dc, 0, 60, "c", 1);
    });
    constexpr uint16_t kSaveDC = 0x001E, kRestoreDC = 0x0127;
    std::vector<uint16_t> functions;
    for (const MetaRecord& r : list.records)
        functions.push_back(r.function);
    // Seven calls give eleven records: the first text adds a create and a select, selecting ansi
    // gives a create as well as a select, and the last text adds one more select. The second text
    // adds nothing. This is an ASSERT because the checks below index into the list.
    ASSERT_EQ(functions, (std::vector<uint16_t>{kCreateFont, kSelectObject, kTextOut, kTextOut, kSaveDC, kCreateFont,
                                                kSelectObject, kTextOut, kRestoreDC, kSelectObject, kTextOut}));
    EXPECT_EQ(list.records[0], FontRecord(SystemFont()));
    EXPECT_EQ(list.records[0].params[6] >> 8, OEM_CHARSET) << "the system font reads code page 850";
    // An odd last character still takes a whole word, with zero in its high byte: count 1, text
    // 0x0082, y 20, x 0.
    EXPECT_EQ(list.records[3], (MetaRecord{kTextOut, {1, 0x82, 20, 0}})) << "the bytes as given";
    EXPECT_EQ(list.records[5].params[6] >> 8, ANSI_CHARSET);
    // The DC's own font already holds index 0, so the program's font gets 1.
    EXPECT_EQ(list.records[6], (MetaRecord{kSelectObject, {1}}));
    EXPECT_EQ(list.records[9], (MetaRecord{kSelectObject, {0}}));
    EXPECT_EQ(list.header.objectCount, 2);
    EXPECT_TRUE(DeleteObject(ansi));
}

TEST(MetafileDC, ObjectsAreCreatedOnFirstSelectionAtTheLowestFreeIndex)
{
    // Taken before anything is created, so the comparison at the end holds only if each object
    // made here has been deleted by then, two of them during the recording.
    Census before;
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HPEN dashed = CreatePen(PS_DASH, 2, RGB(0, 0, 255));
    HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Test");
    HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, nullptr);
    // The stock objects' attributes are read back from the library, so the expected records follow
    // its definitions instead of repeating them.
    LOGPEN nullPen, blackPen;
    LOGBRUSH nullBrush;
    ASSERT_EQ(GetObject(GetStockObject(NULL_PEN), sizeof nullPen, &nullPen), int(sizeof nullPen));
    ASSERT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof blackPen, &blackPen), int(sizeof blackPen));
    ASSERT_EQ(GetObject(GetStockObject(NULL_BRUSH), sizeof nullBrush, &nullBrush), int(sizeof nullBrush));

    // Set inside the recording and checked after it: SelectObject on a metafile DC must return the
    // previously selected object, as on other DCs.
    HGDIOBJ firstPen = 0, previousBrush = 0;
    gdi::MetaRecordList list = Record([&](HDC dc) {
        firstPen = SelectObject(dc, GetStockObject(NULL_PEN));        // stock: created at 0
        SelectObject(dc, grey);                                       // created at 1
        previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH)); // stock: created at 2
        // NULL_BRUSH has just replaced grey, so the delete succeeds. The recording is still open
        // and knows the brush, so the delete is recorded as well.
        DeleteObject(grey);                                           // frees 1
        SelectObject(dc, white);                                      // lowest free: 1
        SelectObject(dc, GetStockObject(NULL_PEN));                   // known: selected again only
        SelectObject(dc, dashed);                                     // 3
        SelectObject(dc, font);                                       // 4
        EXPECT_EQ(SelectObject(dc, bitmap), 0) << "no bitmaps in a metafile DC";
        // A refused delete must leave no trace: in the list the black pen's create record follows
        // directly on the font's select.
        EXPECT_FALSE(DeleteObject(dashed)) << "still selected";
        SelectObject(dc, GetStockObject(BLACK_PEN)); // 5
        // With the black pen selected, the same delete now goes through and gives the last record.
        DeleteObject(dashed);                        // frees 3
    });
    // The DC starts out with the black pen although no record says so; selecting BLACK_PEN later
    // still needs a create record.
    EXPECT_EQ(firstPen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(previousBrush, grey);

    auto pen = [](const LOGPEN& p) {
        // The width is a POINT and takes two words; the colour follows, low word first. For the
        // dashed pen RGB(0, 0, 255) is 0x00FF0000, hence 0 and 0x00FF.
        return MetaRecord{kCreatePen,
                          {p.lopnStyle, uint16_t(p.lopnWidth.x), uint16_t(p.lopnWidth.y),
                           uint16_t(p.lopnColor & 0xFFFF), uint16_t(p.lopnColor >> 16)}};
    };
    auto select = [](uint16_t index) { return MetaRecord{kSelectObject, {index}}; };
    // Seven objects are created and selected, which makes 14 records; one reselection and two
    // deletes bring it to 17. The checks below read up to index 16, so a shorter list has to stop
    // the test here.
    ASSERT_EQ(list.records.size(), 17u);
    EXPECT_EQ(list.records[0], pen(nullPen));
    EXPECT_EQ(list.records[1], select(0));
    EXPECT_EQ(list.records[2], (MetaRecord{kCreateBrush, {BS_SOLID, 0x8080, 0x0080, 0}}));
    EXPECT_EQ(list.records[3], select(1));
    // Only the style is taken from the stock brush; the colour and hatch words are expected to be
    // zero.
    EXPECT_EQ(list.records[4], (MetaRecord{kCreateBrush, {nullBrush.lbStyle, 0, 0, 0}}));
    EXPECT_EQ(list.records[5], select(2));
    EXPECT_EQ(list.records[6], (MetaRecord{kDeleteObject, {1}}));
    EXPECT_EQ(list.records[7], (MetaRecord{kCreateBrush, {BS_SOLID, 0xFFFF, 0x00FF, 0}}));
    EXPECT_EQ(list.records[8], select(1));
    // NULL_PEN still holds index 0, so there is no second create record.
    EXPECT_EQ(list.records[9], select(0));
    EXPECT_EQ(list.records[10], (MetaRecord{kCreatePen, {PS_DASH, 2, 0, 0, 0x00FF}}));
    EXPECT_EQ(list.records[11], select(3));
    EXPECT_EQ(list.records[12].function, kCreateFont);
    // Nine fixed words and 16 for the face name; params[9] is therefore the first two letters of
    // "Test".
    ASSERT_EQ(list.records[12].params.size(), 25u);
    EXPECT_EQ(list.records[12].params[0], 16);
    EXPECT_EQ(list.records[12].params[4], FW_NORMAL);
    EXPECT_EQ(list.records[12].params[9], 'T' | ('e' << 8));
    EXPECT_EQ(list.records[13], select(4));
    EXPECT_EQ(list.records[14], pen(blackPen));
    EXPECT_EQ(list.records[15], select(5));
    EXPECT_EQ(list.records[16], (MetaRecord{kDeleteObject, {3}}));
    // Indexes 0 to 5 were used. White took over the index grey had freed, so seven creations
    // needed only six places.
    EXPECT_EQ(list.header.objectCount, 6) << "the most indexes in use at once";

    EXPECT_TRUE(DeleteObject(white));
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(Census(), before);
}

TEST(MetafileDC, DeletingAnObjectTheMetafileNeverSawRecordsNothing)
{
    // Never selected into the DC, so it has no index there. Deleting it during the recording must
    // succeed like any other delete, without a record.
    HBRUSH unseen = CreateSolidBrush(RGB(1, 1, 1));
    gdi::MetaRecordList list = Record([&](HDC dc) {
        MoveTo(dc, 1, 2);
        EXPECT_TRUE(DeleteObject(unseen));
    });
    EXPECT_EQ(list.records, (Records{{kMoveTo, {2, 1}}}));
}

TEST(MetafileDC, CannotMeasureButKeepsItsStateLikeAnyDC)
{
    // Made without Record, since the DC itself is under test, both while it is open and after it
    // is closed.
    HDC dc = CreateMetaFile(nullptr);
    ASSERT_NE(dc, 0);
    EXPECT_EQ(GetTextExtent(dc, "Test", 4), 0u);
    EXPECT_EQ(GetTextExtent(dc, " ", 1), 0u);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    for (int index : {HORZRES, VERTRES, LOGPIXELSX, BITSPIXEL})
        EXPECT_EQ(GetDeviceCaps(dc, index), 0) << "a metafile has no device, index " << index;

    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    // MoveTo returns the position before the move, x in the low word and y in the high word. A new
    // DC starts at (0, 0).
    EXPECT_EQ(MoveTo(dc, 5, 6), DWORD(0));
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(5, 6)));
    LineTo(dc, 7, 8);
    // LineTo moves the current position to its end point even though nothing is drawn.
    EXPECT_EQ(GetCurrentPosition(dc), DWORD(MAKELONG(7, 8)));
    EXPECT_EQ(GetPixel(dc, 0, 0), COLORREF(CLR_INVALID));

    HMETAFILE mf = CloseMetaFile(dc);
    ASSERT_NE(mf, 0);
    EXPECT_EQ(CloseMetaFile(dc), 0) << "the DC is gone once closed";
    // 0 is neither TRANSPARENT nor OPAQUE, so it can only mean that the handle was refused.
    EXPECT_EQ(GetBkMode(dc), 0);
    EXPECT_TRUE(DeleteMetaFile(mf));
}

TEST(MetafileDC, DeleteDCDropsTheRecordingAndItsSelections)
{
    Census before;
    EXPECT_EQ(CloseMetaFile(0), 0);
    HDC dc = CreateMetaFile(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(9, 9, 9));
    // The brush stays selected up to DeleteDC. A selected object cannot be deleted, so deleting
    // the brush afterwards shows that the DC released it.
    SelectObject(dc, brush);
    EXPECT_TRUE(DeleteDC(dc)) << "abandoning a recording";
    EXPECT_TRUE(DeleteObject(brush)) << "the DC let go of its selection";
    EXPECT_EQ(Census(), before);
}

TEST(MetafileDC, ANamedMetafileIsWrittenToItsFileWhenClosed)
{
    std::string path = testing::TempDir() + "metafile_dc_named.wmf";
    // Clears away what an earlier run may have left, so that the file read below can only come
    // from this recording.
    std::remove(path.c_str());
    HDC dc = CreateMetaFile(path.c_str());
    ASSERT_NE(dc, 0);
    Rectangle(dc, 1, 2, 3, 4);
    HMETAFILE mf = CloseMetaFile(dc);
    ASSERT_NE(mf, 0);

    gdi::MetaRecordList recorded = gdi::MetaFileRecords(mf);
    EXPECT_EQ(recorded.header.type, 2) << "a disk metafile";
    HMETAFILE fromFile = GetMetaFile(path.c_str());
    ASSERT_NE(fromFile, 0);
    gdi::MetaRecordList read = gdi::MetaFileRecords(fromFile);
    EXPECT_EQ(read.header.type, 2);
    EXPECT_EQ(read.records, (Records{{kRectangle, {4, 3, 2, 1}}}));
    // The handle from CloseMetaFile and the one read from the file must agree, which ties the
    // recording to what was written.
    EXPECT_EQ(read.records, recorded.records);
    DeleteMetaFile(mf);
    DeleteMetaFile(fromFile);

    // A fresh count, taken after both metafiles above are deleted.
    Census before;
    // An unusable path does not show yet: creating the DC and drawing both work, and only closing
    // reports the failure. The DC must be gone even then.
    HDC unwritable = CreateMetaFile("/nonexistent-dir/never.wmf");
    ASSERT_NE(unwritable, 0);
    LineTo(unwritable, 1, 1);
    EXPECT_EQ(CloseMetaFile(unwritable), 0) << "the file could not be written";
    EXPECT_EQ(Census(), before) << "and nothing is left behind";
}

TEST(MetafileDC, RepeatedRecordingsLeaveTheHandleTablesAsTheyWere)
{
    Census before;
    // A handle or object lost in each round would put the final count off by 1000.
    for (int i = 0; i < 1000; ++i) {
        HDC dc = CreateMetaFile(nullptr);
        // The mask keeps the red part within one byte; from round 256 on the colours repeat.
        HBRUSH brush = CreateSolidBrush(RGB(i & 0xFF, 0, 0));
        SelectObject(dc, brush);
        Rectangle(dc, 0, 0, i, i);
        // Takes the brush out of the DC, as it could not be deleted while selected.
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        DeleteObject(brush);
        HMETAFILE mf = CloseMetaFile(dc);
        ASSERT_NE(mf, 0);
        ASSERT_TRUE(DeleteMetaFile(mf));
    }
    EXPECT_EQ(Census(), before);
}

} // namespace
