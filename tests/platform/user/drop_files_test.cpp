// Files dropped on a window: DragAcceptFiles makes the window's widget a
// drop target for local files, a drop posts WM_DROPFILES, and
// DragQueryFile, DragQueryPoint and DragFinish read and free the drop as
// Windows 3.1 defines them. Drops are Qt's drag events sent to the real
// widget.
#include <windows.h>

#include "platform/kernel/handle_space.h"
#include "platform/user/windows/window.h"
#include "user_test_support.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using usertest::Calls;
using usertest::CallsOf;
using usertest::Drain;

namespace {

// Each test gets a fresh window whose procedure records its messages; drag events go straight to
// its widget, and the handles found in the recorded WM_DROPFILES are then queried. The message is
// posted, not sent, so Drop drains the queue before anyone looks at the record. That record is
// shared by the whole test program, so SetUp empties it. A test that receives a drop owns it and
// ends it with DragFinish.
constexpr HANDLE kInstance = 1;

LONG FAR PASCAL DropProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    Calls().push_back({hwnd, message, wParam, lParam});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The events hold only a pointer to this data, so the caller keeps it until they have been sent.
std::unique_ptr<QMimeData> Urls(const std::vector<QString>& urls)
{
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> list;
    for (const QString& u : urls)
        list.append(QUrl(u));
    mime->setUrls(list);
    return mime;
}

class DropFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        usertest::App();
        Calls().clear();
        WNDCLASS wc{};
        wc.lpfnWndProc = DropProc;
        wc.hInstance = kInstance;
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = const_cast<LPSTR>("DropTest");
        ASSERT_TRUE(RegisterClass(&wc));
        hwnd_ = CreateWindow("DropTest", "Drop", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, 0, 0, kInstance, nullptr);
        ASSERT_NE(hwnd_, 0);
        ShowWindow(hwnd_, SW_SHOWNORMAL);
        Drain();
        // Creating and showing the window brought messages of its own; the tests start from none.
        Calls().clear();
    }
    void TearDown() override
    {
        // The window goes first, as a class cannot be unregistered while a window of it exists.
        DestroyWindow(hwnd_);
        Drain();
        UnregisterClass("DropTest", kInstance);
    }

    QWidget* Widget() const { return user::LookUp(hwnd_)->widget; }
    // The client area's corner in the coordinates of the outer widget, which is where the events
    // are sent.
    QPoint ClientOrigin() const
    {
        user::Window* w = user::LookUp(hwnd_);
        return w->clientWidget()->mapTo(w->widget, QPoint(0, 0));
    }

    // A drag over the window at a point of its client area, as Qt delivers
    // it: whether the window took it, and, when asked, the drop.
    bool DragEnter(const QMimeData* mime, QPoint at)
    {
        QDragEnterEvent enter(at, Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Widget(), &enter);
        return enter.isAccepted();
    }
    bool Drop(const QMimeData* mime, QPoint at)
    {
        QDropEvent drop(QPointF(at), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Widget(), &drop);
        Drain();
        return drop.isAccepted();
    }
    // Covers everything since SetUp, so in a loop of cases a drop that slipped through also fails
    // the cases after it.
    std::vector<HDROP> Drops() const
    {
        std::vector<HDROP> drops;
        for (const usertest::Call& c : CallsOf(WM_DROPFILES))
            drops.push_back(c.wParam);
        return drops;
    }

    HWND hwnd_ = 0;
};

TEST_F(DropFiles, LocalFilesArriveAsWmDropFilesAndReadAsWindowsDefinesThem)
{
    DragAcceptFiles(hwnd_, TRUE);
    auto mime = Urls({"file:///tmp/first.gfl", "https://example.org/remote.gfl", "file:///tmp/a%20b/second"});
    QPoint at = ClientOrigin() + QPoint(30, 40);
    EXPECT_TRUE(DragEnter(mime.get(), at));
    // Counted before the drop, whose global memory DragFinish has to give back.
    std::size_t blocks = kernel::LiveHandleCount(kernel::HandleKind::GlobalMemory);
    EXPECT_TRUE(Drop(mime.get(), at));

    std::vector<HDROP> drops = Drops();
    ASSERT_EQ(drops.size(), 1u) << "one message for the drop";
    HDROP hDrop = drops[0];
    // Only the local files, in their order, as file names.
    EXPECT_EQ(DragQueryFile(hDrop, 0xFFFF, nullptr, 0), 2);
    // Without a buffer the result is the length without the NUL: 14 here, and 15 for the second
    // name, whose %20 has become one blank.
    EXPECT_EQ(DragQueryFile(hDrop, 0, nullptr, 0), std::strlen("/tmp/first.gfl"));
    EXPECT_EQ(DragQueryFile(hDrop, 1, nullptr, 0), std::strlen("/tmp/a b/second"));
    char name[64];
    EXPECT_EQ(DragQueryFile(hDrop, 1, name, sizeof name), std::strlen("/tmp/a b/second"));
    EXPECT_STREQ(name, "/tmp/a b/second");
    // A buffer too small takes what fits and its NUL; past the last file,
    // nothing.
    std::memset(name, 'x', sizeof name);
    // Five bytes hold four characters and the NUL: "/tmp" fills name[0] to name[3], the NUL is
    // name[4], and name[5] keeps its x. The result counts the characters copied, not the length of
    // the whole name.
    EXPECT_EQ(DragQueryFile(hDrop, 0, name, 5), 4);
    EXPECT_STREQ(name, "/tmp");
    EXPECT_EQ(name[5], 'x');
    EXPECT_EQ(DragQueryFile(hDrop, 2, name, sizeof name), 0);
    // A buffer of size 0 takes nothing and gives 0, unlike a null buffer, which asks for the
    // length.
    EXPECT_EQ(DragQueryFile(hDrop, 0, name, 0), 0);

    POINT point{};
    EXPECT_TRUE(DragQueryPoint(hDrop, &point)) << "the drop fell in the client area";
    // The event was at ClientOrigin() + (30, 40) in the widget, so the origin has been taken off
    // again.
    EXPECT_EQ(point.x, 30);
    EXPECT_EQ(point.y, 40);

    DragFinish(hDrop);
    EXPECT_EQ(kernel::LiveHandleCount(kernel::HandleKind::GlobalMemory), blocks) << "DragFinish freed the drop";
    EXPECT_EQ(DragQueryFile(hDrop, 0xFFFF, nullptr, 0), 0) << "a finished drop holds nothing";
}

TEST_F(DropFiles, WhatIsNotTakenPostsNothing)
{
    auto local = Urls({"file:///tmp/first.gfl"});
    auto remote = Urls({"https://example.org/remote.gfl"});
    QPoint at = ClientOrigin() + QPoint(10, 10);
    struct Case {
        const char* what;
        std::function<void()> prepare;
        const QMimeData* mime;
    };
    // clang-format off
    const Case cases[] = {
        {"a window that never asked for files", [] {}, local.get()},
        {"a window that stopped taking them", [&] { DragAcceptFiles(hwnd_, TRUE); DragAcceptFiles(hwnd_, FALSE); },
         local.get()},
        {"no local file in the drag", [&] { DragAcceptFiles(hwnd_, TRUE); }, remote.get()},
        {"a disabled window (a modal box over it)",
         [&] {
             // Files are accepted first, so only the disabling can explain the refusal.
             DragAcceptFiles(hwnd_, TRUE);
             EnableWindow(hwnd_, FALSE);
         },
         local.get()},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        EXPECT_FALSE(DragEnter(c.mime, at));
        // Sent although the drag was refused, to show that the drop is refused by itself as well.
        EXPECT_FALSE(Drop(c.mime, at));
        EXPECT_TRUE(Drops().empty());
        // Undoes what any of the cases prepared, so the next starts from an enabled window that
        // takes no files.
        EnableWindow(hwnd_, TRUE);
        DragAcceptFiles(hwnd_, FALSE);
    }
}

TEST_F(DropFiles, HandlesThatAreNoDropReadAsNone)
{
    HANDLE block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(block, 0);
    LPSTR bytes = GlobalLock(block);
    // Read as a drop, the block would put its names at offset 40, though only 16 bytes were asked
    // for.
    bytes[0] = 40; // names past the block's end
    GlobalUnlock(block);
    POINT point{7, 7};
    // No handle, a global block that no drop made, and a handle of another kind.
    for (HDROP hDrop : {HDROP(0), HDROP(block), HDROP(hwnd_)}) {
        SCOPED_TRACE(hDrop);
        char name[8] = "keep";
        EXPECT_EQ(DragQueryFile(hDrop, 0xFFFF, nullptr, 0), 0);
        EXPECT_EQ(DragQueryFile(hDrop, 0, name, sizeof name), 0);
        EXPECT_STREQ(name, "keep");
        EXPECT_FALSE(DragQueryPoint(hDrop, &point));
        // Has to leave the block and the window alone: both are checked after the loop, and the
        // block is still the test's to free.
        DragFinish(hDrop);
    }
    // Still the starting value, so a refused query wrote nothing there.
    EXPECT_EQ(point.x, 7);
    EXPECT_TRUE(IsWindow(hwnd_)) << "DragFinish frees drops only";
    EXPECT_NE(GlobalSize(block), 0u);
    GlobalFree(block);
}

} // namespace
