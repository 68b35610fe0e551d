// USER's clipboard: one window at a time holds it open, the data handed to
// it is its own until it is next emptied, and each change reaches the
// desktop's clipboard (here Qt's offscreen one) when it is closed.
#include <windows.h>

#include <plotvue_platform/placeable_metafile.h>
#include <win16_gdi/metafile_record_function.h>
#include "support/viewer_fixture.h"

#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

using viewer::HandleCounts;
using viewer::LiveHandles;

namespace {

// The screen DC is needed only while the bitmap is made and is given back at once. The pixels are
// not set here, so a test that looks at colours has to paint them first. The caller owns the
// bitmap until SetClipboardData takes it.
HBITMAP MakeBitmap(int width, int height)
{
    HDC screen = GetDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(0, screen);
    return bitmap;
}

// A metafile picture as Copy_Metafile makes one: a block naming a memory
// metafile that sets its window extent (when given one) and draws a frame.
HANDLE MakePicture(int width, int height, bool withExtent = true)
{
    HDC dc = CreateMetaFile(nullptr);
    SetBkMode(dc, TRANSPARENT);
    if (withExtent)
        SetWindowExt(dc, width, height);
    // The frame stays 10 units inside the extent. For 200 by 100 it runs from 10,10 to 190,90,
    // which is why a test can expect black on its left edge at (10, 50) and white at (2, 2).
    Rectangle(dc, 10, 10, width - 10, height - 10);
    HMETAFILE metafile = CloseMetaFile(dc);
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    auto* picture = reinterpret_cast<LPMETAFILEPICT>(GlobalLock(block));
    picture->mm = MM_ISOTROPIC;
    // Both extents are left at 0, so the header tells no size. The size of the desktop forms has
    // to come from the window extent recorded in the metafile itself.
    picture->xExt = 0;
    picture->yExt = 0;
    // From here on the block holds the only handle to the metafile. Whoever frees the picture must
    // delete hMF first, as freeing the block alone would leave the metafile alive.
    picture->hMF = metafile;
    GlobalUnlock(block);
    return block;
}

// The contents are not cleared, so a test that reads the block must fill it first. Most uses here
// need only a handle of a given size.
HANDLE MakeBlock(DWORD size)
{
    return GlobalAlloc(GMEM_MOVEABLE, size);
}

// The result is empty both when the desktop clipboard holds nothing and when it lacks this type.
// Callers therefore check the size, or that the image is not null, before they look inside.
QByteArray DesktopData(const char* mime)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->data(mime) : QByteArray();
}

// The order of the offer is kept, and tests that compare the whole list check that order too. An
// empty list means nothing is offered.
QStringList DesktopFormats()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data ? data->formats() : QStringList();
}

// Reads a 16-bit value, low byte first: FF 7F gives 0x7FFF, or 32767. Without the casts to uint8_t
// a char of FF could widen to -1 and set all the upper bits. The byte at offset + 1 must exist, so
// callers check the size first.
uint16_t Word(const QByteArray& bytes, int offset)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

// The clipboard is shared by the whole process, so each test is given it empty and closed, with
// two windows to compete for it. Tests compare LiveHandles() with baseline_ to see whether an
// object was leaked or freed too early.
class ClipboardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        viewer::App();
        first_ = viewer::CreateViewer(300, 200);
        second_ = viewer::CreateViewer(300, 200);
        ASSERT_NE(first_, 0);
        ASSERT_NE(second_, 0);
        // Start from an empty clipboard, closed.
        while (CloseClipboard())
            ;
        // Emptying works only while the clipboard is open, and closing then passes the empty state
        // on to the desktop, so no format of an earlier test is left there.
        ASSERT_TRUE(OpenClipboard(first_));
        EmptyClipboard();
        CloseClipboard();
        // Counted last, so that the two windows are included and data left by an earlier test is
        // not.
        baseline_ = LiveHandles();
    }
    void TearDown() override
    {
        // A failed ASSERT can leave the clipboard open, perhaps held by second_, and the
        // OpenClipboard below would then be refused. CloseClipboard returns FALSE once it is
        // closed, which ends the loop.
        while (CloseClipboard())
            ;
        if (OpenClipboard(first_)) {
            EmptyClipboard();
            CloseClipboard();
        }
        DestroyWindow(first_);
        DestroyWindow(second_);
        viewer::Drain();
    }

    HWND first_ = 0;
    HWND second_ = 0;
    HandleCounts baseline_;
};

TEST_F(ClipboardTest, NothingGoesInOrOutWhileItIsClosed)
{
    HBITMAP bitmap = MakeBitmap(8, 8);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), 0);
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_FALSE(CloseClipboard());
    EXPECT_EQ(GetClipboardData(CF_BITMAP), 0);
    // Unlike the calls above, this one does not need the clipboard open. It is FALSE here because
    // nothing is held.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    // Refused data stays the caller's.
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(LiveHandles(), baseline_);
}

TEST_F(ClipboardTest, OneWindowAtATimeHoldsItOpen)
{
    ASSERT_TRUE(OpenClipboard(first_));
    EXPECT_EQ(GetOpenClipboardWindow(), first_);
    EXPECT_FALSE(OpenClipboard(second_));
    // A caller without a window has to wait its turn like any other.
    EXPECT_FALSE(OpenClipboard(0));
    EXPECT_TRUE(OpenClipboard(first_)); // the holder may open it again
    // Opening twice is not counted: this single close releases the clipboard, and the next one
    // fails.
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    EXPECT_FALSE(CloseClipboard());

    // EmptyClipboard makes the window holding it open the owner, who stays
    // the owner once it is closed.
    ASSERT_TRUE(OpenClipboard(second_));
    EXPECT_TRUE(EmptyClipboard());
    EXPECT_EQ(GetClipboardOwner(), second_);
    EXPECT_TRUE(CloseClipboard());
    EXPECT_EQ(GetClipboardOwner(), second_);

    // Opened without a window, it is held all the same.
    ASSERT_TRUE(OpenClipboard(0));
    // A result of 0 does not prove that the clipboard is closed. It also stands for a holder
    // without a window, as the refused open on the next line shows.
    EXPECT_EQ(GetOpenClipboardWindow(), 0);
    EXPECT_FALSE(OpenClipboard(first_));
    EXPECT_TRUE(CloseClipboard());

    // A handle that is no window cannot open it.
    EXPECT_FALSE(OpenClipboard(static_cast<HWND>(first_ + 0x4321)));

    // A window destroyed while holding it open holds it no longer.
    HWND doomed = viewer::CreateViewer(100, 100);
    ASSERT_TRUE(OpenClipboard(doomed));
    DestroyWindow(doomed);
    viewer::Drain();
    EXPECT_TRUE(OpenClipboard(first_));
    EXPECT_EQ(GetOpenClipboardWindow(), first_);
    CloseClipboard();
}

TEST_F(ClipboardTest, OwnsWhatItTakesUntilItIsEmptied)
{
    HBITMAP bitmap = MakeBitmap(16, 8);
    HANDLE picture = MakePicture(200, 100);
    HandleCounts made = LiveHandles();
    // The metafile is counted apart from the block that names it. The return to baseline_ at the
    // end therefore shows that both were freed.
    ASSERT_EQ(made.metafiles, baseline_.metafiles + 1);

    ASSERT_TRUE(OpenClipboard(first_));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    EXPECT_EQ(SetClipboardData(CF_METAFILEPICT, picture), picture);
    // The very handle that was set comes back, not a copy, so it still belongs to the clipboard
    // and the reader must not free it.
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), picture);
    EXPECT_EQ(GetClipboardData(CF_TEXT), 0);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(LiveHandles(), made) << "closing frees nothing";

    // A second window's EmptyClipboard frees the bitmap, the block and the
    // metafile the block names.
    ASSERT_TRUE(OpenClipboard(second_));
    ASSERT_TRUE(EmptyClipboard());
    EXPECT_EQ(LiveHandles(), baseline_);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    CloseClipboard();
}

TEST_F(ClipboardTest, NewDataOfAFormatFreesTheOld)
{
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, MakePicture(50, 50));
    SetClipboardData(CF_BITMAP, MakeBitmap(4, 4));
    // Counted with one picture and one bitmap held. Two more are made below and the two old ones
    // are freed when replaced, so the total must come back to this.
    HandleCounts one = LiveHandles();
    HANDLE picture = MakePicture(60, 60);
    HBITMAP bitmap = MakeBitmap(5, 5);
    EXPECT_EQ(SetClipboardData(CF_METAFILEPICT, picture), picture);
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    EXPECT_EQ(LiveHandles(), one);
    // The same data again is no change.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, bitmap), bitmap);
    // If setting the same handle again were treated as a replacement, the bitmap would be freed
    // while still held. The handle and the count together rule that out.
    EXPECT_EQ(GetClipboardData(CF_BITMAP), bitmap);
    EXPECT_EQ(LiveHandles(), one);
    CloseClipboard();
}

TEST_F(ClipboardTest, RefusesWhatIsNotDataOfTheFormat)
{
    HBITMAP bitmap = MakeBitmap(4, 4);
    HANDLE block = MakeBlock(16);
    // Two bytes short of the header, so reading hMF, its last member, would run past the size
    // asked for.
    HANDLE small = MakeBlock(sizeof(METAFILEPICT) - 2);
    HANDLE text = MakeBlock(6);
    struct Case {
        const char* what;
        WORD format;
        HANDLE data;
    };
    const Case cases[] = {
        {"no data (no delayed rendering)", CF_BITMAP, 0},
        {"a block as a bitmap", CF_BITMAP, block},
        {"a bitmap as a picture", CF_METAFILEPICT, bitmap},
        {"a block too small for a picture header", CF_METAFILEPICT, small},
        {"a bitmap as text", CF_TEXT, bitmap},
        {"a handle of no object", CF_TEXT, static_cast<HANDLE>(0xFFF0)},
        {"data it holds already under another format", CF_OEMTEXT, text},
    };
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    // The text is taken first so that the last case can offer the same handle as CF_OEMTEXT. Held
    // under two formats, it would be freed twice.
    ASSERT_EQ(SetClipboardData(CF_TEXT, text), text);
    HandleCounts before = LiveHandles();
    for (const Case& c : cases) {
        EXPECT_EQ(SetClipboardData(c.format, c.data), 0) << c.what;
        // CF_TEXT is left out because the valid text set above is still there. That a refused
        // replacement does not disturb it is checked after the loop.
        if (c.format != CF_TEXT) {
            EXPECT_FALSE(IsClipboardFormatAvailable(c.format)) << c.what;
        }
    }
    EXPECT_EQ(LiveHandles(), before);
    EXPECT_EQ(GetClipboardData(CF_TEXT), text);
    CloseClipboard();
    // What was refused is still the caller's to free.
    EXPECT_TRUE(DeleteObject(bitmap));
    // GlobalFree returns 0 on success. The text block is not freed here, since the clipboard owns
    // it and TearDown empties that.
    EXPECT_EQ(GlobalFree(block), 0);
    EXPECT_EQ(GlobalFree(small), 0);
}

TEST_F(ClipboardTest, FreesABlockThatWasLeftLocked)
{
    HANDLE text = MakeBlock(6);
    // The six bytes hold "hello" and its terminator. No GlobalUnlock follows, so the block is
    // still locked when the clipboard takes it, and EmptyClipboard has to free it all the same for
    // the count to return to baseline_.
    std::strcpy(GlobalLock(text), "hello");
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    ASSERT_EQ(SetClipboardData(CF_TEXT, text), text);
    EmptyClipboard();
    CloseClipboard();
    EXPECT_EQ(LiveHandles(), baseline_);
}

TEST_F(ClipboardTest, ClosingOffersTheBitmapToTheDesktop)
{
    HBITMAP bitmap = MakeBitmap(24, 10);
    {
        HDC dc = CreateCompatibleDC(0);
        HGDIOBJ old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, 24, 10, WHITENESS);
        // Black covers x 0 to 2 and y 0 to 1, so (1, 1) is black and (20, 8) white. With the mark
        // in one corner only, an image turned upside down would fail the check at (1, 1).
        PatBlt(dc, 0, 0, 3, 2, BLACKNESS);
        // The bitmap must be out of the DC before the DC is deleted and the clipboard takes the
        // bitmap over.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, bitmap);
    EXPECT_FALSE(DesktopFormats().contains("image/png")) << "nothing is offered before the clipboard is closed";
    CloseClipboard();

    EXPECT_EQ(DesktopFormats(), (QStringList{"image/png", "image/bmp"}));
    for (const char* mime : {"image/png", "image/bmp"}) {
        QImage image = QImage::fromData(DesktopData(mime));
        ASSERT_FALSE(image.isNull()) << mime;
        EXPECT_EQ(image.size(), QSize(24, 10)) << mime;
        // The mask drops the alpha byte, so only the colour is compared.
        EXPECT_EQ(image.pixel(1, 1) & 0xFFFFFF, 0x000000u) << mime;
        EXPECT_EQ(image.pixel(20, 8) & 0xFFFFFF, 0xFFFFFFu) << mime;
    }

    // Emptied and closed: the desktop no longer holds our bitmap.
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    CloseClipboard();
    EXPECT_FALSE(DesktopFormats().contains("image/png"));
}

TEST_F(ClipboardTest, ClosingOffersTheMetafileToTheDesktop)
{
    ASSERT_TRUE(OpenClipboard(first_));
    EmptyClipboard();
    SetClipboardData(CF_METAFILEPICT, MakePicture(200, 100));
    CloseClipboard();
    EXPECT_EQ(DesktopFormats(), (QStringList{"image/x-wmf", "image/svg+xml", "image/png"}));

    // The placeable form: key, bounding box 0,0 to the window extent, 96
    // units per inch, then the standard metafile with its header.
    QByteArray wmf = DesktopData("image/x-wmf");
    // The placeable header takes 22 bytes and the standard header 18. Every offset read below lies
    // within these 40.
    ASSERT_GT(wmf.size(), 22 + 18);
    // The key is 32 bits wide, stored low word first, so the word at offset 2 is shifted up by 16.
    EXPECT_EQ(Word(wmf, 0) | (static_cast<uint32_t>(Word(wmf, 2)) << 16), gdi::kPlaceableKey);
    EXPECT_EQ(Word(wmf, 6), 0);
    EXPECT_EQ(Word(wmf, 8), 0);
    EXPECT_EQ(Word(wmf, 10), 200);
    EXPECT_EQ(Word(wmf, 12), 100);
    EXPECT_EQ(Word(wmf, 14), 96);
    EXPECT_EQ(Word(wmf, 22), gdi::kMemoryMetaFile);

    QByteArray svg = DesktopData("image/svg+xml");
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).constData();
    // The closing quote is left out of the match, so a unit or a fraction may follow the digits.
    EXPECT_TRUE(svg.contains("width=\"200")) << svg.left(300).constData();
    EXPECT_TRUE(svg.contains("height=\"100")) << svg.left(300).constData();

    // Played into a white bitmap of the extent: the frame is drawn, the
    // corners stay white.
    QImage png = QImage::fromData(DesktopData("image/png"), "PNG");
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(200, 100));
    EXPECT_EQ(png.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(png.pixel(10, 50) & 0xFFFFFF, 0x000000u);
}

TEST_F(ClipboardTest, MetafileExtentDecidesItsDesktopForms)
{
    struct Case {
        const char* what;
        bool withExtent;
        int width, height;
        QStringList formats;
        int boxRight, boxBottom; // of the placeable header
    };
    const QStringList all{"image/x-wmf", "image/svg+xml", "image/png"};
    // A box side is the length of the extent, held to what a signed 16-bit word can take: -120
    // gives 120, while -32768 would give 32768 and is written as 32767. In the first case 80 by 80
    // sizes only the frame, as no extent is recorded.
    const Case cases[] = {
        {"no extent: nothing tells its size", false, 80, 80, {}, 0, 0},
        {"a zero extent", true, 0, 50, {}, 0, 0},
        {"a negative extent is a length", true, -120, -60, all, 120, 60},
        {"too large to be worth pixels", true, -32768, 30000, {"image/x-wmf", "image/svg+xml"}, 32767, 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenClipboard(first_));
        // This also frees the picture of the previous round.
        EmptyClipboard();
        SetClipboardData(CF_METAFILEPICT, MakePicture(c.width, c.height, c.withExtent));
        CloseClipboard();
        // It stays on our clipboard whatever the desktop is offered.
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
        EXPECT_EQ(DesktopFormats(), c.formats) << DesktopFormats().join(' ').toStdString();
        if (c.formats.isEmpty())
            continue;
        QByteArray wmf = DesktopData("image/x-wmf");
        ASSERT_GT(wmf.size(), 22);
        EXPECT_EQ(Word(wmf, 10), c.boxRight);
        EXPECT_EQ(Word(wmf, 12), c.boxBottom);
        if (c.formats.contains("image/png")) {
            EXPECT_EQ(QImage::fromData(DesktopData("image/png"), "PNG").size(), QSize(c.boxRight, c.boxBottom));
        }
    }
}

} // namespace

namespace {

// A handler given to std::atexit takes no arguments, so the counts to compare with are kept here.
// They are set in the child process just before the handler is registered.
HandleCounts countsAtStart;

// Handlers run in the reverse order of their registration, so this one must be registered before
// the clipboard registers its own. Registered after it, it would count the bitmap and the picture
// as still alive.
void CheckNothingLeftAtExit()
{
    // Runs after the clipboard's own clean-up, which was registered later.
    int status = LiveHandles() == countsAtStart ? 0 : 1;
    testsupport::RemoveMadeFolders(); // _exit would leave the session folder
    // std::exit must not be called again from within a handler, so _exit carries the result out.
    // It replaces the 0 given to std::exit and skips the handlers still waiting.
    _exit(status);
}

// No fixture is used, because ClipboardTest::SetUp opens the clipboard, and here the handler has
// to be registered before that happens.
TEST(ClipboardAtExit, WhatItHoldsIsFreedWhenTheProcessEnds)
{
    // In this style the child runs the test program afresh up to this test, instead of going on
    // from a fork with the state of earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The order within the statement matters: warm up GDI, count, register the handler, and only
    // then touch the clipboard. The trial picture has its metafile deleted before its block, since
    // hMF can be read only while the block exists. At the end nothing is emptied by hand, so exit
    // code 0 means the clean-up at exit freed the bitmap, the block and the metafile.
    EXPECT_EXIT(
        {
            viewer::App();
            // What GDI makes on first use is there before the counting.
            DeleteObject(MakeBitmap(10, 10));
            HANDLE first = MakePicture(40, 30);
            DeleteMetaFile(reinterpret_cast<LPMETAFILEPICT>(GlobalLock(first))->hMF);
            GlobalUnlock(first);
            GlobalFree(first);
            countsAtStart = LiveHandles();
            std::atexit(CheckNothingLeftAtExit);
            HBITMAP bitmap = MakeBitmap(10, 10);
            HANDLE picture = MakePicture(40, 30);
            OpenClipboard(0);
            EmptyClipboard();
            SetClipboardData(CF_BITMAP, bitmap);
            SetClipboardData(CF_METAFILEPICT, picture);
            CloseClipboard();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
