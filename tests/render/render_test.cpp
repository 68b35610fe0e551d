// The renderer's passes, observed through what they record into a metafile
// (the platform's own recording of the GDI calls) and through the caches.
#include <gtest/gtest.h>

#include "document/diagram.h"
#include "render/render.h"
#include "render/view_state.h"

#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>
#include "platform/gdi/testing/fixed_metrics_font.h"

#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using gdi::MetaRecord;
using gdi::RecordFunction;
using gdi::ToWord;

// The diagram tables and view settings are globals shared by all tests here, so each test starts
// with this call. A leftover line height would move the text of unmeasured nodes, and a leftover
// scroll offset would shift the coordinates the tests expect.
void ResetAll()
{
    ClearDiagram();
    lineHeight = 0;
    scrollX = 0;
    scrollY = 0;
    showArrows = 0;
}

// Puts a node into the tables the way the loader would: the text with its
// final LF, split at backslashes.
void SetNode(int i, const char* text, int16_t shape, int16_t x, int16_t y)
{
    // The tables are filled from the stored copy, not from the argument, so a text cut to
    // NODE_TEXT_SIZE still gets offsets that lie inside it. The function leaves nodeCount and the
    // measured sizes alone; the caller sets those.
    std::snprintf(nodeText[i], NODE_TEXT_SIZE, "%s", text);
    nodeShape[i] = shape;
    nodeX[i] = x;
    nodeY[i] = y;
    int16_t n = static_cast<int16_t>(std::strlen(nodeText[i]));
    int16_t s = 0;
    nodeLineCount[i] = 0;
    for (int16_t p = 0; p < n; ++p) {
        // A backslash closes the current line and belongs to neither side. For "abc\\abcde" plus
        // LF, with two backslashes in the stored text, the lines get start and length 0/3, 4/0 and
        // 5/5, so two in a row make an empty line.
        if (nodeText[i][p] == '\\') {
            lineStart[i][nodeLineCount[i]] = s;
            lineLength[i][nodeLineCount[i]] = static_cast<int16_t>(p - s);
            ++nodeLineCount[i];
            s = static_cast<int16_t>(p + 1);
        }
    }
    lineStart[i][nodeLineCount[i]] = s;
    // The last line has no closing backslash, so it is stored after the loop, less the final LF if
    // there is one. Testing n > 0 first keeps an empty text from reading index -1; it still gets
    // one line of length 0.
    lineLength[i][nodeLineCount[i]] = static_cast<int16_t>(n - s - (n > 0 && nodeText[i][n - 1] == '\n' ? 1 : 0));
    ++nodeLineCount[i];
}

// Draws with `draw` into a fresh memory metafile and returns its records.
template <typename F>
std::vector<MetaRecord> Record(F&& draw)
{
    HDC hdc = CreateMetaFile(nullptr);
    draw(hdc);
    HMETAFILE hmf = CloseMetaFile(hdc);
    // The records are read while the metafile handle still exists; the handle is deleted only
    // afterwards. An incomplete list fails the test through the check below, but what was read is
    // still returned.
    gdi::MetaRecordList list = gdi::MetaFileRecords(hmf);
    DeleteMetaFile(hmf);
    EXPECT_TRUE(list.complete);
    return list.records;
}

// Drawing into a metafile cannot measure text, so the result depends on the sizes and line height
// already in the tables. Tests that need real sizes draw into the fixture's memory DC first.
std::vector<MetaRecord> RecordDiagram()
{
    return Record([](HDC hdc) { DrawDiagram(hdc); });
}

MetaRecord Move(int x, int y)
{
    // A metafile stores the parameters of these calls last one first, so y comes before x. The
    // cast keeps the low 16 bits, so -3 is stored as 65533; tests that compare with negative
    // numbers cast back to int16_t.
    return {ToWord(RecordFunction::MoveTo), {uint16_t(y), uint16_t(x)}};
}
MetaRecord Line(int x, int y)
{
    return {ToWord(RecordFunction::LineTo), {uint16_t(y), uint16_t(x)}};
}
MetaRecord Rect(int l, int t, int r, int b)
{
    // Reversed as in Move: bottom, right, top, left.
    return {ToWord(RecordFunction::Rectangle), {uint16_t(b), uint16_t(r), uint16_t(t), uint16_t(l)}};
}

// Keeps the recorded order, which lets tests compare whole call sequences and ignore pen, brush
// and font records in between.
std::vector<MetaRecord> Only(const std::vector<MetaRecord>& records, std::initializer_list<RecordFunction> kinds)
{
    std::vector<MetaRecord> out;
    for (const MetaRecord& r : records)
        for (RecordFunction k : kinds)
            if (r.function == ToWord(k))
                out.push_back(r);
    return out;
}

struct TextCall {
    int x, y;
    std::string text;
};

std::vector<TextCall> TextCalls(const std::vector<MetaRecord>& records)
{
    std::vector<TextCall> calls;
    for (const MetaRecord& r : Only(records, {RecordFunction::TextOut})) {
        // A record that cannot be decoded is left out, so it shows up as a missing call; tests
        // check the number of calls before they index the result.
        std::optional<gdi::TextOutParams> call = gdi::DecodeTextOut(r.params);
        if (call)
            calls.push_back({call->x, call->y, call->text});
    }
    return calls;
}

TEST(DrawLink, CallSequenceOfTheLinkFrom100_100To200_100)
{
    ResetAll();
    auto records = Record([](HDC hdc) { DrawLink(hdc, 100, 100, 200, 100); });
    // The link's line is followed directly by a line from its end back to the apex at 145, five
    // units from the midpoint 150 towards the first end. Then the pen moves to the first offset
    // point on the base at x = 155.
    std::vector<MetaRecord> expected = {Move(100, 100), Line(200, 100), Line(145, 100), Move(155, 97)};
    // Each further offset point is reached after a line back to the apex. That makes ten spokes,
    // and the last move, to (155, 103), has no line after it. The repeated y values come from
    // cutting fractional offsets to whole units.
    for (int y : {98, 98, 99, 100, 100, 101, 102, 102, 103, 103}) {
        expected.push_back(Line(145, 100));
        expected.push_back(Move(155, y));
    }
    EXPECT_EQ(Only(records, {RecordFunction::MoveTo, RecordFunction::LineTo}), expected);
}

TEST(DrawLink, ReversedLinkHasItsApexAt155AndSpokesEndingAt145)
{
    ResetAll();
    auto records = Only(Record([](HDC hdc) { DrawLink(hdc, 200, 100, 100, 100); }),
                        {RecordFunction::MoveTo, RecordFunction::LineTo});
    // Twelve moves and twelve lines: two for the link, one line to the apex, one move to the base,
    // and ten pairs of spoke and move.
    ASSERT_EQ(records.size(), 24u);
    EXPECT_EQ(records[2], Line(155, 100));
    // From index 3 on, the odd records are the moves to the base points. Parameter 1 is x, because
    // y is stored first.
    for (size_t k = 3; k < records.size(); k += 2)
        EXPECT_EQ(int16_t(records[k].params[1]), 145) << k;
}

TEST(DrawLink, CoincidentEndsGetNoArrowhead)
{
    ResetAll();
    auto records =
        Only(Record([](HDC hdc) { DrawLink(hdc, 50, 60, 50, 60); }), {RecordFunction::MoveTo, RecordFunction::LineTo});
    EXPECT_EQ(records, (std::vector<MetaRecord>{Move(50, 60), Line(50, 60)}));
}

TEST(DrawLink, OffsetPointsLeftOfTheOriginTruncateTowardZero)
{
    ResetAll();
    // A vertical link at x = -3: spoke ends at about -3 +/- 2.77 truncate
    // toward zero, not down.
    auto records = Only(Record([](HDC hdc) { DrawLink(hdc, -3, 0, -3, 100); }), {RecordFunction::MoveTo});
    // One move starts the link and eleven go to the offset points i = -5 to 5, so record k holds
    // the point i = k - 6.
    ASSERT_EQ(records.size(), 12u);
    // Spoke i = -4: -3 + 2.13 + 0.5 = -0.37 gives 0, where rounding down
    // would give -1.
    EXPECT_EQ(int16_t(records[2].params[1]), 0);
    // The last offset point (i = 5): -3 - 3.43 + 0.5 = -5.93 gives -5.
    EXPECT_EQ(int16_t(records.back().params[1]), -5);
}

TEST(LinkPass, PlainLinesWhenArrowsAreOffAndArrowheadsWhenOn)
{
    ResetAll();
    SetNode(0, "A\n", 2, 100, 100);
    SetNode(1, "B\n", 2, 200, 100);
    nodeCount = 2;
    linkCount = 1;
    // Links name nodes by number counted from 1, while the tables count from 0: link 1 to 2 joins
    // slots 0 and 1.
    linkFirst[0] = 1;
    linkSecond[0] = 2;
    EXPECT_EQ(Only(RecordDiagram(), {RecordFunction::MoveTo, RecordFunction::LineTo}),
              (std::vector<MetaRecord>{Move(100, 100), Line(200, 100)}));
    showArrows = 1;
    EXPECT_EQ(Only(RecordDiagram(), {RecordFunction::MoveTo, RecordFunction::LineTo}).size(), 24u);
}

TEST(LinkPass, ScrollOffsetsAreSubtracted)
{
    ResetAll();
    SetNode(0, "A\n", 2, 100, 100);
    SetNode(1, "B\n", 2, 200, 150);
    nodeCount = 2;
    linkCount = 1;
    // The link runs from slot 1 to slot 0, so the line starts at (200 - 30, 150 + 5) = (170, 155)
    // and ends at (70, 105). The negative scrollY shows that the offset is subtracted with its
    // sign.
    linkFirst[0] = 2;
    linkSecond[0] = 1;
    scrollX = 30;
    scrollY = -5;
    EXPECT_EQ(Only(RecordDiagram(), {RecordFunction::MoveTo, RecordFunction::LineTo}),
              (std::vector<MetaRecord>{Move(170, 155), Line(70, 105)}));
}

TEST(LinkPass, LinksNamingNodesOutsideTheDiagramAreNotDrawn)
{
    ResetAll();
    // Slot 2 holds a node of an earlier diagram; it must not show as a
    // stray line, and numbers outside the tables are never used to index.
    SetNode(0, "A\n", 2, 10, 10);
    SetNode(1, "B\n", 2, 20, 20);
    SetNode(2, "old\n", 2, 300, 300);
    nodeCount = 2;
    // With two nodes, only the numbers 1 and 2 are valid. The pairs try one past the count, zero,
    // a negative number and two large ones, on either end; just the last pair may draw.
    int16_t pairs[][2] = {{1, 3}, {0, 1}, {1, -4}, {101, 1}, {32767, 2}, {1, 2}};
    linkCount = 6;
    for (int k = 0; k < 6; ++k) {
        linkFirst[k] = pairs[k][0];
        linkSecond[k] = pairs[k][1];
    }
    EXPECT_EQ(Only(RecordDiagram(), {RecordFunction::MoveTo, RecordFunction::LineTo}),
              (std::vector<MetaRecord>{Move(10, 10), Line(20, 20)}));
}

TEST(DrawDiagram, EmptyDiagramDrawsNothingEvenWithLinksInTheTables)
{
    ResetAll();
    // nodeCount stays 0 after the reset, so the links must be ignored. The check covers all
    // records, which means not even a pen or brush may be created.
    linkCount = 3;
    linkFirst[0] = 1;
    linkSecond[0] = 1;
    auto records = RecordDiagram();
    EXPECT_TRUE(records.empty());
}

TEST(NodeShapes, FrameShadowAndDiamondOfA40By32TextBlockAt100_100)
{
    ResetAll();
    for (int i = 0; i < 3; ++i) {
        nodeTextWidth[i] = 40;
        nodeTextHeight[i] = 32;
    }
    SetNode(0, "A\n", SHAPE_OUTLINED_BOX, 100, 100);
    SetNode(1, "A\n", SHAPE_SHADOWED_BOX, 100, 100);
    SetNode(2, "A\n", SHAPE_DIAMOND, 100, 100);
    nodeCount = 3;
    // A metafile cannot measure, so the cached 40 x 32 stays in force.
    auto shapes = Only(RecordDiagram(), {RecordFunction::Rectangle, RecordFunction::Polygon});
    ASSERT_EQ(shapes.size(), 4u);
    // Half the text block plus a margin of 4 across and 2 down: 20 + 4 = 24 and 16 + 2 = 18 around
    // (100, 100).
    EXPECT_EQ(shapes[0], Rect(76, 82, 124, 118));
    // The shadow is drawn before its box, at the box's place moved by 4 in both directions; in the
    // other order it would cover the box.
    EXPECT_EQ(shapes[1], Rect(80, 86, 128, 122));
    EXPECT_EQ(shapes[2], Rect(76, 82, 124, 118));
    // A polygon record holds the point count and then x, y pairs in their normal order. The
    // corners run top, right, bottom, left, at 30 + 4 = 34 across and 24 + 2 = 26 down from the
    // centre: three quarters of the text size plus the margins.
    EXPECT_EQ(shapes[3], (MetaRecord{ToWord(RecordFunction::Polygon), {4, 100, 74, 134, 100, 100, 126, 66, 100}}));
    EXPECT_EQ(diamondPoints[3].x, 66);
}

// Follows the recorded objects to tell, for every shape drawn, whether the
// pen selected at that moment draws (true) or is the null pen (false).
std::vector<bool> OutlinedShapes(const std::vector<MetaRecord>& records)
{
    std::map<int, bool> slotIsPen, slotDraws;
    // A new device context starts with a pen that draws, so shapes recorded before any pen is
    // selected count as outlined.
    bool penDraws = true;
    std::vector<bool> out;
    auto newSlot = [&] {
        // The metafile gives each new object the lowest free index.
        int slot = 0;
        while (slotIsPen.count(slot))
            ++slot;
        return slot;
    };
    // Brushes and fonts are tracked as well, because they take slots in the same object table;
    // leaving them out would give later pens wrong indexes. Deleting an object frees its slot for
    // the next one created.
    for (const MetaRecord& r : records) {
        if (r.function == ToWord(RecordFunction::CreatePenIndirect)) {
            int slot = newSlot();
            slotIsPen[slot] = true;
            slotDraws[slot] = r.params[0] != PS_NULL;
        } else if (r.function == ToWord(RecordFunction::CreateBrushIndirect) ||
                   r.function == ToWord(RecordFunction::CreateFontIndirect)) {
            int slot = newSlot();
            slotIsPen[slot] = false;
        } else if (r.function == ToWord(RecordFunction::DeleteObject)) {
            slotIsPen.erase(r.params[0]);
        } else if (r.function == ToWord(RecordFunction::SelectObject)) {
            // Selecting a brush or font leaves the current pen in force, so only slots known to
            // hold a pen change the state.
            if (slotIsPen[r.params[0]])
                penDraws = slotDraws[r.params[0]];
        } else if (r.function == ToWord(RecordFunction::Rectangle) || r.function == ToWord(RecordFunction::Polygon)) {
            out.push_back(penDraws);
        }
    }
    return out;
}

// A node whose shape chooses no pen is drawn with whatever the previous drawn node left selected,
// so drawing order affects the picture. The first case also shows that a diagram starts without an
// outline, although the device context's own pen would draw one.
TEST(NodeShapes, PenCarriesOverFromTheLastDrawnNodeThatChoseOne)
{
    struct Case {
        const char* name;
        std::vector<int16_t> shapes;
        // Marks the nodes that get the text "\n" and so are hidden. They add no entry to the
        // outlined list, and a shadowed box adds two, so that list need not be as long as the
        // others.
        std::vector<bool> invisible;
        std::vector<bool> outlined;
    };
    // clang-format off
    const Case cases[] = {
        {"plain box first has no outline", {0}, {false}, {false}},
        {"outlined then plain: both outlined", {1, 0}, {false, false}, {true, true}},
        {"borderless then diamond: no outline", {3, 5}, {false, false}, {false, false}},
        {"invisible outlined node selects nothing", {3, 1, 0}, {false, true, false}, {false, false}},
        {"shadowed box outlines its shadow and box, then carries", {4, 6, -1}, {false, false, false},
         {true, true, true, true}},
        {"codes 1, 0, 3, 5", {1, 0, 3, 5}, {false, false, false, false}, {true, true, false, false}},
    };
    // clang-format on
    for (const Case& c : cases) {
        ResetAll();
        for (size_t i = 0; i < c.shapes.size(); ++i)
            SetNode(int(i), c.invisible[i] ? "\n" : "N\n", c.shapes[i], int16_t(50 + 60 * i), 50);
        nodeCount = int16_t(c.shapes.size());
        EXPECT_EQ(OutlinedShapes(RecordDiagram()), c.outlined) << c.name;
    }
}

TEST(NodeShapes, TextOnlyNodeGetsNoShapeButItsText)
{
    ResetAll();
    SetNode(0, "Note\n", SHAPE_TEXT_ONLY, 100, 100);
    nodeCount = 1;
    auto records = RecordDiagram();
    EXPECT_TRUE(Only(records, {RecordFunction::Rectangle, RecordFunction::Polygon}).empty());
    ASSERT_EQ(TextCalls(records).size(), 1u);
    EXPECT_EQ(TextCalls(records)[0].text, "Note");
}

TEST(NodeShapes, UnmeasuredNodesHaveOnlyTheirMargins)
{
    ResetAll();
    SetNode(0, "Box\n", 0, 100, 100);
    SetNode(1, "Diamond\n", 5, 200, 100);
    nodeCount = 2;
    auto records = RecordDiagram();
    auto shapes = Only(records, {RecordFunction::Rectangle, RecordFunction::Polygon});
    ASSERT_EQ(shapes.size(), 2u);
    // With a text size of 0 by 0, only the margins of 4 and 2 remain, for the box and the diamond
    // alike.
    EXPECT_EQ(shapes[0], Rect(96, 98, 104, 102));
    EXPECT_EQ(shapes[1], (MetaRecord{ToWord(RecordFunction::Polygon), {4, 200, 98, 204, 100, 200, 102, 196, 100}}));
    // All lines start at the node's centre, on top of each other.
    for (const TextCall& t : TextCalls(records))
        EXPECT_TRUE((t.x == 100 && t.y == 100) || (t.x == 200 && t.y == 100)) << t.text;
}

// Hidden are an empty text, a lone LF, a single blank, and two characters starting with a blank,
// whatever the second is. Three blanks with an LF are longer than that and stay visible.
TEST(IsNodeVisible, TheFourHidingRules)
{
    struct Case {
        const char* text;
        bool visible;
    };
    // clang-format off
    const Case cases[] = {
        {"", false},     {"\n", false},   {" ", false},   {" x", false}, {" \n", false},
        {"x\n", true},   {"   \n", true}, {"\\\n", true}, {"x", true},   {"ab", true},
    };
    // clang-format on
    for (const Case& c : cases) {
        ResetAll();
        SetNode(0, c.text, 0, 0, 0);
        EXPECT_EQ(IsNodeVisible(0) != FALSE, c.visible) << '"' << c.text << '"';
    }
    // The two-character rule holds only for a node of one line.
    ResetAll();
    // Two characters starting with a blank, but the backslash splits them into two lines, so the
    // node shows.
    SetNode(0, " \\", 0, 0, 0);
    EXPECT_TRUE(IsNodeVisible(0));
}

TEST(CopyNodeLine, CopiesExactlyTheLineAndStaysInsideTheText)
{
    ResetAll();
    SetNode(0, "Longer first\\b\n", 0, 0, 0);
    char buffer[LINE_BUFFER_SIZE];
    // Filling the buffer first makes a missing terminator visible: the comparison would run on
    // into the X characters.
    std::memset(buffer, 'X', sizeof buffer);
    CopyNodeLine(0, 0, buffer);
    EXPECT_STREQ(buffer, "Longer first");
    CopyNodeLine(0, 1, buffer);
    EXPECT_STREQ(buffer, "b");
    // Tables that point outside the text never make the copy leave it.
    lineStart[0][1] = 250;
    // The line now claims to run from 250 to 350. The copy must be cut at the end of the node's
    // text storage, which leaves five characters at most.
    lineLength[0][1] = 100;
    CopyNodeLine(0, 1, buffer);
    EXPECT_LE(std::strlen(buffer), 5u);
    // A negative length must count as empty, not turn into a huge unsigned size.
    lineLength[0][1] = -3;
    CopyNodeLine(0, 1, buffer);
    EXPECT_STREQ(buffer, "");
}

TEST(CopyNodeLine, ALineOfAnyLengthIsCopiedWhole)
{
    ResetAll();
    std::string text(200, 'w');
    SetNode(0, (text + "\n").c_str(), 0, 0, 0);
    char buffer[LINE_BUFFER_SIZE];
    CopyNodeLine(0, 0, buffer);
    EXPECT_EQ(std::string(buffer), text);
}

// Gives a test a memory DC in which text can be measured, with a fixed font of 5 units a character
// and 16 a line, so expected sizes can be worked out by hand.
class MeasuredDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetAll();
        bitmap_ = CreateBitmap(400, 300, 1, 32, nullptr);
        dc_ = CreateCompatibleDC(0);
        // The bitmap the DC came with is kept so that TearDown can put it back.
        old_ = SelectObject(dc_, bitmap_);
        font_ = gdi::testing::CreateFixedMetricsFont(5, 16);
        SelectObject(dc_, font_);
    }
    void TearDown() override
    {
        // GDI objects should not be deleted while selected into a DC, so the font and bitmap are
        // swapped out before they are deleted.
        SelectObject(dc_, GetStockObject(SYSTEM_FONT));
        SelectObject(dc_, old_);
        DeleteDC(dc_);
        DeleteObject(font_);
        DeleteObject(bitmap_);
    }
    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
    HFONT font_ = 0;
};

TEST_F(MeasuredDrawing, TextExampleWithA16UnitFont)
{
    // Two lines 20 and 35 units wide at 5 units a character.
    SetNode(0, "abcd\\abcdefg\n", 0, 100, 100);
    nodeCount = 1;
    DrawDiagram(dc_);
    EXPECT_EQ(nodeTextWidth[0], 35);
    // The width is that of the widest line and the height is two lines of 16. The block is centred
    // on the node, so the first line starts at 100 - 16 = 84, and each line is centred by its own
    // width.
    EXPECT_EQ(nodeTextHeight[0], 32);
    EXPECT_EQ(lineWidth[0][0], 20);
    EXPECT_EQ(lineWidth[0][1], 35);
    EXPECT_EQ(lineHeight, 16);
    // A metafile drawn afterwards places every line where the measured
    // drawing did: (90, 84) and (83, 100).
    auto texts = TextCalls(RecordDiagram());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].x, 90);
    EXPECT_EQ(texts[0].y, 84);
    EXPECT_EQ(texts[1].x, 83);
    EXPECT_EQ(texts[1].y, 100);
}

TEST_F(MeasuredDrawing, EmptyLinesCountAsABlankInTheSizeAndStepDownOneLine)
{
    SetNode(0, "abc\\\\abcde\n", 0, 100, 100);
    nodeCount = 1;
    DrawDiagram(dc_);
    EXPECT_EQ(nodeTextHeight[0], 48);
    EXPECT_EQ(nodeTextWidth[0], 25);
    auto texts = TextCalls(RecordDiagram());
    // Nothing is written for the empty line; the third line is two line
    // heights below the first.
    ASSERT_EQ(texts.size(), 3u);
    // Three lines of 16 make 48, so the text starts at 100 - 24 = 76.
    EXPECT_EQ(texts[0].y, 76);
    EXPECT_EQ(texts[1].text, "");
    EXPECT_EQ(texts[2].y, 76 + 32);
    // An odd width w starts at x - (w - 1) / 2.
    EXPECT_EQ(texts[2].x, 100 - 12);
}

TEST_F(MeasuredDrawing, AMetafileKeepsTheSizesOfTheLastMeasuredDrawing)
{
    SetNode(0, "abcdefgh\n", SHAPE_OUTLINED_BOX, 100, 100);
    nodeCount = 1;
    DrawDiagram(dc_);
    auto shapes = Only(RecordDiagram(), {RecordFunction::Rectangle});
    ASSERT_EQ(shapes.size(), 1u);
    // Eight characters give 40 by 16, so the box reaches 20 + 4 across and 8 + 2 down from the
    // centre.
    EXPECT_EQ(shapes[0], Rect(76, 90, 124, 110));
    // Invisible nodes are measured by the measuring pass too.
    SetNode(1, "\n", 0, 0, 0);
    nodeCount = 2;
    DrawDiagram(dc_);
    // The node's single empty line is measured as one blank, 5 by 16, though the node itself is
    // not shown.
    EXPECT_EQ(nodeTextHeight[1], 16);
    EXPECT_EQ(nodeTextWidth[1], 5);
}

} // namespace
