// The viewer's Edit > Copy_Metafile and Edit > Copy_Bitmap: what they put on
// the clipboard, that each copy replaces the last and frees it, that a
// clipboard held open elsewhere costs nothing and the user is told, and that
// a metafile copy is laid out with the sizes of the last drawing that
// measured text.
#include <windows.h>

#include <win16_gdi/text_code_page.h>
#include <win16_gdi/surface_dc.h>
#include <win16_gdi/metafile_store.h>
#include <win16_gdi/metafile_record_function.h>
#include <win16_gdi/metafile_record_reader.h>
#include "platform/user/clipboard/picture_encoding.h"
#include "platform/user/windows/window.h"
#include "shell/plotvue.h"
#include "support/message_box_log.h"
#include "support/viewer_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using gdi::RecordFunction;
using viewer::HandleCounts;
using viewer::LiveHandles;

namespace fs = std::filesystem;

namespace {

// Record functions are compared as plain words, because MetaRecord::function holds the raw value
// from the metafile and not the enum.
uint16_t Fn(RecordFunction f)
{
    return gdi::ToWord(f);
}

// Corners of a box in the order left, top, right, bottom. The defaulted equality compares all
// four, which also lets whole vectors of frames be compared at once.
struct Frame {
    int left, top, right, bottom;
    bool operator==(const Frame&) const = default;
};

// Lets googletest print a failed comparison as "(71,43)-(129,77)" instead of raw bytes. It must
// stay in Frame's own namespace to be found there.
std::ostream& operator<<(std::ostream& out, const Frame& f)
{
    return out << "(" << f.left << "," << f.top << ")-(" << f.right << "," << f.bottom << ")";
}

// A backslash in a label starts a new line, so these three nodes give four lines of text. The
// tests count on that number, on the positions and on the order: Start is drawn first, Middle
// second, and End last with two rectangles.
const std::vector<viewer::Node> kNodes = {
    {"Start\\Here", 1, 100, 60},
    {"Middle", 0, 300, 200},
    {"End", 4, 500, 380},
};
// Links name nodes counting from 1, so {2, 3} joins Middle to End.
const std::vector<viewer::Link> kLinks = {{1, 2}, {2, 3}};

class CopyCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer::App();
        hwnd_ = viewer::CreateViewer(640, 480);
        ASSERT_NE(hwnd_, 0);
        client_ = viewer::ClientRect(hwnd_);
        ASSERT_GT(client_.right, 0);
        ASSERT_GT(client_.bottom, 0);
        EmptyIt();
        viewer::LoadNodes(kNodes, kLinks);
        // The paint has to come before the first copy: it fills nodeTextWidth and nodeTextHeight,
        // from which the metafile's boxes are sized.
        viewer::Repaint(hwnd_);
        // Once of each, so that what GDI makes on first use (stock objects,
        // a memory DC's default bitmap) is there before the counting starts.
        viewer::Command(hwnd_, IDM_COPYMETAFILE);
        viewer::Command(hwnd_, IDM_COPYBITMAP);
        EmptyIt();
        // Counted with the clipboard empty, so that whatever a copy leaves there shows up as a
        // difference from this.
        baseline_ = LiveHandles();
    }
    void TearDown() override
    {
        // Done while hwnd_ still exists, since EmptyIt opens the clipboard in its name.
        EmptyIt();
        if (other_)
            DestroyWindow(other_);
        DestroyWindow(hwnd_);
        viewer::Drain();
        // Set by the print test. Unsetting it here covers the case where that test stops early at
        // an ASSERT.
        unsetenv("PLOTVUE_WININI");
    }

    void EmptyIt()
    {
        // Closes a clipboard that a test left open, for instance when an ASSERT ended it while
        // other_ held it. Otherwise the OpenClipboard below would fail and the old data would
        // stay.
        while (CloseClipboard())
            ;
        if (OpenClipboard(hwnd_)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }

    // Gives the clipboard's own handle, or 0 when the clipboard cannot be opened or lacks the
    // format. The clipboard keeps ownership: callers must not free the handle, and it is good only
    // until the next copy or EmptyIt.
    HANDLE Data(WORD format)
    {
        if (!OpenClipboard(hwnd_))
            return 0;
        HANDLE data = GetClipboardData(format);
        CloseClipboard();
        return data;
    }

    // The metafile of the picture on the clipboard, with its header checked.
    HMETAFILE PictureMetaFile()
    {
        HANDLE block = Data(CF_METAFILEPICT);
        if (!block)
            return 0;
        // Four fields of 16 bits each: mm, xExt, yExt and hMF.
        EXPECT_EQ(GlobalSize(block), 8u);
        auto* picture = reinterpret_cast<LPMETAFILEPICT>(GlobalLock(block));
        if (!picture)
            return 0;
        // Copied out because the pointer may not be used once the block is unlocked.
        METAFILEPICT copy = *picture;
        GlobalUnlock(block);
        // With MM_ISOTROPIC, extents of zero mean that no size is suggested, so the program that
        // pastes chooses the scale.
        EXPECT_EQ(copy.mm, MM_ISOTROPIC);
        EXPECT_EQ(copy.xExt, 0);
        EXPECT_EQ(copy.yExt, 0);
        EXPECT_EQ(kernel::KindOf(copy.hMF), kernel::HandleKind::MetaFile);
        return copy.hMF;
    }

    // The checks here do not stop the test, so callers that index the result assert its size
    // first. The records are returned by value and stay usable after the clipboard changes.
    std::vector<gdi::MetaRecord> PictureRecords()
    {
        gdi::MetaRecordList list = gdi::MetaFileRecords(PictureMetaFile());
        EXPECT_TRUE(list.headerValid);
        EXPECT_TRUE(list.complete);
        return list.records;
    }

    static std::vector<Frame> Frames(const std::vector<gdi::MetaRecord>& records)
    {
        std::vector<Frame> frames;
        // A Rectangle record stores its arguments last to first: bottom, right, top, left. The
        // cast to int16_t restores the sign, so a box scrolled off the left edge with 0xFFF6 reads
        // as -10 and not 65526.
        for (const gdi::MetaRecord& r : records)
            if (r.function == Fn(RecordFunction::Rectangle) && r.params.size() == 4)
                frames.push_back({static_cast<int16_t>(r.params[3]), static_cast<int16_t>(r.params[2]),
                                  static_cast<int16_t>(r.params[1]), static_cast<int16_t>(r.params[0])});
        return frames;
    }

    // The bitmap on the clipboard, as pixels.
    std::shared_ptr<gdi::RasterSurface> Bitmap()
    {
        // The handle still belongs to the clipboard. Tests that count handles drop the returned
        // surface first.
        HANDLE bitmap = Data(CF_BITMAP);
        return bitmap ? gdi::BitmapSurface(bitmap) : nullptr;
    }

    HWND hwnd_ = 0;
    HWND other_ = 0;
    RECT client_{};
    HandleCounts baseline_;
};

TEST_F(CopyCommands, MetafilePictureHoldsTheDiagramAtTheClientSize)
{
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    std::vector<gdi::MetaRecord> records = PictureRecords();
    ASSERT_GE(records.size(), 2u);
    EXPECT_EQ(records[0], (gdi::MetaRecord{Fn(RecordFunction::SetBkMode), {TRANSPARENT}}));
    // The arguments are stored in reverse here too, hence the height before the width.
    EXPECT_EQ(records[1],
              (gdi::MetaRecord{Fn(RecordFunction::SetWindowExt),
                               {static_cast<uint16_t>(client_.bottom), static_cast<uint16_t>(client_.right)}}));
    // Mapping mode and origin are left to the program that plays the picture. A record that set
    // either would override its placement.
    for (const gdi::MetaRecord& r : records) {
        EXPECT_NE(r.function, Fn(RecordFunction::SetMapMode));
        EXPECT_NE(r.function, Fn(RecordFunction::SetWindowOrg));
    }
    // The three boxes (the shadowed one twice), sized as the paint measured.
    std::vector<Frame> frames = Frames(records);
    ASSERT_EQ(frames.size(), 4u);
    // The box is centred on the node with a margin of 4 at the sides and 2 above and below. For a
    // text of 50 by 30 at (100, 60) that is 100 - 4 - 25 = 71 to 129 across and 60 - 2 - 15 = 43
    // to 77 down.
    EXPECT_EQ(frames[0], (Frame{100 - 4 - nodeTextWidth[0] / 2, 60 - 2 - nodeTextHeight[0] / 2,
                                100 + 4 + nodeTextWidth[0] / 2, 60 + 2 + nodeTextHeight[0] / 2}));
    std::size_t texts = std::count_if(records.begin(), records.end(), [](const gdi::MetaRecord& r) {
        return r.function == Fn(RecordFunction::TextOut);
    });
    // Start and Here are separate TextOut records; Middle and End make the other two.
    EXPECT_EQ(texts, 4u);
}

TEST_F(CopyCommands, ScrolledViewIsCopiedAsTheWindowShowsIt)
{
    viewer::ScrollTo(hwnd_, 80, 40);
    viewer::Command(hwnd_, IDM_TOGGLEARROWS);
    viewer::Drain();
    ASSERT_EQ(scrollX, 80);
    ASSERT_EQ(scrollY, 40);
    ASSERT_EQ(showArrows, 1);

    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    std::vector<Frame> frames = Frames(PictureRecords());
    ASSERT_FALSE(frames.empty());
    // The scroll offset is taken from the coordinates themselves, since no SetWindowOrg record
    // does it: the node at 100 lies at 100 - 80 = 20 in the copy.
    EXPECT_EQ(frames[0].left, 100 - 80 - 4 - nodeTextWidth[0] / 2);
    EXPECT_EQ(frames[0].top, 60 - 40 - 2 - nodeTextHeight[0] / 2);
    std::vector<gdi::MetaRecord> records = PictureRecords();
    std::size_t lines = std::count_if(records.begin(), records.end(), [](const gdi::MetaRecord& r) {
        return r.function == Fn(RecordFunction::LineTo);
    });
    // Two links alone could account for two lines, so anything above that has to come from the
    // arrowheads.
    EXPECT_GT(lines, kLinks.size()) << "arrowheads are on";

    // The bitmap holds the client area pixel for pixel: the window's
    // background is white, and no text lies over a link here.
    viewer::Command(hwnd_, IDM_COPYBITMAP);
    auto bitmap = Bitmap();
    ASSERT_TRUE(bitmap);
    // The window's own surface, as last painted, is what the bitmap is measured against.
    auto window = user::LookUp(hwnd_)->surface;
    ASSERT_TRUE(window);
    ASSERT_EQ(bitmap->width(), client_.right);
    ASSERT_EQ(bitmap->height(), client_.bottom);
    int differing = 0;
    for (int y = 0; y < bitmap->height(); ++y)
        for (int x = 0; x < bitmap->width(); ++x)
            differing += bitmap->pixel(x, y) != window->pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// Zoomed, both copies are those of 100 % from the diagram's point at the
// window's top left corner: the same records and the same pixels, the
// metafile laid out with the text sizes of a 100 % drawing although the
// last paint measured at the zoom.
TEST_F(CopyCommands, AtAZoomTheCopiesAreThoseOf100PercentFromTheSameCorner)
{
    viewer::ScrollTo(hwnd_, 40, 30);
    viewer::Repaint(hwnd_);
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    const std::vector<gdi::MetaRecord> actual = PictureRecords();
    viewer::Command(hwnd_, IDM_COPYBITMAP);
    auto actualBitmap = Bitmap();
    ASSERT_TRUE(actualBitmap);
    const int width = actualBitmap->width(), height = actualBitmap->height();
    // Copied pixel by pixel, because the later copies replace this bitmap on the clipboard.
    std::vector<uint32_t> actualPixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            actualPixels.push_back(actualBitmap->pixel(x, y));
    actualBitmap.reset();

    for (int i = 0; i < 5; ++i)
        viewer::Command(hwnd_, IDM_ZOOMIN);
    ASSERT_EQ(zoomPercent, 200);
    // At 200 % a scroll of (80, 60) puts the same diagram point in the corner as (40, 30) did at
    // 100 %: 80 * 100 / 200 = 40 and 60 * 100 / 200 = 30.
    viewer::ScrollTo(hwnd_, 80, 60);
    viewer::Repaint(hwnd_);
    EmptyIt();
    // Taken after the zoomed repaint and with the clipboard empty, so only what the two copies
    // leave behind can change it.
    const HandleCounts before = LiveHandles();
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    EXPECT_EQ(PictureRecords(), actual);
    viewer::Command(hwnd_, IDM_COPYBITMAP);
    auto zoomedBitmap = Bitmap();
    ASSERT_TRUE(zoomedBitmap);
    ASSERT_EQ(zoomedBitmap->width(), width);
    ASSERT_EQ(zoomedBitmap->height(), height);
    int differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            differing += zoomedBitmap->pixel(x, y) != actualPixels[static_cast<std::size_t>(y) * width + x];
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(scrollX, 80) << "the view keeps its own positions";
    EXPECT_EQ(scrollY, 60);
    zoomedBitmap.reset();
    EmptyIt();
    EXPECT_EQ(LiveHandles(), before) << "the zoomed paint's font and the measuring are freed";
    // The zoom is a global that TearDown does not reset, so it is put back here.
    viewer::Command(hwnd_, IDM_ACTUALSIZE);
}

TEST_F(CopyCommands, NoFileLoadedGivesAWhiteBitmapAndATwoRecordMetafile)
{
    viewer::LoadNodes({});
    viewer::Repaint(hwnd_);

    viewer::Command(hwnd_, IDM_COPYBITMAP);
    auto bitmap = Bitmap();
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), client_.right);
    EXPECT_EQ(bitmap->height(), client_.bottom);
    const uint32_t* pixels = bitmap->data();
    // The mask ignores the top byte of the pixel, which carries no colour.
    EXPECT_TRUE(std::all_of(pixels, pixels + bitmap->width() * bitmap->height(),
                            [](uint32_t p) { return (p & 0xFFFFFF) == 0xFFFFFF; }));

    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    std::vector<gdi::MetaRecord> records = PictureRecords();
    // The same two records that open every diagram's metafile, with nothing drawn after them.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].function, Fn(RecordFunction::SetBkMode));
    EXPECT_EQ(records[1].function, Fn(RecordFunction::SetWindowExt));
}

struct CommandCase {
    const char* name;
    WORD command;
    WORD format;
    HandleCounts cost; // what its data holds while on the clipboard
};

// A metafile copy holds one global block, the METAFILEPICT, and the metafile it names. A bitmap
// copy holds one GDI object. Neither may keep a DC.
const CommandCase kCommands[] = {
    {"Copy_Metafile", IDM_COPYMETAFILE, CF_METAFILEPICT, {0, 0, 1, 1}},
    {"Copy_Bitmap", IDM_COPYBITMAP, CF_BITMAP, {1, 0, 0, 0}},
};

// Works on its own copy of a, so baseline_ stays as it was. A field added to HandleCounts has to
// be added here too, or its cost is left out of the sum.
HandleCounts Plus(HandleCounts a, const HandleCounts& b)
{
    a.gdiObjects += b.gdiObjects;
    a.dcs += b.dcs;
    a.blocks += b.blocks;
    a.metafiles += b.metafiles;
    return a;
}

TEST_F(CopyCommands, EachCopyReplacesTheLastAndFreesIt)
{
    // All four ordered pairs, including each command followed by itself, where a copy replaces
    // data of its own format.
    for (const CommandCase& first : kCommands) {
        for (const CommandCase& second : kCommands) {
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            viewer::Command(hwnd_, first.command);
            EXPECT_EQ(LiveHandles(), Plus(baseline_, first.cost));
            viewer::Command(hwnd_, second.command);
            // Only the second cost is expected. After Copy_Metafile then Copy_Bitmap, blocks and
            // metafiles are back at the baseline and one GDI object is added.
            EXPECT_EQ(LiveHandles(), Plus(baseline_, second.cost));
            EXPECT_TRUE(IsClipboardFormatAvailable(second.format));
            if (first.format != second.format) {
                EXPECT_FALSE(IsClipboardFormatAvailable(first.format));
            }
            EXPECT_EQ(GetClipboardOwner(), hwnd_);
            EXPECT_NE(Data(second.format), 0);
            EmptyIt();
            EXPECT_EQ(LiveHandles(), baseline_);
        }
    }
}

TEST_F(CopyCommands, ClipboardHeldOpenElsewhereKeepsItsContentNothingLeaksAndTheUserIsTold)
{
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    HANDLE old = Data(CF_METAFILEPICT);
    ASSERT_NE(old, 0);
    // Counted before the second window is made, so that window must not change the counts either.
    HandleCounts withOld = LiveHandles();

    testsupport::MessageBoxLog boxes;
    other_ = viewer::CreateViewer(200, 100);
    ASSERT_TRUE(OpenClipboard(other_));
    for (const CommandCase& c : kCommands) {
        viewer::Command(hwnd_, c.command);
        EXPECT_EQ(LiveHandles(), withOld) << c.name;
        EXPECT_EQ(boxes.take(), std::vector<std::string>{boxes.Stop("The clipboard is in use by another program.")})
            << c.name;
    }
    // A refused copy must not close a clipboard that it did not open.
    EXPECT_EQ(GetOpenClipboardWindow(), other_);
    // Needed before Data, which opens the clipboard for hwnd_ and would return 0 while other_
    // holds it.
    CloseClipboard();

    // The very same handle, not merely equal content.
    EXPECT_EQ(Data(CF_METAFILEPICT), old);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

TEST_F(CopyCommands, AThousandCopiesLeaveTheHandleTablesWhereTheyStarted)
{
    for (int i = 0; i < 1000; ++i)
        viewer::Command(hwnd_, kCommands[i % 2].command);
    // The last pass has i = 999, and 999 % 2 = 1, so a bitmap is what remains on the clipboard.
    EXPECT_EQ(LiveHandles(), Plus(baseline_, kCommands[1].cost));
    EmptyIt();
    EXPECT_EQ(LiveHandles(), baseline_);
}

TEST_F(CopyCommands, MetafileRightAfterPrintIsSizedWithThePrintersMeasurements)
{
    // A window wide enough that the printer's font, scaled from the page
    // back to the client width, is taller than the screen's.
    DestroyWindow(hwnd_);
    // Replaces the window from SetUp. client_ still describes the old one and is not used in this
    // test.
    hwnd_ = viewer::CreateViewer(1600, 480);
    ASSERT_NE(hwnd_, 0);
    viewer::Repaint(hwnd_);

    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    std::vector<Frame> screen = Frames(PictureRecords());
    ASSERT_EQ(screen.size(), 4u);

    // The process id keeps test runs going on at the same time out of each other's folder.
    fs::path dir = fs::path(::testing::TempDir()) / ("copy-after-print-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path ini = dir / "win.ini";
    fs::path pdf = dir / "page.pdf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the print command reads it.
    std::ofstream(ini) << "[windows]\nDevice=Plotvue PDF,CUPS,FILE:" << pdf.string() << "\n";
    setenv("PLOTVUE_WININI", ini.c_str(), 1);
    viewer::Command(hwnd_, IDM_PRINT);
    // Without a page printed, the sizes saved next would still be the screen's.
    ASSERT_TRUE(fs::exists(pdf));
    // Saved before the copy, so the expected box rests on what printing left behind even if the
    // copy were to measure again.
    int16_t printedWidth = nodeTextWidth[1];
    int16_t printedHeight = nodeTextHeight[1];

    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    std::vector<Frame> printed = Frames(PictureRecords());
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[1], (Frame{300 - 4 - printedWidth / 2, 200 - 2 - printedHeight / 2, 300 + 4 + printedWidth / 2,
                                 200 + 2 + printedHeight / 2}));
    for (std::size_t i = 0; i < screen.size(); ++i) {
        EXPECT_GT(printed[i].right - printed[i].left, screen[i].right - screen[i].left) << i;
        EXPECT_GT(printed[i].bottom - printed[i].top, screen[i].bottom - screen[i].top) << i;
    }

    // The next paint measures on the screen again.
    viewer::Repaint(hwnd_);
    viewer::Command(hwnd_, IDM_COPYMETAFILE);
    EXPECT_EQ(Frames(PictureRecords()), screen);
    fs::remove_all(dir);
}

} // namespace

// Psion text on the clipboard: the metafile keeps the bytes and records,
// before the first of them, the system font with its character set (code
// page 850 as OEM_CHARSET); its SVG form shows those letters and its PNG
// form their glyphs, also when the process reads its own text as 1252. A
// copy made in 1252 says ANSI_CHARSET and reads so.
TEST_F(CopyCommands, MetafileCopyNamesItsCharacterSetAndItsFormsShowTheLetters)
{
    // In code page 850 the bytes 0x82, 0x8A and 0xE1 are e acute, e grave and sharp s. The literal
    // is split after \xE1 because the hex escape would otherwise take in the following e.
    viewer::LoadNodes({{"Caf\x82 cr\x8Ame\\Stra\xE1"
                        "e",
                        1, 150, 60}});
    viewer::Repaint(hwnd_);
    // Returns the bytes by value, since the next copy frees the metafile they come from. They are
    // empty when there is no metafile.
    auto copy = [this] {
        viewer::Command(hwnd_, IDM_COPYMETAFILE);
        const std::vector<uint8_t>* bytes = gdi::MetaFileBytes(PictureMetaFile());
        return bytes ? *bytes : std::vector<uint8_t>{};
    };
    // Reports the character set of the last font created before the first text, or -1 if there is
    // none, together with the text strings as raw bytes.
    auto fontAndTexts = [](const std::vector<uint8_t>& metafile, int* charSet) {
        std::vector<std::string> texts;
        *charSet = -1;
        for (const gdi::MetaRecord& r : gdi::ReadMetaRecords(metafile).records) {
            // The seventh word of the font record holds the strike-out flag in its low byte and
            // the character set in its high byte: 0xFF00 >> 8 = 255, which is OEM_CHARSET.
            if (r.function == Fn(RecordFunction::CreateFontIndirect) && texts.empty() && r.params.size() > 6)
                *charSet = r.params[6] >> 8;
            if (auto call = r.function == Fn(RecordFunction::TextOut) ? gdi::DecodeTextOut(r.params) : std::nullopt)
                texts.push_back(call->text);
        }
        return texts;
    };
    user::PictureSize size{client_.right, client_.bottom};
    auto svgHas = [&size](const std::vector<uint8_t>& metafile, const std::string& text) {
        // The search includes the end of the opening tag and the closing tag, so the text must be
        // the whole content of an element.
        std::vector<uint8_t> svg = user::MetaFileAsSvg(metafile, size);
        return std::string(svg.begin(), svg.end()).find(">" + text + "</text>") != std::string::npos;
    };

    std::vector<uint8_t> metafile = copy();
    int charSet = -1;
    EXPECT_EQ(fontAndTexts(metafile, &charSet), (std::vector<std::string>{"Caf\x82 cr\x8Ame", "Stra\xE1"
                                                                                              "e"}));
    EXPECT_EQ(charSet, OEM_CHARSET);
    std::vector<uint8_t> png = user::MetaFileAsPng(metafile, size);
    ASSERT_FALSE(png.empty());

    gdi::SetTextCodePage(kernel::CodePage::Ansi1252());
    // The same letters in UTF-8: C3 A9 for e acute and C3 A8 for e grave.
    EXPECT_TRUE(svgHas(metafile, "Caf\xC3\xA9 cr\xC3\xA8me"));
    EXPECT_TRUE(svgHas(metafile, "Stra\xC3\x9F"
                                 "e"));
    EXPECT_EQ(user::MetaFileAsPng(metafile, size), png) << "the same glyphs, whatever the process reads";

    // Repainted so that the text is measured in 1252 before it is copied.
    viewer::Repaint(hwnd_);
    std::vector<uint8_t> ansi = copy();
    EXPECT_EQ(fontAndTexts(ansi, &charSet), (std::vector<std::string>{"Caf\x82 cr\x8Ame", "Stra\xE1"
                                                                                          "e"}));
    EXPECT_EQ(charSet, ANSI_CHARSET);
    // Back to 850, so the 1252 metafile is now the one that differs from the process. This also
    // restores the setting for later tests.
    gdi::SetTextCodePage(kernel::CodePage::Oem850());
    // In 1252, 0x82 is a low quotation mark (E2 80 9A) and 0x8A is S with caron (C5 A0), so equal
    // bytes give other letters and another image.
    EXPECT_TRUE(svgHas(ansi, "Caf\xE2\x80\x9A cr\xC5\xA0me"));
    EXPECT_NE(user::MetaFileAsPng(ansi, size), png);
}
