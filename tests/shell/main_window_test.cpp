// The main window procedure through the real window: both scroll tables
// with their limits, the keys that scroll, Toggle_Arrows, the View menu's
// zoom, a confirmed Open through the real Open dialog, the title, resizing,
// and the painted pixels against the converter's bitmap.
#include "export_picture.h"
#include "render/render.h"
#include "shell/open_file.h"
#include "support/message_box_log.h"
#include "support/program_fixture.h"

#include "platform/user/widgets/frame_widget.h"

#include <QMenu>
#include <QMenuBar>
#include <QWheelEvent>

#include <win16_gdi/text_code_page.h>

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

// The zoom steps of the View menu.
const int kSteps[] = {25, 33, 50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300, 400};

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
        return SendMessage(hwndMain, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, code, lParam);
    }
    static int16_t Position(int bar) { return bar == SB_HORZ ? scrollX : scrollY; }
    static std::pair<int, int> Range(int bar)
    {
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
        RECT c = Client();
        return W()->update == QRegion(0, 0, c.right, c.bottom);
    }
    // Moves a bar's position through the window procedure: the thumb for
    // positions from 0 up, page steps up from 0 for negative multiples of 10.
    static void ScrollTo(int bar, int position)
    {
        Scroll(bar, SB_THUMBPOSITION, MAKELONG(position < 0 ? 0 : position, 0));
        for (int p = 0; p > position; p -= 10)
            Scroll(bar, SB_PAGEUP);
        ASSERT_EQ(Position(bar), position);
    }
    static void SetClientSize(int width, int height)
    {
        RECT outer, client = Client();
        GetWindowRect(hwndMain, &outer);
        MoveWindow(hwndMain, outer.left, outer.top, width + (outer.right - outer.left) - client.right,
                   height + (outer.bottom - outer.top) - client.bottom, TRUE);
        Drain();
        ASSERT_EQ(Client().right, width);
        ASSERT_EQ(Client().bottom, height);
    }
    static void Load(const std::string& path)
    {
        lstrcpy(fileName, path.c_str());
        LoadDiagram();
        InvalidateRect(hwndMain, NULL, TRUE);
        Drain();
    }
    // The client pixels as 0xRRGGBB, rows top to bottom.
    static std::vector<uint32_t> ClientPixels()
    {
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
    // Zoomed, the cells are mapped to the screen and widened by a pixel
    // each side for the rounding of the mapping.
    static QRegion TextCells()
    {
        QRegion cells;
        const int z = zoomPercent;
        auto screen = [z](int v) { return (v * z + (v >= 0 ? 50 : -50)) / 100; };
        for (int i = 0; i < nodeCount; ++i) {
            int y = nodeY[i] - nodeTextHeight[i] / 2;
            for (int j = 0; j < nodeLineCount[i] && j < MAX_NODE_LINES; ++j) {
                int width = lineWidth[i][j];
                int left = nodeX[i] - width / 2;
                if (z == ZOOM_ACTUAL)
                    cells += QRect(left - scrollX, y - scrollY, width, lineHeight);
                else
                    cells += QRect(screen(left) - scrollX - 1, screen(y) - scrollY - 1, screen(width) + 2,
                                   screen(lineHeight) + 2);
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
        Picture expected = ExportPicture("bmp", diagram, c.right, c.bottom, scrollX, scrollY, showArrows != 0,
                                         {"--zoom", std::to_string(zoomPercent)});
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

    // Presses a key (with modifiers) on the window, as the user types it.
    static void Press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(W()->frame(), key, mods);
        Drain();
    }
    // Chooses an item of the View pop-up in the menu bar.
    static void ChooseView(const char* item)
    {
        QMenuBar* bar = W()->frame()->menuBar();
        ASSERT_NE(bar, nullptr);
        for (QAction* top : bar->actions()) {
            if (top->text() != "View")
                continue;
            for (QAction* a : top->menu()->actions()) {
                if (a->text() == item) {
                    a->trigger();
                    Drain();
                    return;
                }
            }
        }
        FAIL() << "no View > " << item;
    }
    // Turns the mouse wheel over the client area by notches (positive:
    // away from the user) with the modifiers held.
    static void Wheel(int notches, Qt::KeyboardModifiers mods)
    {
        QWidget* client = W()->clientWidget();
        QPointF at(20, 20);
        QWheelEvent event(at, client->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, mods,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(client, &event);
        Drain();
    }
    static std::string Title()
    {
        char title[256] = "";
        GetWindowText(hwndMain, title, sizeof title);
        return title;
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

// The keys through the window's own key events: arrows by 16 pixels, PgUp
// and PgDn by the client height less a line, Home and End to the ends of
// the vertical range, never past an end; a key that does not scroll
// changes nothing.
TEST_F(MainWindowTest, TheKeysScrollByLinesPagesAndToTheEndsButNeverPastThem)
{
    SetClientSize(400, 300);
    const int maxX = Range(SB_HORZ).second, maxY = Range(SB_VERT).second;
    const int page = 300 - 16;
    struct Case {
        const char* what;
        int fromX, fromY; // set through the thumb or page steps up
        Qt::Key key;
        int x, y;
        bool repaint;
    };
    // clang-format off
    const Case cases[] = {
        {"down by a line", 0, 0, Qt::Key_Down, 0, 16, true},
        {"up by a line", 0, 40, Qt::Key_Up, 0, 24, true},
        {"up stops at the top", 0, 5, Qt::Key_Up, 0, 0, true},
        {"up at the top stays", 0, 0, Qt::Key_Up, 0, 0, false},
        {"up above the top stays where it is", 0, -10, Qt::Key_Up, 0, -10, false},
        {"down stops at the end", 0, maxY - 5, Qt::Key_Down, 0, maxY, true},
        {"down at the end stays", 0, maxY, Qt::Key_Down, 0, maxY, false},
        {"right by a line", 0, 0, Qt::Key_Right, 16, 0, true},
        {"right stops at the end", maxX - 3, 0, Qt::Key_Right, maxX, 0, true},
        {"left by a line, the other bar kept", 50, 7, Qt::Key_Left, 34, 7, true},
        {"left stops at the start", 10, 0, Qt::Key_Left, 0, 0, true},
        {"page down: the client height less a line", 0, 0, Qt::Key_PageDown, 0, page, true},
        {"page up", 0, page + 20, Qt::Key_PageUp, 0, 20, true},
        {"page up stops at the top", 0, 100, Qt::Key_PageUp, 0, 0, true},
        {"page down stops at the end", 0, maxY - 100, Qt::Key_PageDown, 0, maxY, true},
        {"home: the top", 30, 120, Qt::Key_Home, 30, 0, true},
        {"end: the end of the range", 30, 120, Qt::Key_End, 30, maxY, true},
        {"a letter does not scroll", 30, 120, Qt::Key_A, 30, 120, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollTo(SB_HORZ, c.fromX);
        ScrollTo(SB_VERT, c.fromY);
        Drain();
        ASSERT_TRUE(W()->update.isEmpty());
        QTest::keyClick(W()->frame(), c.key);
        QCoreApplication::processEvents();
        // The key messages only: the repaint they ask for stays pending.
        MSG msg;
        while (PeekMessage(&msg, 0, WM_KEYDOWN, WM_KEYUP + 1, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        EXPECT_EQ(scrollX, c.x);
        EXPECT_EQ(scrollY, c.y);
        EXPECT_EQ(GetScrollPos(hwndMain, SB_HORZ), std::clamp(c.x, 0, maxX));
        EXPECT_EQ(GetScrollPos(hwndMain, SB_VERT), std::clamp(c.y, 0, maxY));
        EXPECT_EQ(c.repaint ? WholeRepaintPending() : W()->update.isEmpty(), true);
        EXPECT_EQ(Range(SB_VERT), std::make_pair(0, maxY)) << "keys change no range";
        Drain();
    }
}

TEST_F(MainWindowTest, AWindowScrolledByKeysShowsTheConvertersPictureAtThatScroll)
{
    Load(Example("flowchart.gfl"));
    SetClientSize(300, 220);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_PageDown, Qt::Key_Right})
        Press(key);
    EXPECT_EQ(scrollX, 32);
    EXPECT_EQ(scrollY, 32 + 220 - 16);
    std::string first;
    EXPECT_EQ(DifferenceFromExport(Example("flowchart.gfl"), &first), 0) << first;
}

// Zoom_In and Zoom_Out go through the browsers' steps and stop at either
// end; Actual_Size gives 100 % and the ranges of the last view reset.
TEST_F(MainWindowTest, TheViewMenuStepsThroughTheBrowsersZooms)
{
    Load(Example("flowchart.gfl"));
    const auto rangeX = Range(SB_HORZ), rangeY = Range(SB_VERT);
    const std::vector<int> up = {110, 125, 150, 175, 200, 250, 300, 400, 400};
    for (int expected : up) {
        ChooseView("Zoom_In");
        EXPECT_EQ(zoomPercent, expected);
    }
    const std::vector<int> down = {300, 250, 200, 175, 150, 125, 110, 100, 90, 80, 75, 67, 50, 33, 25, 25};
    for (int expected : down) {
        ChooseView("Zoom_Out");
        EXPECT_EQ(zoomPercent, expected);
    }
    ChooseView("Actual_Size");
    EXPECT_EQ(zoomPercent, 100);
    EXPECT_EQ(Range(SB_HORZ), rangeX);
    EXPECT_EQ(Range(SB_VERT), rangeY);
}

// What the window shows at a zoom is the converter's picture at that zoom,
// size and scroll; the point at the client's centre stays in place.
TEST_F(MainWindowTest, AZoomedWindowShowsTheConvertersZoomedPicture)
{
    struct Case {
        const char* diagram;
        std::vector<const char*> items;
        int zoom;
        int x, y; // scrolled to afterwards
    };
    // clang-format off
    const Case cases[] = {
        {"flowchart.gfl", {"Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In"}, 200, 40, 300},
        {"network.gfl", {"Zoom_Out", "Zoom_Out", "Zoom_Out", "Zoom_Out"}, 67, 0, 0},
        {"orgchart.gfl", {"Zoom_In"}, 110, 25, 10},
        {"languages.gfl", {"Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In", "Zoom_In"}, 300, 90, 45},
        {"capacity.gfl", {"Zoom_Out", "Zoom_Out", "Zoom_Out", "Zoom_Out", "Zoom_Out", "Zoom_Out"}, 33, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diagram);
        ChooseView("Actual_Size");
        Load(Example(c.diagram));
        SetClientSize(420, 300);
        ScrollTo(SB_HORZ, 0);
        ScrollTo(SB_VERT, 0);
        for (const char* item : c.items)
            ChooseView(item);
        ASSERT_EQ(zoomPercent, c.zoom);
        ScrollTo(SB_HORZ, c.x);
        ScrollTo(SB_VERT, c.y);
        SendMessage(hwndMain, WM_COMMAND, IDM_TOGGLEARROWS, 0L);
        Drain();
        std::string first;
        EXPECT_EQ(DifferenceFromExport(Example(c.diagram), &first), 0) << first;
    }
    // From 100 % to 110 % at scroll 10,20 in a 420x300 client, the centre
    // (220,170) of the 100 % view goes to (242,187): the view moves to
    // 32,37.
    ChooseView("Actual_Size");
    Load(Example("flowchart.gfl"));
    SetClientSize(420, 300);
    ScrollTo(SB_HORZ, 10);
    ScrollTo(SB_VERT, 20);
    ChooseView("Zoom_In");
    ASSERT_EQ(zoomPercent, 110);
    EXPECT_EQ(scrollX, 32);
    EXPECT_EQ(scrollY, 37);
}

// The zoom keys, also on the keypad, and Ctrl with the wheel; the same
// keys without Ctrl, and the wheel without it, do not zoom.
TEST_F(MainWindowTest, TheZoomKeysAndCtrlWithTheWheelZoom)
{
    Load(Example("flowchart.gfl"));
    struct Case {
        const char* what;
        std::function<void()> act;
        int zoom; // from 100 %
    };
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier, pad = Qt::ControlModifier | Qt::KeypadModifier;
    const Case cases[] = {
        {"Ctrl+Plus", [&] { Press(Qt::Key_Plus, ctrl | Qt::ShiftModifier); }, 110},
        {"Ctrl+=", [&] { Press(Qt::Key_Equal, ctrl); }, 110},
        {"Ctrl+Minus", [&] { Press(Qt::Key_Minus, ctrl); }, 90},
        {"the keypad's Ctrl++", [&] { Press(Qt::Key_Plus, pad); }, 110},
        {"the keypad's Ctrl+-", [&] { Press(Qt::Key_Minus, pad); }, 90},
        {"Ctrl+0 after two steps in",
         [&] { Press(Qt::Key_Equal, ctrl), Press(Qt::Key_Equal, ctrl), Press(Qt::Key_0, ctrl); }, 100},
        {"Ctrl+Plus twice", [&] { Press(Qt::Key_Plus, ctrl), Press(Qt::Key_Plus, ctrl); }, 125},
        {"= without Ctrl", [&] { Press(Qt::Key_Equal); }, 100},
        {"- without Ctrl", [&] { Press(Qt::Key_Minus); }, 100},
        {"0 without Ctrl", [&] { Press(Qt::Key_Minus, ctrl), Press(Qt::Key_0); }, 90},
        {"Ctrl+wheel away, a notch", [&] { Wheel(1, ctrl); }, 110},
        {"Ctrl+wheel towards, two notches", [&] { Wheel(-2, ctrl); }, 80},
        {"the wheel alone scrolls", [&] { Wheel(-1, Qt::NoModifier); }, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseView("Actual_Size");
        ScrollTo(SB_VERT, 0);
        c.act();
        EXPECT_EQ(zoomPercent, c.zoom);
    }
    EXPECT_GT(scrollY, 0) << "the last wheel scrolled down";
}

// Fit_Window: the largest zoom from 10 % to 400 % at which the diagram and
// its margin fit the client area, the diagram's corner at the client's;
// the window then shows the converter's picture at that zoom, the
// converter's fitted picture fits the client, and the next zoom in is the
// step above.
TEST_F(MainWindowTest, FitWindowShowsTheWholeDiagramAtTheLargestZoomThatFits)
{
    struct Case {
        const char* diagram;
        int width, height;
    };
    const Case cases[] = {
        {"flowchart.gfl", 500, 300}, {"network.gfl", 640, 480}, {"capacity.gfl", 300, 200},
        {"languages.gfl", 700, 600}, {"mindmap.gfl", 200, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diagram);
        ChooseView("Actual_Size");
        Load(Example(c.diagram));
        SetClientSize(c.width, c.height);
        ChooseView("Fit_Window");
        const int z = zoomPercent;
        EXPECT_GE(z, 10);
        EXPECT_LE(z, 400);
        RECT client = Client();
        std::string first;
        EXPECT_EQ(DifferenceFromExport(Example(c.diagram), &first), 0) << first;

        const std::string dir = testsupport::TempDir("fit");
        const std::string out = dir + "/fit.bmp";
        ASSERT_EQ(
            testsupport::Run({PLOTVUE_EXPORT, "-f", "bmp", "--zoom", std::to_string(z), "-o", out, Example(c.diagram)},
                             {}, dir + "/errors"),
            0);
        Picture fitted = shelltest::ReadBmp(out);
        EXPECT_LE(fitted.width, client.right) << "at " << z << " %";
        EXPECT_LE(fitted.height, client.bottom) << "at " << z << " %";
        // A little larger it would not fit the client area with both bars
        // shown, which is what the fit fits (the bars that its ranges
        // hide leave more room).
        const int larger_zoom = z + 2;
        if (Range(SB_VERT).first == Range(SB_VERT).second)
            client.right -= GetSystemMetrics(SM_CXVSCROLL);
        if (Range(SB_HORZ).first == Range(SB_HORZ).second)
            client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
        if (z < 400 && z > 10) {
            ASSERT_EQ(testsupport::Run({PLOTVUE_EXPORT, "-f", "bmp", "--zoom", std::to_string(larger_zoom), "-o", out,
                                        Example(c.diagram)},
                                       {}, dir + "/errors"),
                      0);
            Picture larger = shelltest::ReadBmp(out);
            EXPECT_TRUE(larger.width > client.right || larger.height > client.bottom)
                << "at " << larger_zoom << " % it would not fit: " << larger.width << "x" << larger.height << " in "
                << client.right << "x" << client.bottom << ", at " << z << " % " << fitted.width << "x"
                << fitted.height;
        }
        std::filesystem::remove_all(dir);

        const int above = *std::upper_bound(std::begin(kSteps), std::end(kSteps), z);
        ChooseView("Zoom_In");
        EXPECT_EQ(zoomPercent, z >= 400 ? 400 : above);
    }
    // A client too small for 10 %: 10 %. No diagram: 100 %.
    ChooseView("Actual_Size");
    Load(Example("capacity.gfl"));
    SetClientSize(40, 30);
    ChooseView("Fit_Window");
    EXPECT_EQ(zoomPercent, 10);
    ClearDiagram();
    ChooseView("Fit_Window");
    EXPECT_EQ(zoomPercent, 100);
}

// At a zoom the vertical range ends where the diagram's bottom edge and
// margin meet the client's bottom: End shows it there.
TEST_F(MainWindowTest, AtAZoomEndShowsTheBottomOfTheDiagramAboveTheMargin)
{
    Load(Example("flowchart.gfl"));
    SetClientSize(400, 300);
    for (int i = 0; i < 5; ++i)
        ChooseView("Zoom_In");
    ASSERT_EQ(zoomPercent, 200);
    ScrollTo(SB_HORZ, 690); // the lowest node, at the diagram's left
    Press(Qt::Key_End);
    ASSERT_GT(scrollY, 0);
    EXPECT_EQ(scrollY, Range(SB_VERT).second);
    const gdi::RasterSurface& s = *W()->surface;
    auto inkInRows = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < s.width(); ++x)
                if ((s.pixel(x, y) & 0xFFFFFF) != WindowColour())
                    return true;
        return false;
    };
    EXPECT_TRUE(inkInRows(300 - 16, 300)) << "the diagram reaches down to the margin";
    EXPECT_FALSE(inkInRows(300 - 4, 300)) << "the margin stays clear";
    std::string first;
    EXPECT_EQ(DifferenceFromExport(Example("flowchart.gfl"), &first), 0) << first;
}

// An Open keeps the zoom chosen; after Fit_Window the new diagram is
// fitted. The title names the file read; a failed Open keeps the name of
// the diagram still shown; a file that does not look like a diagram is
// said so, and what was read of it is shown.
TEST_F(MainWindowTest, AnOpenKeepsTheZoomAndTheTitleNamesTheFileRead)
{
    testsupport::MessageBoxLog boxes;
    EXPECT_EQ(Title(), "Plotvue");
    tree_->Write("tall.gfl", ExampleText("flowchart.gfl"));
    tree_->Write("wide.gfl", ExampleText("network.gfl"));
    tree_->Write("picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    tree_->Write("words.gfl", "nodes: 2\nnot really\n");
    const std::string root = tree_->path();
    SetClientSize(400, 300);

    ChooseView("Zoom_In");
    OpenPath(hwndMain, (root + "/tall.gfl").c_str(), FALSE);
    EXPECT_EQ(zoomPercent, 110);
    EXPECT_EQ(Title(), "Plotvue - tall.gfl");
    EXPECT_EQ(scrollX, 0);
    EXPECT_EQ(scrollY, 0);
    Drain();
    std::string first;
    EXPECT_EQ(DifferenceFromExport(root + "/tall.gfl", &first), 0) << first;

    ChooseView("Fit_Window");
    const int tallFit = zoomPercent;
    OpenPath(hwndMain, (root + "/wide").c_str(), TRUE);
    EXPECT_EQ(Title(), "Plotvue - wide.gfl");
    EXPECT_NE(zoomPercent, tallFit) << "fitted again";
    const int wideFit = zoomPercent;
    const int16_t wideX = scrollX, wideY = scrollY;
    ChooseView("Fit_Window");
    EXPECT_EQ(zoomPercent, wideFit) << "as Fit_Window fits it";
    EXPECT_EQ(scrollX, wideX);
    EXPECT_EQ(scrollY, wideY);
    EXPECT_EQ(boxes.take(), std::vector<std::string>{});

    OpenPath(hwndMain, (root + "/missing.gfl").c_str(), FALSE);
    EXPECT_EQ(Title(), "Plotvue - wide.gfl") << "the diagram still shown";
    EXPECT_EQ(boxes.take(), std::vector<std::string>{testsupport::MessageBoxLog::Stop(
                                "Cannot open " + root + "/missing.gfl: No such file or directory.")});

    for (const char* name : {"picture.png", "words.gfl"}) {
        SCOPED_TRACE(name);
        OpenPath(hwndMain, (root + "/" + name).c_str(), FALSE);
        EXPECT_EQ(Title(), std::string("Plotvue - ") + name);
        EXPECT_EQ(boxes.take(),
                  std::vector<std::string>{"Error\t" + root + "/" + name +
                                           " does not look like a Grafel diagram; what could be read of it is "
                                           "shown.\t0x0030\t1"});
    }
}
