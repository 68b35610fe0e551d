// The main window procedure through the real window: both scroll tables
// with their limits, Toggle_Arrows, a confirmed Open through the real Open
// dialog, resizing, and the painted pixels against the converter's bitmap.
#include "export_picture.h"
#include "render/render.h"
#include "support/program_fixture.h"

#include "platform/gdi/core/text_code_page.h"

#include <fstream>
#include <sstream>

using namespace dlgtest;
using shelltest::DifferingPixels;
using shelltest::ExportBmp;
using shelltest::ExportPicture;
using shelltest::Picture;

namespace {

// Drives the main window with messages and dialog keys, then checks the program's view variables,
// the scroll bars, the pending update region and the pixels on the window's surface. A picture
// test loads a diagram, sets size, scroll and arrows, drains the queue so that painting is done,
// and compares the surface with a picture exported for the same state. The order matters: a
// pending repaint has to be read before Drain, pixels after it. The program's state is global, so
// the steps within a test build on each other.
std::string Example(const std::string& name)
{
    return std::string(PLOTVUE_SOURCE_DIR) + "/examples/" + name;
}

std::string ExampleText(const std::string& name)
{
    // Binary mode keeps line ends and text bytes as they are in the example, so the copy written
    // from this string is the same file.
    std::ifstream in(Example(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

uint32_t WindowColour()
{
    DWORD c = GetSysColor(COLOR_WINDOW);
    // A COLORREF holds red in its low byte, the pixels hold it in the high one, so red and blue
    // change places: 0x102030 becomes 0x302010.
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

} // namespace

class MainWindowTest : public ProgramTest {
protected:
    static user::Window* W() { return user::LookUp(hwndMain); }

    static LONG Scroll(int bar, WORD code, LONG lParam = 0)
    {
        // The scroll code travels in wParam; lParam carries the thumb position in its low word.
        // The result is the window procedure's answer.
        return SendMessage(hwndMain, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, code, lParam);
    }
    // Reads the program's own variable, which may lie outside the bar's range. The thumb from
    // GetScrollPos may not: after a page up from 5 the variable is -5 and the thumb 0.
    static int16_t Position(int bar) { return bar == SB_HORZ ? scrollX : scrollY; }
    static std::pair<int, int> Range(int bar)
    {
        // Starting at -1 keeps a call that writes nothing from looking like a range that begins at
        // 0.
        int16_t low = -1, high = -1;
        GetScrollRange(hwndMain, bar, &low, &high);
        return {low, high};
    }
    static RECT Client()
    {
        RECT r;
        GetClientRect(hwndMain, &r);
        return r;
    }
    // True when the whole client area waits to be repainted.
    static bool WholeRepaintPending()
    {
        // The region must equal the client rectangle exactly, so a partial repaint does not pass.
        RECT c = Client();
        return W()->update == QRegion(0, 0, c.right, c.bottom);
    }
    // Moves a bar's position through the window procedure: the thumb for
    // positions from 0 up, page steps up from 0 for negative multiples of 10.
    static void ScrollTo(int bar, int position)
    {
        // For -20 the thumb goes to 0 and the loop runs for p = 0 and p = -10, two page ups of 10.
        // For 30 the thumb is set directly and the loop does not run.
        Scroll(bar, SB_THUMBPOSITION, MAKELONG(position < 0 ? 0 : position, 0));
        for (int p = 0; p > position; p -= 10)
            Scroll(bar, SB_PAGEUP);
        ASSERT_EQ(Position(bar), position);
    }
    static void SetClientSize(int width, int height)
    {
        RECT outer, client = Client();
        GetWindowRect(hwndMain, &outer);
        // The frame's share is the outer size less the client size, and is added to the wanted
        // client size. With an outer width of 660 and a client width of 640, a wanted 200 gives
        // 220.
        MoveWindow(hwndMain, outer.left, outer.top, width + (outer.right - outer.left) - client.right,
                   height + (outer.bottom - outer.top) - client.bottom, TRUE);
        Drain();
        // The frame was measured before the move. If it took a different share at the new size,
        // these checks would show it.
        ASSERT_EQ(Client().right, width);
        ASSERT_EQ(Client().bottom, height);
    }
    static void Load(const std::string& path)
    {
        // LoadDiagram takes no argument, so the name has to be in fileName before the call. This
        // way round the dialog lets a test use a full path.
        lstrcpy(fileName, path.c_str());
        LoadDiagram();
        InvalidateRect(hwndMain, NULL, TRUE);
        Drain();
    }
    // The client pixels as 0xRRGGBB, rows top to bottom.
    static std::vector<uint32_t> ClientPixels()
    {
        // The surface shows the last paint, so callers drain first. The mask drops the top byte,
        // which leaves only colour to compare.
        const gdi::RasterSurface& s = *W()->surface;
        std::vector<uint32_t> out;
        for (int y = 0; y < s.height(); ++y)
            for (int x = 0; x < s.width(); ++x)
                out.push_back(s.pixel(x, y) & 0xFFFFFF);
        return out;
    }
    // The character cells of every node's lines as the last paint placed
    // them (client coordinates): the converter's bitmap is drawn with an
    // opaque text background, the window with a transparent one.
    static QRegion TextCells()
    {
        QRegion cells;
        for (int i = 0; i < nodeCount; ++i) {
            // nodeY is the middle of the text block, so the first line starts half the block's
            // height above it. Lines are centred one by one: nodeX 100, width 40 and scrollX 10
            // give a left edge of 100 - 20 - 10 = 70.
            int y = nodeY[i] - nodeTextHeight[i] / 2;
            for (int j = 0; j < nodeLineCount[i] && j < MAX_NODE_LINES; ++j) {
                int width = lineWidth[i][j];
                cells += QRect(nodeX[i] - width / 2 - scrollX, y - scrollY, width, lineHeight);
                y += lineHeight;
            }
        }
        return cells;
    }
    // How many client pixels differ from the converter's picture of the
    // same diagram, size, scroll and arrow state.
    static long DifferenceFromExport(const std::string& diagram, std::string* first)
    {
        RECT c = Client();
        Picture expected = ExportBmp(diagram, c.right, c.bottom, scrollX, scrollY, showArrows != 0);
        // A failed export gives a picture of 0 by 0, over which the comparison would find no
        // differences at all. The sizes are checked first, and -1 makes the callers' test for 0
        // fail.
        if (expected.width != c.right || expected.height != c.bottom) {
            *first = "no picture from plotvue-export";
            return -1;
        }
        const gdi::RasterSurface& s = *W()->surface;
        if (s.width() != c.right || s.height() != c.bottom) {
            *first = "the window's surface is not of the client size";
            return -1;
        }
        return DifferingPixels(
            expected, [&s](int x, int y) { return s.pixel(x, y); }, WindowColour(), TextCells(), first);
    }

    // Chooses File > Open, then types the name and presses Enter in the
    // dialog, or presses Escape when the name is empty.
    void OpenThroughDialog(const std::string& typed)
    {
        // The script must be running before the command is sent, because the keys are needed while
        // SendMessage is still busy with the dialog. Its steps capture this function's locals by
        // reference, so FinishScript comes before they go out of scope.
        Script script;
        script.prepend(DialogReady);
        script.then([&] {
            if (typed.empty()) {
                Key(Edit(), Qt::Key_Escape);
                return;
            }
            Type(typed);
            Key(Edit(), Qt::Key_Return);
        });
        script.start();
        EXPECT_EQ(SendMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L), 0);
        FinishScript(script);
        EXPECT_FALSE(script.timedOut());
        EXPECT_TRUE(OpenDialogs().empty());
    }
};

// Positions relative to the bar's range: value, plus the range's maximum
// when ofMax (the ranges are the client width and height, which differ).
struct Pos {
    // With a maximum of 640, {123} stays 123 while {-5, true} becomes 635. One case table can so
    // serve both bars.
    int value;
    bool ofMax = false;
    int at(int max) const { return value + (ofMax ? max : 0); }
};
struct ScrollStep {
    // low and high become the two words of lParam. Line and page codes leave both at 0.
    WORD code;
    Pos low{0};
    WORD high = 0;
};
Pos Max(int delta = 0)
{
    return Pos{delta, true};
}

// Runs the whole table once for each bar. A case first brings the bar to its starting position,
// then sends the one step under test.
TEST_F(MainWindowTest, EveryScrollCodeMovesItsOwnBarByTheTable)
{
    // clang-format off
    struct Case {
        const char* name;
        // Sent in order from position 0, to reach starts that a single message may not give, such
        // as -5 by thumb 5 and page up.
        std::vector<ScrollStep> before;
        ScrollStep step;
        Pos position;
        // Kept apart from position because the bar limits its thumb to the range. With a maximum
        // of 640, two page downs from 635 give position 655 and thumb 640.
        Pos thumb;
        // A handled code repaints even when the position stays, as with line up at 0; an ignored
        // code must leave the update region empty.
        bool repaint;
    } cases[] = {
        {"line up at 0 stays 0", {}, {SB_LINEUP}, {0}, {0}, true},
        {"line up from 3", {{SB_THUMBPOSITION, {3}}}, {SB_LINEUP}, {2}, {2}, true},
        {"line up at -5 gives 0", {{SB_THUMBPOSITION, {5}}, {SB_PAGEUP}}, {SB_LINEUP}, {0}, {0}, true},
        {"page up from 5 gives -5", {{SB_THUMBPOSITION, {5}}}, {SB_PAGEUP}, {-5}, {0}, true},
        {"page up has no lower limit", {{SB_PAGEUP}}, {SB_PAGEUP}, {-20}, {0}, true},
        {"line down from 0", {}, {SB_LINEDOWN}, {1}, {1}, true},
        {"line down reaches the maximum", {{SB_THUMBPOSITION, Max(-1)}}, {SB_LINEDOWN}, Max(), Max(), true},
        {"line down at the maximum stays", {{SB_THUMBPOSITION, Max()}}, {SB_LINEDOWN}, Max(), Max(), true},
        {"line down above the maximum gives the maximum",
         {{SB_THUMBPOSITION, Max(-5)}, {SB_PAGEDOWN}}, {SB_LINEDOWN}, Max(), Max(), true},
        {"page down from 0", {}, {SB_PAGEDOWN}, {10}, {10}, true},
        {"page down past the range keeps going",
         {{SB_THUMBPOSITION, Max(-5)}, {SB_PAGEDOWN}}, {SB_PAGEDOWN}, Max(15), Max(), true},
        {"thumb position takes the low word", {}, {SB_THUMBPOSITION, {123}, 77}, {123}, {123}, true},
        {"thumb position 0xFFFF is -1", {}, {SB_THUMBPOSITION, {0xFFFF}}, {-1}, {0}, true},
        {"thumb track does nothing", {{SB_THUMBPOSITION, {7}}}, {SB_THUMBTRACK, {200}}, {7}, {7}, false},
        {"top does nothing", {{SB_THUMBPOSITION, {7}}}, {SB_TOP}, {7}, {7}, false},
        {"bottom does nothing", {{SB_THUMBPOSITION, {7}}}, {SB_BOTTOM}, {7}, {7}, false},
        {"end scroll does nothing", {{SB_THUMBPOSITION, {7}}}, {SB_ENDSCROLL}, {7}, {7}, false},
        {"unknown code 9 does nothing", {{SB_THUMBPOSITION, {7}}}, {9}, {7}, {7}, false},
        {"unknown code 0x8000 does nothing", {{SB_THUMBPOSITION, {7}}}, {0x8000}, {7}, {7}, false},
    };
    // clang-format on
    const RECT client = Client();
    for (int bar : {SB_HORZ, SB_VERT}) {
        const int other = bar == SB_HORZ ? SB_VERT : SB_HORZ;
        const int max = bar == SB_HORZ ? client.right : client.bottom;
        ASSERT_EQ(Range(bar), std::make_pair(0, max)) << "ranges come from the client size";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(bar == SB_HORZ ? "horizontal: " : "vertical: ") + c.name);
            // The other bar stands at 3, not 0, so a step that moved or reset the wrong bar would
            // be seen.
            Scroll(other, SB_THUMBPOSITION, MAKELONG(3, 0));
            // The window is shared by the cases, so the position left by the one before has to be
            // cleared.
            Scroll(bar, SB_THUMBPOSITION, 0L);
            for (const ScrollStep& s : c.before)
                Scroll(bar, s.code, MAKELONG(s.low.at(max), s.high));
            Drain();
            // With nothing pending here, a repaint found after the step can only come from that
            // step.
            ASSERT_TRUE(W()->update.isEmpty());

            EXPECT_EQ(Scroll(bar, c.step.code, MAKELONG(c.step.low.at(max), c.step.high)), 0);
            EXPECT_EQ(Position(bar), c.position.at(max));
            EXPECT_EQ(GetScrollPos(hwndMain, bar), c.thumb.at(max));
            EXPECT_EQ(c.repaint ? WholeRepaintPending() : W()->update.isEmpty(), true);
            EXPECT_EQ(Position(other), 3) << "the other bar keeps its position";
            EXPECT_EQ(GetScrollPos(hwndMain, other), 3);
            EXPECT_EQ(Range(bar), std::make_pair(0, max)) << "scrolling changes no range";
            Drain();
        }
    }
}

TEST_F(MainWindowTest, ToggleArrowsFlipsTheFlagAndTwiceGivesTheFirstPicture)
{
    Load(Example("flowchart.gfl"));
    const std::vector<uint32_t> first = ClientPixels();
    // The toggle flips the flag, so the expected 1 and then 0 hold only from a start of 0.
    ASSERT_EQ(showArrows, 0);

    EXPECT_EQ(SendMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L), 0);
    EXPECT_EQ(showArrows, 1);
    // Read before Drain, which paints and so empties the region.
    EXPECT_TRUE(WholeRepaintPending());
    Drain();
    EXPECT_NE(ClientPixels(), first) << "arrowheads are drawn";

    EXPECT_EQ(SendMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L), 0);
    EXPECT_EQ(showArrows, 0);
    EXPECT_TRUE(WholeRepaintPending());
    Drain();
    EXPECT_EQ(ClientPixels(), first);
}

TEST_F(MainWindowTest, ResizingChangesNoRangeAndNoPosition)
{
    // Both positions are away from 0, and the vertical one is outside its range, so a resize that
    // reset or limited them would change a value checked below.
    ScrollTo(SB_HORZ, 30);
    ScrollTo(SB_VERT, -10);
    const RECT before = Client();
    SetClientSize(before.right + 150, before.bottom + 90);
    EXPECT_EQ(Range(SB_HORZ), std::make_pair(0, static_cast<int>(before.right)));
    EXPECT_EQ(Range(SB_VERT), std::make_pair(0, static_cast<int>(before.bottom)));
    // Smaller than the start, after a larger size: the ranges must still be those of the first
    // client size.
    SetClientSize(200, 120);
    EXPECT_EQ(Range(SB_HORZ), std::make_pair(0, static_cast<int>(before.right)));
    EXPECT_EQ(Range(SB_VERT), std::make_pair(0, static_cast<int>(before.bottom)));
    EXPECT_EQ(scrollX, 30);
    EXPECT_EQ(scrollY, -10);
    EXPECT_EQ(GetScrollPos(hwndMain, SB_HORZ), 30);
    EXPECT_EQ(GetScrollPos(hwndMain, SB_VERT), 0);
    // WM_SIZE itself (SIZE_RESTORED) is answered with 0 and leaves everything alone.
    EXPECT_EQ(SendMessage(hwndMain, WM_SIZE, 0, MAKELONG(1000, 900)), 0);
    EXPECT_EQ(Range(SB_HORZ), std::make_pair(0, static_cast<int>(before.right)));
    EXPECT_EQ(scrollX, 30);
}

TEST_F(MainWindowTest, AConfirmedOpenResetsTheViewAndShowsTheNewDiagramWithoutArrowheads)
{
    // The copies get short names in the fixture's tree, so the dialog can open them by name alone.
    tree_->Write("first.gfl", ExampleText("network.gfl"));
    tree_->Write("second.gfl", ExampleText("flowchart.gfl"));
    OpenThroughDialog("first.gfl");
    ASSERT_GT(nodeCount, 0);
    const int16_t firstNodes = nodeCount;

    // Arrows, both positions and the client size are moved away from their starting values.
    // Otherwise a reset by the second Open could not be told from a value that had not changed.
    SendMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L);
    ScrollTo(SB_HORZ, 50);
    ScrollTo(SB_VERT, -20);
    SetClientSize(500, 300);
    Drain();

    // Cancelled: nothing changes.
    OpenThroughDialog("");
    EXPECT_EQ(nodeCount, firstNodes);
    EXPECT_EQ(showArrows, 1);
    EXPECT_EQ(scrollX, 50);
    EXPECT_EQ(scrollY, -20);
    // Still the width at the first Open, although the client is now 500 wide. The confirmed Open
    // below is what changes it to 500.
    EXPECT_EQ(Range(SB_HORZ), std::make_pair(0, 640));

    OpenThroughDialog("second.gfl");
    EXPECT_STREQ(fileName, "second.gfl");
    // Depends on the two examples having different node counts, which makes the count a sign that
    // the second was loaded.
    EXPECT_NE(nodeCount, firstNodes);
    EXPECT_EQ(showArrows, 0);
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(scrollY, 0);
    EXPECT_EQ(GetScrollPos(hwndMain, SB_HORZ), 0);
    EXPECT_EQ(GetScrollPos(hwndMain, SB_VERT), 0);
    EXPECT_EQ(Range(SB_HORZ), std::make_pair(0, 500)) << "measured again at the Open";
    EXPECT_EQ(Range(SB_VERT), std::make_pair(0, 300));
    // Repainted (the dialog's last loop may have done it already) with the
    // new diagram from position 0 and without arrowheads.
    Drain();
    std::string first;
    EXPECT_EQ(DifferenceFromExport(Example("flowchart.gfl"), &first), 0) << first;
}

TEST_F(MainWindowTest, APaintedWindowShowsTheConvertersBitmapOfTheSameSizeAndScroll)
{
    // clang-format off
    struct Case {
        const char* diagram;
        int width, height;
        int x, y;
        bool arrows;
    } cases[] = {
        {"network.gfl", 640, 480, 0, 0, false},
        {"flowchart.gfl", 640, 480, 0, 0, true},
        {"orgchart.gfl", 400, 300, 120, 35, true},
        {"mindmap.gfl", 640, 480, -10, -20, false},
        {"statemachine.gfl", 320, 240, 200, 100, true},
        {"capacity.gfl", 700, 500, 15, 0, true},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diagram);
        Load(Example(c.diagram));
        // Without nodes, window and picture could both be blank and agree, and the case would show
        // nothing.
        ASSERT_GT(nodeCount, 0);
        SetClientSize(c.width, c.height);
        ScrollTo(SB_HORZ, c.x);
        ScrollTo(SB_VERT, c.y);
        // The command can only flip the flag, and the window is kept from case to case, so it is
        // sent just when the current state is not the wanted one.
        if ((showArrows != 0) != c.arrows)
            SendMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L);
        Drain();
        std::string first;
        EXPECT_EQ(DifferenceFromExport(Example(c.diagram), &first), 0) << first;
    }
}

// Psion text, in code page 850 bytes: the window draws the letters the
// converter's bitmap and PNG show, glyph pixel for glyph pixel (the cells'
// backgrounds differ, as above). Read as 1252, on either side, the same
// bytes draw other glyphs, and the window again matches the converter.
TEST_F(MainWindowTest, PsionLettersAreTheSameInTheWindowAndTheConvertersPictures)
{
    const std::string diagram = Example("languages.gfl");
    Load(diagram);
    ASSERT_EQ(nodeCount, 5);
    SetClientSize(420, 260);
    Drain();
    // Bound after the resize, and the client size does not change again in this test. The lambdas
    // read through the reference, so they see the new pixels after each repaint.
    const gdi::RasterSurface& window = *W()->surface;
    // Pixels of the picture's text that the window did not draw black.
    auto missingGlyphPixels = [&window](const Picture& picture) {
        long missing = 0;
        // The rectangles of a QRegion do not overlap, so a pixel shared by two cells counts once.
        // QRect's bottom and right are inclusive, hence <=. The limits keep at() inside the
        // picture, as it checks no bounds.
        for (const QRect& cell : TextCells())
            for (int y = std::max(cell.top(), 0); y <= cell.bottom() && y < picture.height; ++y)
                for (int x = std::max(cell.left(), 0); x <= cell.right() && x < picture.width; ++x)
                    missing += picture.at(x, y) == 0 && (window.pixel(x, y) & 0xFFFFFF) != 0;
        return missing;
    };
    auto compare = [&](const Picture& picture, const char* what) {
        // An ASSERT in a lambda leaves only the lambda. The test goes on, so the code page is
        // still put back at the end.
        ASSERT_EQ(picture.width, Client().right) << what;
        ASSERT_EQ(picture.height, Client().bottom) << what;
        std::string first;
        EXPECT_EQ(
            DifferingPixels(
                picture, [&window](int x, int y) { return window.pixel(x, y); }, WindowColour(), TextCells(), &first),
            0)
            << what << ": " << first;
        EXPECT_EQ(missingGlyphPixels(picture), 0) << what;
    };
    RECT c = Client();
    compare(ExportPicture("bmp", diagram, c.right, c.bottom, 0, 0, false), "bmp");
    compare(ExportPicture("png", diagram, c.right, c.bottom, 0, 0, false), "png");
    Picture as1252 = ExportPicture("bmp", diagram, c.right, c.bottom, 0, 0, false, {"--code-page", "1252"});
    // Shows that the glyph check can tell the two code pages apart; a few stray pixels are not
    // enough. A failed export has no pixels, counts 0 and fails here too.
    EXPECT_GT(missingGlyphPixels(as1252), 100) << "read as 1252, the bytes are other letters";

    // Now the window reads the bytes as 1252 as well, and the picture that differed above has to
    // match. The repaint is needed because the surface still holds the 850 glyphs.
    gdi::SetTextCodePage(kernel::CodePage::Ansi1252());
    InvalidateRect(hwndMain, NULL, TRUE);
    Drain();
    compare(as1252, "bmp in 1252");
    // The setting is not tied to this window, so it is put back for whatever draws text next.
    gdi::SetTextCodePage(kernel::CodePage::Oem850());
    InvalidateRect(hwndMain, NULL, TRUE);
    Drain();
}

TEST_F(MainWindowTest, AFreshWindowPaintsNothingAndStillScrolls)
{
    Drain();
    // No diagram has been loaded, so the erased background is all there is. This picture is the
    // reference for the one after scrolling.
    const std::vector<uint32_t> empty = ClientPixels();
    for (uint32_t p : empty)
        ASSERT_EQ(p, WindowColour());
    // From 0, a page down gives 10 and a line down 1: the positions move and a repaint is asked
    // for even with nothing to draw.
    Scroll(SB_HORZ, SB_PAGEDOWN);
    Scroll(SB_VERT, SB_LINEDOWN);
    EXPECT_EQ(scrollX, 10);
    EXPECT_EQ(scrollY, 1);
    EXPECT_TRUE(WholeRepaintPending());
    Drain();
    EXPECT_EQ(ClientPixels(), empty);
}
