// The Open dialog (template OPEN, FILEOPENMSGPROC) driven through its real
// widgets in a temporary tree: typing, clicks, double clicks and keys.
#include "support/message_box_log.h"
#include "support/program_fixture.h"

#include <QMessageBox>

#include <sys/stat.h>

#include <chrono>
#include <functional>

using namespace dlgtest;

namespace {

// The root of the test tree as the dialog lists it for "*.gfl": files first, without regard to
// case, then the drive entries and directories. notes.txt is in the tree but does not match.
const std::vector<std::string> kRootList = {"plan.gfl", "ROUTE.GFL", "[-/-]", "[-~-]", "[..]", "[other]", "[sub]"};

std::string Home()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

} // namespace

class OpenDialogTest : public ProgramTest {
protected:
    // Opens the dialog with the main window's Open command, does there what
    // inDialog does, and runs until the dialog has closed.
    void ChooseInOpenDialog(const std::function<void()>& inDialog)
    {
        Script script;
        // Posted and not sent: the command does not return until the dialog has closed, and a step
        // that waited for it could not let the script go on.
        script.then([&] { PostMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L); });
        script.until(DialogReady);
        script.then(inDialog);
        // inDialog has to close the dialog itself, by confirming or cancelling, because this step
        // expects it gone.
        script.then([&] { EXPECT_TRUE(OpenDialogs().empty()); });
        RunScript(script);
    }
};

// Checks the first opening as a whole: caption, state, contents, focus and selection, then the
// geometry against the OPEN template. Escape ends it with 0.
TEST_F(OpenDialogTest, FirstOpeningListsDiagramsDirectoriesAndDrivesWithThePatternSelected)
{
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        ASSERT_NE(hDlg, 0);
        char caption[64];
        GetWindowText(hDlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "Open Grafel File");
        EXPECT_TRUE(IsWindowVisible(hDlg));
        EXPECT_FALSE(IsWindowEnabled(hwndMain)) << "the owner is disabled while the dialog runs";
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), kRootList);
        EXPECT_EQ(ItemText(hDlg, IDC_PATH), tree_->path());
        EXPECT_EQ(ItemText(hDlg, IDC_FILENAME), "*.gfl");
        // The pattern "*.gfl" has five bytes and all are selected, so that typing replaces it.
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, EM_GETSEL, 0, 0L), MAKELONG(0, 5));
        EXPECT_EQ(Edit()->selectedText(), "*.gfl");
        EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDC_FILENAME));
        EXPECT_TRUE(Dlg() && user::LookUp(hDlg)->widget->windowFlags().testFlag(Qt::WindowCloseButtonHint));

        // Placed and sized from the template in system-font dialog units,
        // counted from the owner's client area.
        std::pair<int, int> base = FittingBaseUnits(hDlg, 148, 112,
                                                    {{400, 4, 4, 60, 10},
                                                     {IDC_FILENAME, 4, 16, 100, 12},
                                                     {402, 4, 40, 32, 10},
                                                     {IDC_PATH, 40, 40, 100, 10},
                                                     {IDOK, 87, 60, 50, 14},
                                                     {IDCANCEL, 87, 80, 50, 14}});
        // The sizes below are computed from this base; with 0 they would say nothing.
        ASSERT_NE(base.first, 0);
        // The list box (no LBS_NOINTEGRALHEIGHT) shrinks to whole rows: the
        // tallest such height within the template's.
        QListWidget* list = List();
        QRect listRect = list->geometry();
        // The frame takes space above and below the rows, so it is set aside before whole rows are
        // counted.
        int frame = 2 * list->frameWidth(), row = list->sizeHintForRow(0);
        ASSERT_GT(row, 0);
        // Heights are in eighths of the vertical base unit. With a base of 16, 56 units are 112
        // pixels; with a frame of 2 and rows of 17, (112 - 2) / 17 gives 6 rows and the list is 2
        // + 102 = 104 pixels high.
        int templateHeight = UnitsToPixels(56, base.second, 8);
        EXPECT_EQ(listRect, QRect(UnitsToPixels(4, base.first, 4), UnitsToPixels(52, base.second, 8),
                                  UnitsToPixels(70, base.first, 4), frame + (templateHeight - frame) / row * row));
        // The height lost to rounding is less than a row, or another row would have fitted.
        EXPECT_LT(templateHeight - listRect.height(), row);
        EXPECT_EQ(list->viewport()->height() % row, 0) << "whole rows only";
        // The program must see the reduced height too, not the one in the template.
        RECT listWindow;
        GetWindowRect(GetDlgItem(hDlg, IDC_FILES), &listWindow);
        EXPECT_EQ(listWindow.bottom - listWindow.top, listRect.height());
        // Both client origins are turned into screen positions and subtracted, so the result does
        // not depend on where the main window stands.
        POINT dialogOrigin{0, 0}, ownerOrigin{0, 0};
        ClientToScreen(hDlg, &dialogOrigin);
        ClientToScreen(hwndMain, &ownerOrigin);
        EXPECT_EQ(dialogOrigin.x - ownerOrigin.x, UnitsToPixels(125, base.first, 4));
        EXPECT_EQ(dialogOrigin.y - ownerOrigin.y, UnitsToPixels(41, base.second, 8));
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
    EXPECT_TRUE(IsWindowEnabled(hwndMain));
    EXPECT_TRUE(OpenDialogs().empty());
}

TEST_F(OpenDialogTest, EnterOnTheUntouchedPatternListsAgainAndStays)
{
    Script script;
    script.then([&] {
        // The file appears after the dialog has made its list, so finding it in the next step
        // proves that Enter listed again.
        tree_->Write("fresh.gfl", TempTree::kDiagram);
        Key(Edit(), Qt::Key_Return);
    });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_TRUE(IsWindowVisible(Dlg()));
        std::vector<std::string> list = ListTexts(Dlg(), IDC_FILES);
        EXPECT_NE(std::find(list.begin(), list.end(), "fresh.gfl"), list.end());
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), "*.gfl");
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}

// What a typed name becomes in fileName. Names that are too long for the
// extension are kept as typed; the edit field gives at most 127 bytes, and
// only whole characters.
TEST_F(OpenDialogTest, TypedNamesGetTheDefaultExtensionOnlyWithoutAnyDot)
{
    // clang-format off
    struct Case {
        std::string typed;
        // With 123 letters the extension brings the name to 127 bytes, the most that is kept; with
        // 124 it would be 128 and is left off. In the case with 126 letters and a character of two
        // bytes, the cut at 127 would split that character, so it is dropped whole.
        std::string expected;
    } cases[] = {
        {"plan", "plan.gfl"},
        {"notes.txt", "notes.txt"},
        {"../route", "../route"},          // the dot of the directory part counts
        {"sub/inner", "sub/inner.gfl"},
        {"my file", "my file.gfl"},        // blanks are kept
        {std::string(123, 'n'), std::string(123, 'n') + ".gfl"},
        {std::string(124, 'n'), std::string(124, 'n')},   // no room left: as typed
        {std::string(140, 'n'), std::string(127, 'n')},   // cut to 127 by GetDlgItemText
        {std::string(126, 'n') + "\xC3\xA9", std::string(126, 'n')}, // never inside a character
        {"caf\xC3\xA9", "caf\xC3\xA9.gfl"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A script for each case, as confirming the name ends its dialog with 1.
        Script script;
        script.then([&] {
            Type(c.typed);
            Key(Edit(), Qt::Key_Return);
        });
        EXPECT_EQ(RunOpen(script), 1);
        EXPECT_EQ(std::string(fileName), c.expected);
        // An extension typed with a file name, as in "notes.txt", must not become the default; a
        // typed pattern is what changes it.
        EXPECT_STREQ(defaultExtension, ".gfl");
    }
}

// Typing a directory with a pattern moves there and keeps the dialog open. The name typed after
// that is completed with the extension taken from the pattern.
TEST_F(OpenDialogTest, TypedDirectoryAndPatternMovesThereAndSetsTheDefaultExtension)
{
    Script script;
    script.then([&] {
        Type("sub/*.TXT");
        Key(Edit(), Qt::Key_Return);
    });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_EQ(CurrentDirectory(), tree_->path("sub"));
        EXPECT_EQ(ItemText(Dlg(), IDC_PATH), tree_->path("sub"));
        EXPECT_EQ(ListTexts(Dlg(), IDC_FILES),
                  (std::vector<std::string>{"DATA.TXT", "[-/-]", "[-~-]", "[..]", "[deep]"}));
        // The typed text is split: the pattern stays in the field, while the directory goes to
        // dirSpec and the current directory.
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), "*.TXT");
        EXPECT_STREQ(filePattern, "*.TXT");
        EXPECT_STREQ(defaultExtension, ".TXT");
        EXPECT_STREQ(dirSpec, "sub/");
        Type("inner");
        Key(Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(RunOpen(script), 1);
    // The name has no directory, as the current one is already sub. No such file was in the list:
    // the dialog accepts a name without looking for the file.
    EXPECT_STREQ(fileName, "inner.TXT");
}

// Patterns: the name part replaces filePattern (cut to 13 characters), its
// extension becomes the default only without a wildcard and when it fits.
TEST_F(OpenDialogTest, TypedPatternsChangeThePatternAndKeepOrTakeTheExtension)
{
    // clang-format off
    struct Case {
        std::string typed;
        std::string pattern;
        // The extension starts at the first dot, so "a*.b.c" gives ".b.c". With "*.*" and "*.G?L"
        // it has a wildcard and the old one stays.
        std::string extension;
    } cases[] = {
        {"*.*", "*.*", ".gfl"},
        {"*.G?L", "*.G?L", ".gfl"},
        {"*.txt", "*.txt", ".txt"},
        {"a*.b.c", "a*.b.c", ".b.c"},
        {"*.abcdefg", "*.abcdefg", ".gfl"},             // extension too long: ignored
        {"abcdefghijklmnop*.gfl", "abcdefghijklm", ".gfl"}, // name part cut to 13
        {"abcdefghijkl\xC3\xA9*.gfl", "abcdefghijkl", ".gfl"}, // ... between characters
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Pattern and extension are globals that outlast the dialog, so each case would otherwise
        // start from what the one before it left.
        lstrcpy(filePattern, "*.gfl");
        lstrcpy(defaultExtension, ".gfl");
        Script script;
        script.then([&] {
            Type(c.typed);
            Key(Edit(), Qt::Key_Return);
        });
        // A pattern lists again and does not close the dialog, so the results can be read here,
        // before Escape.
        script.then([&] {
            ASSERT_NE(Dlg(), 0);
            EXPECT_EQ(std::string(filePattern), c.pattern);
            EXPECT_EQ(std::string(defaultExtension), c.extension);
            EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), c.pattern);
            Key(Edit(), Qt::Key_Escape);
        });
        EXPECT_EQ(RunOpen(script), 0);
    }
    // "*.*" shows every ordinary file but not the hidden one.
    lstrcpy(filePattern, "*.*");
    // The pattern is set before the dialog opens, so this listing comes from the start of the
    // dialog and not from typing.
    Script script;
    script.then([&] {
        EXPECT_EQ(ListTexts(Dlg(), IDC_FILES), (std::vector<std::string>{"notes.txt", "plan.gfl", "ROUTE.GFL", "[-/-]",
                                                                         "[-~-]", "[..]", "[other]", "[sub]"}));
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}

// A single click previews a choice: the field shows what OK would act on, a directory being joined
// with the current pattern, while the list and the current directory stay.
TEST_F(OpenDialogTest, ClicksInTheListFillTheEditFieldWithoutListing)
{
    // clang-format off
    struct Case {
        QString item;
        std::string edit;
    } cases[] = {
        {"[sub]", "sub/*.gfl"},
        {"[..]", "../*.gfl"},
        {"[-/-]", "/*.gfl"},
        {"[-~-]", Home() + "/*.gfl"},
        {"plan.gfl", "plan.gfl"},
    };
    // clang-format on
    Script script;
    // The cases share one dialog, which works because a click does not change the list. The
    // references captured here point into cases, which lives until RunOpen returns.
    for (const Case& c : cases) {
        script.then([&] { Click(c.item); });
        script.then([&] {
            SCOPED_TRACE(c.item.toStdString());
            EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), c.edit);
            LONG length = static_cast<LONG>(c.edit.size());
            EXPECT_EQ(SendDlgItemMessage(Dlg(), IDC_FILENAME, EM_GETSEL, 0, 0L), MAKELONG(0, length));
            EXPECT_EQ(GetFocus(), GetDlgItem(Dlg(), IDC_FILES));
            EXPECT_EQ(ListTexts(Dlg(), IDC_FILES), kRootList);
            EXPECT_EQ(CurrentDirectory(), tree_->path());
        });
    }
    script.then([&] { Key(List(), Qt::Key_Escape); });
    EXPECT_EQ(RunOpen(script), 0) << "Esc from the list cancels";
}

TEST_F(OpenDialogTest, DoubleClickOnADirectoryEntersIt)
{
    Script script;
    // A double click selects the entry and confirms it, so a directory is entered and the dialog
    // stays.
    script.then([&] { DoubleClick("[sub]"); });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_EQ(CurrentDirectory(), tree_->path("sub"));
        EXPECT_EQ(ItemText(Dlg(), IDC_PATH), tree_->path("sub"));
        EXPECT_EQ(ListTexts(Dlg(), IDC_FILES),
                  (std::vector<std::string>{"inner.gfl", "[-/-]", "[-~-]", "[..]", "[deep]"}));
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), "*.gfl");
        EXPECT_STREQ(dirSpec, "sub/");
        // The parent, picked and confirmed with Enter from the list, is
        // listed once and forgotten.
        Click("[..]");
    });
    // A step after the click, so the field already holds the parent and its pattern when Enter
    // presses the default button.
    script.then([&] { Key(List(), Qt::Key_Return); });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_EQ(CurrentDirectory(), tree_->path());
        EXPECT_EQ(ListTexts(Dlg(), IDC_FILES), kRootList);
        // The step up is not kept in dirSpec; a "../" left there would lead one level higher the
        // next time it was applied.
        EXPECT_STREQ(dirSpec, "");
        Key(List(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}

TEST_F(OpenDialogTest, DoubleClickOnAFileOpensItThroughTheMainWindow)
{
    // Values other than the defaults, so that the reset done for a newly opened file can be seen.
    showArrows = 1;
    scrollX = 7;
    ChooseInOpenDialog([&] {
        ASSERT_NE(Dlg(), 0);
        DoubleClick("plan.gfl");
    });
    EXPECT_STREQ(fileName, "plan.gfl");
    EXPECT_EQ(nodeCount, 2);
    EXPECT_EQ(linkCount, 1);
    EXPECT_EQ(showArrows, 0);
    EXPECT_EQ(scrollX, 0);
}

// A FIFO that nobody writes, chosen in the dialog: the Open command comes
// back at once, the diagram shown stays, and the next Open works as ever.
TEST_F(OpenDialogTest, AFifoChosenInTheDialogIsRefusedAndTheWindowStaysResponsive)
{
    // Opening a FIFO to read normally waits until somebody opens it to write, which here nobody
    // does.
    ASSERT_EQ(mkfifo(tree_->path("pipe.gfl").c_str(), 0644), 0);
    // Takes the message boxes of the whole run, so the check at the end finds precisely one, the
    // refusal.
    testsupport::MessageBoxLog boxes;
    Script script;
    script.then([&] { PostMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L); });
    script.until(DialogReady);
    // A good file goes first, so that there is a diagram which the refusal must leave alone.
    script.then([&] { DoubleClick("plan.gfl"); });
    script.then([&] { PostMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L); });
    script.until(DialogReady);
    // Declared outside the steps because one sets it and the next reads it.
    std::chrono::steady_clock::time_point chosen;
    script.then([&] {
        Type("pipe");
        // Taken just before Enter. The next step can run only when the event loop is free again,
        // so a blocked open would show in the time between.
        chosen = std::chrono::steady_clock::now();
        Key(Edit(), Qt::Key_Return);
    });
    script.then([&] {
        EXPECT_LT(std::chrono::steady_clock::now() - chosen, std::chrono::seconds(1));
        EXPECT_TRUE(OpenDialogs().empty());
        // fileName holds the refused name, although the diagram is still that of plan.gfl.
        EXPECT_STREQ(fileName, "pipe.gfl");
        EXPECT_EQ(nodeCount, 2) << "the diagram loaded before stays";
        PostMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L);
    });
    script.until(DialogReady);
    script.then([&] { Key(Edit(), Qt::Key_Escape); });
    script.then([&] { EXPECT_TRUE(OpenDialogs().empty()); });
    RunScript(script);
    EXPECT_EQ(boxes.take(),
              std::vector<std::string>{testsupport::MessageBoxLog::Stop("Cannot open pipe.gfl: not a regular file.")});
    EXPECT_EQ(linkCount, 1);
}

// A confirmed name that cannot be opened: the view is reset, the diagram
// loaded before stays, and a message over the main window says why, with
// the name as the dialog left it (its extension added).
TEST_F(OpenDialogTest, ANameThatCannotBeOpenedIsSaidOverTheMainWindow)
{
    // Loaded without the dialog, to have a diagram of two nodes in place before the failures.
    lstrcpy(fileName, "plan.gfl");
    LoadDiagram();
    ASSERT_EQ(nodeCount, 2);
    // A directory with the extension of a diagram. Its name is typed in full, and the dot keeps
    // the extension from being added again.
    mkdir(tree_->path("folder.gfl").c_str(), 0700);
    struct Case {
        const char* typed;
        const char* box;
    } cases[] = {
        {"missing", "Cannot open missing.gfl: No such file or directory."},
        {"folder.gfl", "Cannot open folder.gfl: not a regular file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new log for each case, so that each is compared with its own single message.
        testsupport::MessageBoxLog boxes;
        // Set again in each round, since the round before has reset them to 0.
        showArrows = 1;
        scrollX = 7;
        ChooseInOpenDialog([&] {
            Type(c.typed);
            Key(Edit(), Qt::Key_Return);
        });
        EXPECT_EQ(boxes.take(), std::vector<std::string>{testsupport::MessageBoxLog::Stop(c.box)});
        EXPECT_EQ(nodeCount, 2) << "the diagram loaded before stays";
        EXPECT_EQ(showArrows, 0);
        EXPECT_EQ(scrollX, 0);
    }
}

// Cancel drops the choice of a file but not the moves made before it: pattern, extension and
// directory were taken over when Enter confirmed them, and the second dialog starts from them.
TEST_F(OpenDialogTest, CancelKeepsPatternExtensionAndDirectoryAndTheNextOpeningShowsThem)
{
    Script first;
    first.then([&] {
        Type("sub/*.TXT");
        Key(Edit(), Qt::Key_Return);
    });
    // Comes after the pattern has been applied; Cancel then has something to keep.
    first.then([&] { QTest::mouseClick(Button(IDCANCEL), Qt::LeftButton); });
    EXPECT_EQ(RunOpen(first), 0);
    EXPECT_STREQ(filePattern, "*.TXT");
    EXPECT_STREQ(defaultExtension, ".TXT");
    EXPECT_STREQ(dirSpec, "sub/");
    EXPECT_EQ(CurrentDirectory(), tree_->path("sub"));

    // A second run in the same process, with nothing reset in between, so it shows the state the
    // first one left.
    Script second;
    second.then([&] {
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), "*.TXT");
        EXPECT_EQ(ItemText(Dlg(), IDC_PATH), tree_->path("sub"));
        std::vector<std::string> list = ListTexts(Dlg(), IDC_FILES);
        EXPECT_NE(std::find(list.begin(), list.end(), "DATA.TXT"), list.end());
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(second), 0);
}

TEST_F(OpenDialogTest, OkWithAnEmptyFieldShowsTheMessageOverTheDialogAndStays)
{
    Script script;
    script.then([&] {
        Type("");
        QTest::mouseClick(Button(IDOK), Qt::LeftButton);
    });
    // Runs while the message box is open, inside the box's own event loop, so the box can be
    // examined and then closed from here.
    script.then([&] {
        QMessageBox* box = nullptr;
        // The box is made by the program, so it is found among the visible top-level widgets.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible())
                box = b;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "No filename specified.");
        EXPECT_EQ(box->windowTitle(), "Error");
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_FALSE(IsWindowEnabled(Dlg())) << "the box is modal over the dialog";
        // Return presses the box's one button; the dialog must then be enabled again and still
        // open.
        QTest::keyClick(box, Qt::Key_Return);
    });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_TRUE(IsWindowVisible(Dlg()));
        EXPECT_TRUE(IsWindowEnabled(Dlg()));
        // The empty confirmation must not have put anything in fileName.
        EXPECT_STREQ(fileName, "");
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}
