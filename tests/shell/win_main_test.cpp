// WinMain in this process: every way of closing the main window ends it
// with 0 and unregisters the class; the command line's first argument is
// opened at start, and a file dropped on the window is opened, each as a
// confirmed Open opens a name, with a message when it cannot be opened.
#include "support/dialog_test_support.h"

#include "dialogs/dialogs.h"
#include "document/diagram.h"
#include "render/view_state.h"
#include "shell/plotvue.h"
#include "support/message_box_log.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace dlgtest;
using testsupport::MessageBoxLog;

namespace {

// The main window is up and has been painted once.
bool Painted()
{
    user::Window* w = user::LookUp(hwndMain);
    return hwndMain != 0 && w && w->visible && w->update.isEmpty();
}

struct Seen {
    int16_t nodes = -1;
    int16_t arrows = -1;
    std::string title;
    HWND hwnd = 0;
};

// Runs WinMain until the action, done once the window is painted, ends it.
// A guard ends a loop that does not end with 99.
int RunWinMain(const char* commandLine, const std::function<void()>& action, Seen* seen)
{
    hwndMain = 0;
    Script script;
    script.until(Painted).then([&] {
        seen->nodes = nodeCount;
        seen->arrows = showArrows;
        char title[256] = "";
        GetWindowText(hwndMain, title, sizeof title);
        seen->title = title;
        seen->hwnd = hwndMain;
        action();
    });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { PostQuitMessage(99); });
    guard.start(15000);
    script.start();
    int result = WinMain(user::CurrentInstance(), 0, const_cast<LPSTR>(commandLine), SW_SHOWNORMAL);
    guard.stop();
    Drain();
    return result;
}

void Close()
{
    PostMessage(hwndMain, WM_CLOSE, 0, 0L);
}

// A start of the program as a run of its own: the tables empty, the
// dialog's state as at start, the tree's root current.
void FreshStart(const TempTree& tree)
{
    ClearDiagram();
    fileName[0] = '\0';
    lstrcpy(defaultExtension, ".gfl");
    lstrcpy(dirSpec, "stale/");
    std::filesystem::current_path(tree.root());
}

// The tree of TempTree, and beside it: three.gfl (three nodes) in sub/, a
// folder with a blank in its name, a FIFO and a directory named as diagrams.
constexpr const char* kThreeNodes = "3\nA\n0\n10\n10\nB\n0\n60\n10\nC\n0\n110\n10\n0\n";

void AddFiles(const TempTree& tree)
{
    tree.Write("sub/three.gfl", kThreeNodes);
    std::filesystem::create_directories(tree.root() / "with blank");
    tree.Write("with blank/x.gfl", TempTree::kDiagram);
    tree.Write("say \"hi\".gfl", TempTree::kDiagram);
    mkfifo(tree.path("pipe.gfl").c_str(), 0600);
    std::filesystem::create_directories(tree.root() / "folder.gfl");
    // Names: a folder with a dot, an accented folder and name, a name whose
    // bytes are not UTF-8 (Latin-1), a file without extension beside one
    // with it.
    std::filesystem::create_directories(tree.root() / "my.diagrams");
    tree.Write("my.diagrams/route.gfl", TempTree::kDiagram);
    std::filesystem::create_directories(tree.root() / "donn\xC3\xA9"
                                                      "es");
    tree.Write("donn\xC3\xA9"
               "es/caf\xC3\xA9.gfl",
               TempTree::kDiagram);
    tree.Write("caf\xE9.gfl", kThreeNodes);
    tree.Write("legend", kThreeNodes);
    tree.Write("legend.gfl", TempTree::kDiagram);
}

std::string Stop(const std::string& text)
{
    return MessageBoxLog::Stop(text);
}

// Root keeps reading what its permissions refuse unless it gives up the
// capabilities that override them; this thread gives them up meanwhile.
class WithoutOverridingPermissions {
public:
    WithoutOverridingPermissions()
    {
        if (geteuid() != 0) {
            held_ = true;
            return;
        }
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        held_ = syscall(SYS_capset, &header_, lowered) == 0;
        restore_ = held_;
    }
    ~WithoutOverridingPermissions()
    {
        if (restore_)
            syscall(SYS_capset, &header_, saved_);
    }
    bool held() const { return held_; }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool held_ = false;
    bool restore_ = false;
};

} // namespace

TEST(WinMain, EveryWayOfClosingTheMainWindowEndsWithZero)
{
    App();
    unsetenv("PLOTVUE_FAIL");
    unsetenv("PLOTVUE_MESSAGEBOX_LOG");
    ClearDiagram();
    struct Case {
        const char* name;
        const char* commandLine;
        std::function<void()> action;
    } cases[] = {
        {"File > Exit", "", [] { PostMessage(hwndMain, WM_COMMAND, IDM_EXIT, 0L); }},
        {"WM_CLOSE", "", [] { PostMessage(hwndMain, WM_CLOSE, 0, 0L); }},
        {"system menu Close", "  ", [] { PostMessage(hwndMain, WM_SYSCOMMAND, SC_CLOSE, 0L); }},
        {"the window manager's close", "\"\"", [] { user::LookUp(hwndMain)->widget->close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        EXPECT_EQ(RunWinMain(c.commandLine, c.action, &seen), 0);
        // No file given: nothing loaded, the usual window.
        EXPECT_EQ(seen.nodes, 0);
        EXPECT_EQ(seen.arrows, 0);
        EXPECT_EQ(seen.title, "Plotvue");
        EXPECT_NE(seen.hwnd, 0);
        EXPECT_FALSE(IsWindow(seen.hwnd)) << "the window was destroyed";
        // WinMain unregistered the class on its way out.
        EXPECT_EQ(RegisterWindowClass(), 0);
        UnregisterWindowClass();
    }
}

TEST(WinMain, TheFirstArgumentIsOpenedAtStartFromItsOwnFolder)
{
    App();
    unsetenv("PLOTVUE_FAIL");
    TempTree tree;
    AddFiles(tree);
    const std::string root = tree.path();
    // A path that fits fileName (127 bytes and the NUL) only just, with the
    // extension added, and one a byte longer.
    const std::string fits = root + "/" + std::string(123 - root.size() - 1, 'f');
    ASSERT_EQ(fits.size() + 4, 127u);
    tree.Write(fits.substr(root.size() + 1) + ".gfl", TempTree::kDiagram);
    const std::string over = fits + "o";
    const std::string farOver = root + "/" + std::string(300, 'x');

    struct Case {
        const char* what;
        std::string commandLine;
        int16_t nodes;
        std::string folder; // the current directory afterwards, from the root
        std::string box;    // "" for none
        std::string title = "Plotvue";
    };
    const Case cases[] = {
        {"a name without its extension", "plan", 2, "", "", "Plotvue - plan.gfl"},
        {"a name in any case, as it is", "ROUTE.GFL", 2, "", "", "Plotvue - ROUTE.GFL"},
        {"an absolute path: its folder becomes current", root + "/sub/three", 3, "sub", "", "Plotvue - three.gfl"},
        {"a relative path; the other arguments are not used", "sub/three.gfl plan --arrows", 3, "sub", "",
         "Plotvue - three.gfl"},
        {"a quoted path with a blank", "\"" + root + "/with blank/x\"", 2, "with blank", "", "Plotvue - x.gfl"},
        {"a quoted name with doubled double quotes", "\"say \"\"hi\"\"\" plan", 2, "", "", "Plotvue - say \"hi\".gfl"},
        {"a path that just fits with its extension", fits, 2, "", "",
         "Plotvue - " + fits.substr(root.size() + 1) + ".gfl"},
        {"a folder with a dot: the file's own name has none", "my.diagrams/route", 2, "my.diagrams", "",
         "Plotvue - route.gfl"},
        {"a file of that very name is opened as named", "legend", 3, "", "", "Plotvue - legend"},
        {"an accented folder and name",
         "donn\xC3\xA9"
         "es/caf\xC3\xA9",
         2,
         "donn\xC3\xA9"
         "es",
         "", "Plotvue - caf\xC3\xA9.gfl"},
        {"a name whose bytes are not UTF-8", "caf\xE9", 3, "", "", "Plotvue - caf\xE9.gfl"},
        {"a missing file in a folder with a dot", "my.diagrams/missing", 0, "my.diagrams",
         Stop("Cannot open my.diagrams/missing.gfl: No such file or directory.")},
        {"a missing file: its folder still becomes current", root + "/sub/missing", 0, "sub",
         Stop("Cannot open " + root + "/sub/missing.gfl: No such file or directory.")},
        {"a missing folder", "nowhere/x", 0, "", Stop("Cannot open nowhere/x.gfl: No such file or directory.")},
        {"a FIFO, refused at once", "pipe.gfl", 0, "", Stop("Cannot open pipe.gfl: not a regular file.")},
        {"a directory", "folder.gfl", 0, "", Stop("Cannot open folder.gfl: not a regular file.")},
        {"one byte too long with its extension: refused, never cut", over, 0, "",
         Stop("Cannot open " + over + ": File name too long.")},
        {"far too long: the message names its first 255 bytes", farOver, 0, "",
         Stop("Cannot open " + farOver.substr(0, 255) + ": File name too long.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart(tree);
        MessageBoxLog boxes;
        Seen seen;
        EXPECT_EQ(RunWinMain(c.commandLine.c_str(), Close, &seen), 0);
        EXPECT_EQ(seen.nodes, c.nodes) << "loaded before the first paint";
        EXPECT_EQ(seen.title, c.title) << "the file read, by its own name";
        EXPECT_EQ(CurrentDirectory(), tree.path(c.folder));
        if (!c.folder.empty()) {
            EXPECT_STREQ(dirSpec, "") << "the dialog lists the new folder next";
        }
        std::vector<std::string> expected;
        if (!c.box.empty())
            expected.push_back(c.box);
        EXPECT_EQ(boxes.take(), expected);
    }
}

TEST(WinMain, AFileThatMayNotBeReadSaysPermissionDenied)
{
    App();
    unsetenv("PLOTVUE_FAIL");
    TempTree tree;
    tree.Write("locked.gfl", TempTree::kDiagram);
    chmod(tree.path("locked.gfl").c_str(), 0);
    FreshStart(tree);
    WithoutOverridingPermissions unprivileged;
    if (!unprivileged.held())
        GTEST_SKIP() << "root cannot give up CAP_DAC_OVERRIDE here";
    MessageBoxLog boxes;
    Seen seen;
    EXPECT_EQ(RunWinMain("locked", Close, &seen), 0);
    EXPECT_EQ(seen.nodes, 0);
    EXPECT_EQ(boxes.take(), std::vector<std::string>{Stop("Cannot open locked.gfl: Permission denied.")});
}

TEST(WinMain, TheFirstFileDroppedOnTheWindowIsOpenedAsItIsNamed)
{
    App();
    unsetenv("PLOTVUE_FAIL");
    TempTree tree;
    AddFiles(tree);
    const std::string root = tree.path();
    const std::string tooLong = root + "/" + std::string(200, 'x') + ".gfl";
    struct Case {
        const char* what;
        std::vector<std::string> files;
        int16_t nodes;
        std::string folder;
        std::string box;
        std::string title = "Plotvue";
    };
    // clang-format off
    const Case cases[] = {
        {"two files: the first is opened from its folder", {root + "/sub/three.gfl", root + "/plan.gfl"}, 3, "sub", "",
         "Plotvue - three.gfl"},
        {"a name without extension is taken as it is", {root + "/plan"}, 0, "",
         Stop("Cannot open " + root + "/plan: No such file or directory.")},
        {"a FIFO", {root + "/pipe.gfl"}, 0, "", Stop("Cannot open " + root + "/pipe.gfl: not a regular file.")},
        {"a path too long for fileName", {tooLong}, 0, "", Stop("Cannot open " + tooLong + ": File name too long.")},
        {"an accented folder and name", {root + "/donn\xC3\xA9" "es/caf\xC3\xA9.gfl"}, 2, "donn\xC3\xA9" "es", "",
         "Plotvue - caf\xC3\xA9.gfl"},
        {"a name whose bytes are not UTF-8", {root + "/caf\xE9.gfl"}, 3, "", "", "Plotvue - caf\xE9.gfl"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshStart(tree);
        MessageBoxLog boxes;
        Seen seen;
        bool accepted = false;
        std::string titleAfterDrop;
        auto drop = [&] {
            // The URLs a file manager gives: the names' bytes percent-encoded.
            QMimeData mime;
            QList<QUrl> urls;
            for (const std::string& f : c.files)
                urls.append(QUrl::fromEncoded("file://" + QByteArray::fromStdString(f).toPercentEncoding("/")));
            mime.setUrls(urls);
            user::Window* w = user::LookUp(hwndMain);
            QPoint at = w->clientWidget()->mapTo(w->widget, QPoint(20, 20));
            // Qt delivers the drop to the widget that took the drag.
            QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->widget, &enter);
            QDropEvent event(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w->widget, &event);
            accepted = enter.isAccepted() && event.isAccepted();
            // WM_DROPFILES is posted: the window procedure opens the file
            // as it is dispatched here; then the title is read.
            Drain();
            char title[256] = "";
            GetWindowText(hwndMain, title, sizeof title);
            titleAfterDrop = title;
            Close();
        };
        EXPECT_EQ(RunWinMain("", drop, &seen), 0);
        EXPECT_EQ(seen.nodes, 0);
        EXPECT_TRUE(accepted);
        EXPECT_EQ(nodeCount, c.nodes);
        EXPECT_EQ(titleAfterDrop, c.title);
        EXPECT_EQ(CurrentDirectory(), tree.path(c.folder));
        std::vector<std::string> expected;
        if (!c.box.empty())
            expected.push_back(c.box);
        EXPECT_EQ(boxes.take(), expected);
    }
}
