// PlayMetaFile: a recorded drawing played into a raster memory DC gives the
// pixels of the same drawing made directly; playback cleans up after itself;
// damaged metafiles play what is whole and report the damage.
#include <windows.h>

#include "platform/gdi/core/objects/object_table.h"
#include <win16_gdi/text_code_page.h>
#include <win16_gdi/surface_dc.h>
#include <win16_gdi/metafile_store.h>
#include "platform/gdi/metafile/record_writer.h"
#include "platform/kernel/handle_space.h"
#include "support/pixel_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// DrawScene places its last pixel at (159, 119), the bottom right corner, so a smaller canvas
// would lose part of the scene.
constexpr int kWidth = 160, kHeight = 120;

// The test's canvas, with its pixels read straight from the bitmap.
struct MemoryDC : PixelCanvas {
    MemoryDC() : PixelCanvas(kWidth, kHeight) {}
    // Copies the whole bitmap, taking its rows to follow one another without gaps. Being a copy,
    // the result stays as it was when the DC is drawn on again.
    std::vector<uint32_t> pixels() const
    {
        auto surface = gdi::BitmapSurface(bitmap);
        return std::vector<uint32_t>(surface->data(), surface->data() + kWidth * kHeight);
    }
    uint32_t at(int x, int y) const { return gdi::BitmapSurface(bitmap)->pixel(x, y); }
};

// Pixels hold 0xFF in the top byte, then red, green and blue, whereas a COLORREF has red in its
// lowest byte. RGB(0, 0, 255) therefore reads back as 0xFF0000FF.
constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

// Everything a metafile records, with its own objects made and freed.
void DrawScene(HDC dc)
{
    // The same function draws directly and records, so a difference in the pixels comes from
    // recording or playback and not from two versions of the scene.
    HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN wide = CreatePen(PS_SOLID, 3, RGB(0, 128, 0));
    HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
    HFONT big = CreateFont(24, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");

    // The DC's first pen and brush are kept so they can be selected again at the end; the scene's
    // own objects could not be deleted while still selected.
    HGDIOBJ oldPen = SelectObject(dc, red);
    MoveTo(dc, 2, 2);
    LineTo(dc, 150, 40);
    LineTo(dc, 20, 110);
    HGDIOBJ oldBrush = SelectObject(dc, grey);
    Rectangle(dc, 30, 10, 90, 50);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    POINT diamond[4] = {{60, 20}, {80, 30}, {60, 40}, {40, 30}};
    Polygon(dc, diamond, 4);
    SelectObject(dc, wide);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    // The star's outline crosses itself. WINDING fills its centre, which the default alternate
    // mode would leave open, so a lost fill mode shows in the pixels.
    SetPolyFillMode(dc, WINDING);
    POINT star[5] = {{120, 60}, {135, 105}, {97, 78}, {143, 78}, {105, 105}};
    Polygon(dc, star, 5);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Other brushes have been selected since, so this deletes the brush in the middle of the
    // recording, with drawing still to come.
    DeleteObject(grey);

    SetTextColor(dc, RGB(0, 0, 255));
    SetBkColor(dc, RGB(255, 255, 0));
    TextOut(dc, 5, 60, "Opaque", 6);
    SetBkMode(dc, TRANSPARENT);
    HGDIOBJ oldFont = SelectObject(dc, big);
    TextOut(dc, 5, 80, "Big", 3);
    SelectObject(dc, oldFont);
    DeleteObject(big);
    SetPixel(dc, 159, 119, RGB(1, 2, 3));
    PatBlt(dc, 150, 0, 10, 10, BLACKNESS);

    // The mapping comes last because it changes all later coordinates. A window of 100 over a
    // viewport of 200 doubles them, after the origin is taken off: x 60 to 70 becomes (60 - 10) *
    // 2 = 100 to 120, and y 5 to 15 becomes 10 to 30.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExt(dc, 100, 100);
    SetViewportExt(dc, 200, 200);
    SetWindowOrg(dc, 10, 0);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 60, 5, 70, 15);

    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(red);
    DeleteObject(wide);
}

HMETAFILE RecordScene()
{
    HDC dc = CreateMetaFile(nullptr);
    DrawScene(dc);
    return CloseMetaFile(dc);
}

TEST(MetafilePlayback, PlayingARecordingGivesThePixelsOfDrawingDirectly)
{
    MemoryDC direct, played;
    DrawScene(direct.dc);
    HMETAFILE mf = RecordScene();
    ASSERT_NE(mf, 0);
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));

    std::vector<uint32_t> expected = direct.pixels();
    // Counting the pixels that are not white guards against two blank canvases passing as equal.
    std::size_t drawn = 0;
    for (uint32_t p : expected)
        drawn += p != kWhite;
    ASSERT_GT(drawn, 2000u) << "the scene draws something";
    EXPECT_EQ(played.pixels(), expected);

    EXPECT_TRUE(PlayMetaFile(played.dc, mf)) << "a metafile plays as often as wanted";
    DeleteMetaFile(mf);
}

// Text plays in the code page its font record names, whatever the process
// reads its own text in; a metafile without a font record plays its text in
// the font of the DC it is played on.
TEST(MetafilePlayback, TextPlaysInTheCharacterSetOfItsFontRecord)
{
    const char cafe850[] = "Caf\x82 \x94\xE1"; // Café öß
    MemoryDC direct;
    // Drawn while the process still reads text in code page 850, which makes this the picture both
    // playbacks have to match.
    TextOut(direct.dc, 5, 5, cafe850, 7);
    HDC rec = CreateMetaFile(nullptr);
    TextOut(rec, 5, 5, cafe850, 7);
    HMETAFILE mf = CloseMetaFile(rec);
    gdi::RecordWriter writer;
    // Written with RecordWriter because a metafile DC would put a font record before the text.
    writer.textOut(5, 5, "Caf\xE9 \xF6\xDF", 7); // the same letters in 1252
    HMETAFILE bare = gdi::AddMetaFile(writer.finish(1, 0));

    // From here the process reads text as 1252. The first metafile must still play as 850, by the
    // character set in its font record, while the bare one follows the DC's font and so needs the
    // 1252 bytes.
    gdi::SetTextCodePage(kernel::CodePage::Ansi1252());
    MemoryDC played, playedBare;
    EXPECT_TRUE(PlayMetaFile(played.dc, mf));
    EXPECT_TRUE(PlayMetaFile(playedBare.dc, bare));
    // Set back before any ASSERT, since a failing one leaves the function and later tests would
    // run with the wrong code page.
    gdi::SetTextCodePage(kernel::CodePage::Oem850());

    std::vector<uint32_t> expected = direct.pixels();
    // Enough black pixels to show that text was drawn at all, so that the comparisons below mean
    // something.
    ASSERT_GT(std::count(expected.begin(), expected.end(), kBlack), 50);
    EXPECT_EQ(played.pixels(), expected);
    EXPECT_EQ(playedBare.pixels(), expected);
    DeleteMetaFile(mf);
    DeleteMetaFile(bare);
}

TEST(MetafilePlayback, ObjectsOfThePlaybackAreDeletedAndTheDCGetsItsOwnBack)
{
    // A metafile that leaves its pen, brush and font selected at the end, and
    // deletes a pen while it is selected.
    HDC rec = CreateMetaFile(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HPEN doomed = CreatePen(PS_SOLID, 1, RGB(0, 255, 0));
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HFONT font = CreateFont(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "System");
    SelectObject(rec, doomed);
    SelectObject(rec, pen);
    SelectObject(rec, brush);
    SelectObject(rec, font);
    Rectangle(rec, 10, 10, 20, 20);
    HMETAFILE mf = CloseMetaFile(rec);
    // Deleted after closing, so these deletes are not recorded and the metafile ends with its
    // objects selected. Playback has to make its own.
    for (HGDIOBJ o : {HGDIOBJ(pen), HGDIOBJ(doomed), HGDIOBJ(brush), HGDIOBJ(font)})
        DeleteObject(o);
    // Index 0 (the doomed pen) selected, then deleted while still selected.
    gdi::RecordWriter writer;
    LOGPEN green = {PS_SOLID, {1, 0}, RGB(0, 255, 0)};
    // The first object created takes index 0, which the next two records refer to.
    writer.createPenIndirect(green);
    writer.selectObject(0);
    writer.deleteObject(0);
    // Drawn after the pen's delete record, so playback has to carry on with a pen that the
    // metafile has already given up.
    writer.lineTo(30, 30);
    HMETAFILE deletesSelected = gdi::AddMetaFile(writer.finish(1, 1));

    MemoryDC target;
    // Counted after the target is set up, so that only what playback leaves behind can change the
    // number.
    std::size_t objects = gdi::CreatedObjectCount();
    EXPECT_TRUE(PlayMetaFile(target.dc, mf));
    EXPECT_EQ(target.at(15, 15), 0xFF0000FFu) << "drawn with the metafile's brush";
    EXPECT_TRUE(PlayMetaFile(target.dc, deletesSelected));
    EXPECT_EQ(gdi::CreatedObjectCount(), objects) << "every object the playback made is gone";
    // SelectObject returns what was selected before, so these three lines show that the DC had its
    // default pen, brush and font back.
    EXPECT_EQ(SelectObject(target.dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(target.dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(target.dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
    DeleteMetaFile(mf);
    DeleteMetaFile(deletesSelected);
}

// A metafile from raw records: each record as its function and parameters,
// with a size that may be forced to a wrong value.
struct Raw {
    uint16_t function;
    std::vector<uint16_t> params;
    // Counted in words and written as given. Without a value Build uses the true size.
    std::optional<uint32_t> size = std::nullopt;
};

std::vector<uint8_t> Build(uint16_t objects, const std::vector<Raw>& records, bool eof = true)
{
    // The nine header words: type, header size in words, version, file size in two words, object
    // count, largest record in two words, and an unused one. The largest record stays 0, and the
    // intact case still plays.
    std::vector<uint16_t> words = {1, 9, 0x0300, 0, 0, objects, 0, 0, 0};
    for (const Raw& r : records) {
        // Three words come before the parameters: two for the size and one for the function. A
        // rectangle with four parameters is thus 7. A forced size changes only the number written,
        // not the words that follow it.
        uint32_t size = r.size.value_or(static_cast<uint32_t>(3 + r.params.size()));
        words.push_back(static_cast<uint16_t>(size & 0xFFFF));
        words.push_back(static_cast<uint16_t>(size >> 16));
        words.push_back(r.function);
        words.insert(words.end(), r.params.begin(), r.params.end());
    }
    if (eof)
        words.insert(words.end(), {3, 0, 0});
    // The length can be filled in only now. Just its low word is set, which is enough for the
    // short metafiles built here.
    words[3] = static_cast<uint16_t>(words.size());
    std::vector<uint8_t> bytes;
    for (uint16_t w : words) {
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        bytes.push_back(static_cast<uint8_t>(w >> 8));
    }
    return bytes;
}

// The first object in each metafile that uses it, so it gets index 0, the one kSelect0 selects.
const Raw kBlackBrush = {0x02FC, {BS_SOLID, 0, 0, 0}};
const Raw kSelect0 = {0x012D, {0}};
const Raw kFirstBox = {0x041B, {10, 10, 0, 0}};   // Rectangle(0, 0, 10, 10)
const Raw kSecondBox = {0x041B, {10, 30, 0, 20}}; // Rectangle(20, 0, 30, 10)

// The two flags say which of the boxes on either side of the damage must appear, so a case shows
// how far playback got as well as what it returned.
struct DamageCase {
    const char* name;
    std::vector<uint8_t> bytes;
    BOOL result;
    bool firstDrawn;
    bool secondDrawn;
};

// With the default of one object the brush fills the only place. Cases that must fail for another
// reason ask for more, so that a full table is not what stops them.
std::vector<uint8_t> Around(const Raw& damage, uint16_t objects = 1)
{
    return Build(objects, {kBlackBrush, kSelect0, kFirstBox, damage, kSecondBox});
}

// The header keeps the length of the whole metafile, so it promises more than the shortened bytes
// hold.
std::vector<uint8_t> CutAfter(std::size_t keepBytes)
{
    std::vector<uint8_t> bytes = Build(1, {kBlackBrush, kSelect0, kFirstBox, kSecondBox});
    bytes.resize(keepBytes);
    return bytes;
}

// Two kinds of damage are told apart. A wrong size or missing bytes hide where the next record
// starts, so playback stops and the second box is missing. Bad parameters cost only their own
// record, and the second box is still drawn. An unknown function is skipped and does not count as
// damage.
TEST(MetafilePlayback, DamagedMetafilesPlayWhatIsWholeAndReturnFalse)
{
    // Words before the second box, times two for bytes: header 9, brush 3 + 4, select 3 + 1, first
    // box 3 + 4, which makes 54. Cutting 8 bytes later leaves the record's size and function and
    // only one of its four parameters.
    const std::size_t secondBoxAt = 2 * (9 + 7 + 4 + 7);
    // clang-format off
    const DamageCase cases[] = {
        {"intact", Build(1, {kBlackBrush, kSelect0, kFirstBox, kSecondBox}), TRUE, true, true},
        {"unknown record skipped", Around({0x0999, {1, 2, 3}}), TRUE, true, true},
        {"truncated inside a record", CutAfter(secondBoxAt + 8), FALSE, true, false},
        {"no META_EOF", Build(1, {kBlackBrush, kSelect0, kFirstBox, kSecondBox}, false), FALSE, true, true},
        {"record size 0", Around({0x0214, {1, 1}, 0}), FALSE, true, false},
        {"record size beyond the end", Around({0x0214, {1, 1}, 0x7FFFFFFF}), FALSE, true, false},
        {"select index 0xFFFF", Around({0x012D, {0xFFFF}}), FALSE, true, true},
        {"select a free index", Around({0x012D, {1}}, 4), FALSE, true, true},
        {"delete index 0xFFFF", Around({0x01F0, {0xFFFF}}), FALSE, true, true},
        {"create beyond the header's object count", Around({0x02FC, {BS_SOLID, 0xFF, 0, 0}}), FALSE, true, true},
        {"rectangle with two parameters", Around({0x041B, {1, 2}}), FALSE, true, true},
        {"select without its index", Around({0x012D, {}}), FALSE, true, true},
        {"text longer than its record", Around({0x0521, {200, 0x4141, 5, 5}}), FALSE, true, true},
        {"text of negative length", Around({0x0521, {0x8000, 5, 5}}), FALSE, true, true},
        {"polygon count beyond its record", Around({0x0324, {1000, 1, 1, 2, 2}}), FALSE, true, true},
        {"polygon of negative count", Around({0x0324, {0xFFFF, 1, 1}}), FALSE, true, true},
        {"font without its fixed part", Around({0x02FB, {16, 0, 0}}, 2), FALSE, true, true},
        {"pen cut short", Around({0x02FA, {0, 1}}, 2), FALSE, true, true},
        {"header damaged", [] {
             auto b = Build(1, {kBlackBrush, kSelect0, kFirstBox});
             // The low byte of the header size, 9 in a whole metafile. With it wrong not even the
             // first box may be drawn.
             b[2] = 5;
             return b;
         }(), FALSE, false, false},
    };
    // clang-format on
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        HMETAFILE mf = gdi::AddMetaFile(c.bytes);
        // Damaged bytes still get a handle, even with a bad header; the damage is reported only by
        // playing.
        ASSERT_NE(mf, 0);
        MemoryDC target;
        std::size_t objects = gdi::CreatedObjectCount();
        EXPECT_EQ(PlayMetaFile(target.dc, mf), c.result);
        // (5, 5) lies inside the first box and (25, 5) inside the second. Both are filled by the
        // metafile's black brush on a white canvas.
        EXPECT_EQ(target.at(5, 5) == kBlack, c.firstDrawn);
        EXPECT_EQ(target.at(25, 5) == kBlack, c.secondDrawn);
        EXPECT_EQ(gdi::CreatedObjectCount(), objects) << "no object left behind";
        DeleteMetaFile(mf);
    }
}

TEST(MetafilePlayback, SavedStatesTheMetafileLeavesBehindDoNotKeepItsObjects)
{
    // SaveDC records without their RestoreDC keep the metafile's brush
    // selected in saved states; the playback must still delete it, and leave
    // the caller's own saved states alone.
    const Raw kSaveDC = {0x001E, {}};
    // 0xFFFF is -1, the most recently saved state. With no save of the metafile's own before it,
    // that is the caller's.
    const Raw kRestoreLast = {0x0127, {0xFFFF}};
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool callerStateKept;
    } cases[] = {
        {"one save left", Build(1, {kBlackBrush, kSelect0, kSaveDC, kFirstBox}), true},
        {"saves before and after the select", Build(1, {kSaveDC, kBlackBrush, kSelect0, kSaveDC, kSaveDC}), true},
        {"the caller's state restored, then saved again",
         Build(1, {kRestoreLast, kBlackBrush, kSelect0, kSaveDC, kFirstBox}, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HMETAFILE mf = gdi::AddMetaFile(c.bytes);
        ASSERT_NE(mf, 0);
        MemoryDC target;
        // Saved before playback, so the metafile's saves pile up above this level. In the last
        // case the metafile restores this state itself, which uses it up, so it is not asked for
        // again afterwards.
        int callerLevel = SaveDC(target.dc);
        std::size_t objects = gdi::CreatedObjectCount();
        // The result is not compared: the last case has no META_EOF, which is enough to make
        // playback return FALSE.
        PlayMetaFile(target.dc, mf);
        EXPECT_EQ(gdi::CreatedObjectCount(), objects) << "no object left behind";
        // The white brush must be back in all three cases, even where the metafile has used up the
        // caller's saved state.
        EXPECT_EQ(SelectObject(target.dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
        if (c.callerStateKept) {
            EXPECT_TRUE(RestoreDC(target.dc, callerLevel)) << "the caller's state is still there";
        }
        DeleteMetaFile(mf);
    }
}

TEST(MetafilePlayback, RefusesWhatIsNoMetafileOrNoDC)
{
    HMETAFILE mf = RecordScene();
    MemoryDC target;
    EXPECT_FALSE(PlayMetaFile(0, mf));
    EXPECT_FALSE(PlayMetaFile(HDC(mf), mf)) << "a metafile handle is no DC";
    EXPECT_FALSE(PlayMetaFile(target.dc, 0));
    // A live GDI handle of another kind, to show that being a valid handle is not enough.
    EXPECT_FALSE(PlayMetaFile(target.dc, HMETAFILE(target.bitmap)));
    DeleteMetaFile(mf);
    EXPECT_FALSE(PlayMetaFile(target.dc, mf)) << "deleted";
}

TEST(MetafilePlayback, CloseMetaFileRefusesADCThatDoesNotRecord)
{
    MemoryDC memory;
    // The refusal must leave the DC alone, whereas closing a recording DC ends it.
    EXPECT_EQ(CloseMetaFile(memory.dc), 0);
    EXPECT_EQ(GetBkMode(memory.dc), OPAQUE) << "the memory DC stays usable";
}

TEST(MetafilePlayback, PlayingIntoAMetafileDCRecordsTheDrawingAgain)
{
    HMETAFILE first = RecordScene();
    HDC rec = CreateMetaFile(nullptr);
    // Playback creates, selects and deletes its objects on the recording DC, so the second
    // metafile has to pick up objects that are gone before it is closed.
    EXPECT_TRUE(PlayMetaFile(rec, first));
    HMETAFILE second = CloseMetaFile(rec);
    ASSERT_NE(second, 0);

    MemoryDC a, b;
    PlayMetaFile(a.dc, first);
    PlayMetaFile(b.dc, second);
    // Compared by pixels, so the two metafiles may differ in their records as long as they draw
    // the same picture.
    EXPECT_EQ(b.pixels(), a.pixels());
    DeleteMetaFile(first);
    DeleteMetaFile(second);
}

} // namespace
