// The dialog manager below the program: DialogBox's failures, keyboard
// navigation, the list box and edit field messages, DlgDirList and
// DlgDirSelect, and the DOS wildcards. Dialogs are built from the OPEN
// template, run either by the program's FILEOPENMSGPROC or by a recording
// procedure of the test's own.
#include "support/program_fixture.h"

#include "platform/user/dialogs/dos_wildcard.h"

#include <QScrollBar>

using namespace dlgtest;

namespace {

// One WM_COMMAND as RecordingProc received it: the control's id from wParam and the notification
// code from the high word of lParam.
struct Command {
    WORD id;
    WORD code;
};
// Shared by the whole file because a dialog procedure has no context argument to carry it.
// RunRecording empties it before a dialog opens; a test that checks that something was not
// notified must also clear it at the point where its check begins.
std::vector<Command> commands;

// Stands in for the program's procedure where a test needs to see the raw notifications. It
// answers commands with TRUE but acts on IDCANCEL alone, so OK, list clicks and edits leave the
// dialog open for the next step.
BOOL FAR PASCAL RecordingProc(HWND hDlg, WORD message, WORD wParam, LONG lParam)
{
    switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND:
        commands.push_back({wParam, HIWORD(lParam)});
        // The command is recorded first, so the cancel itself is in the record too. The result 7
        // differs from the -1 of a failed DialogBox and from the 0 and 1 the program's procedure
        // gives, so a test that sees 7 knows the dialog ended here.
        if (wParam == IDCANCEL)
            EndDialog(hDlg, 7);
        return TRUE;
    }
    return FALSE;
}

// Tells whether the pair was recorded at least once since the last clear; order and number of
// times are not looked at.
bool Saw(WORD id, WORD code)
{
    for (const Command& c : commands)
        if (c.id == id && c.code == code)
            return true;
    return false;
}

// Gives -1 when the focus is on no known window, so that a wrong focus shows as a failed
// comparison and not as a null dereference.
int FocusId()
{
    user::Window* w = user::LookUp(GetFocus());
    return w ? w->id : -1;
}

// Asked for inside a step, when the key is about to be sent, because the focus moves between the
// steps of a script.
QWidget* FocusWidget()
{
    return QApplication::focusWidget();
}

// Selects a list entry by its text and returns what DlgDirSelect makes of it, with the directory
// flag in isDirectory. Along the way it checks that the result keeps to 128 bytes of a larger
// buffer.
std::string Select(HWND hDlg, const std::string& entry, BOOL* isDirectory)
{
    // 0xFFFF is -1 and starts the search at the first entry. LB_FINDSTRING matches the beginning
    // of an entry, so the text given here must not also begin an earlier one.
    LONG index = SendDlgItemMessage(hDlg, IDC_FILES, LB_FINDSTRING, 0xFFFF, PointerToLParam(entry.c_str()));
    EXPECT_NE(index, LB_ERR) << entry;
    SendDlgItemMessage(hDlg, IDC_FILES, LB_SETCURSEL, static_cast<WORD>(index), 0L);
    char out[256];
    // The filler makes written bytes visible: a byte that still holds '#' was not touched.
    std::memset(out, '#', sizeof out);
    *isDirectory = DlgDirSelect(hDlg, out, IDC_FILES);
    // Passes for two values: the terminator of a name cut to 127 bytes, or the filler when the
    // name is shorter. For "sub/" the terminator is at index 4 and index 127 still holds '#'.
    EXPECT_EQ(out[127], out[127] == '\0' ? '\0' : '#');
    EXPECT_EQ(out[128], '#') << "nothing is written past 128 bytes";
    return out;
}

} // namespace

class DialogManagerTest : public ProgramTest {
protected:
    // Runs the OPEN template with RecordingProc and returns the value given to EndDialog. The
    // script is changed: a wait for the dialog goes in front of its steps. One of the steps must
    // cancel the dialog, or DialogBox does not return.
    int RunRecording(Script& script)
    {
        commands.clear();
        script.prepend(DialogReady);
        // Started before DialogBox, which blocks until the dialog ends; the steps run from within
        // its message loop.
        script.start();
        int result = DialogBox(hInstance, "OPEN", hwndMain, (FARPROC)RecordingProc);
        FinishScript(script);
        return result;
    }
};

// Covers an unknown template name, an unknown template number, a missing procedure and an owner
// handle that names no window.
TEST_F(DialogManagerTest, DialogBoxGivesMinusOneWhenTheDialogCannotBeMade)
{
    EXPECT_EQ(DialogBox(hInstance, "NOSUCH", hwndMain, (FARPROC)RecordingProc), -1);
    EXPECT_EQ(DialogBox(hInstance, MAKEINTRESOURCE(999), hwndMain, (FARPROC)RecordingProc), -1);
    EXPECT_EQ(DialogBox(hInstance, "OPEN", hwndMain, nullptr), -1);
    EXPECT_EQ(DialogBox(hInstance, "OPEN", static_cast<HWND>(0x7777), (FARPROC)RecordingProc), -1);
    // A failed call must leave nothing behind: no half-made dialog, and an owner that still takes
    // input, since a running dialog disables it.
    EXPECT_TRUE(OpenDialogs().empty());
    EXPECT_TRUE(IsWindowEnabled(hwndMain));
}

// Each key goes to the widget that has the focus; the focus then lands on
// the control with the expected id.
TEST_F(DialogManagerTest, TabShiftTabMnemonicsAndArrowsMoveTheFocusInTemplateOrder)
{
    // clang-format off
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int focus;
    } cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, IDC_FILES},
        {Qt::Key_Tab, Qt::NoModifier, IDOK},
        {Qt::Key_Tab, Qt::NoModifier, IDCANCEL},
        {Qt::Key_Tab, Qt::NoModifier, IDC_FILENAME}, // round again
        {Qt::Key_Backtab, Qt::ShiftModifier, IDCANCEL},
        {Qt::Key_Up, Qt::NoModifier, IDOK},          // within the buttons' group
        {Qt::Key_Down, Qt::NoModifier, IDCANCEL},
        {Qt::Key_N, Qt::AltModifier, IDC_FILENAME},  // "Open File &Name:" leads to the edit field
        {Qt::Key_F, Qt::AltModifier, IDC_FILES},     // "&Files in" leads to the list
        {Qt::Key_Tab, Qt::NoModifier, IDOK},
        {Qt::Key_N, Qt::NoModifier, IDC_FILENAME},   // the letter alone outside an edit field
        {Qt::Key_F, Qt::NoModifier, IDC_FILENAME},   // ... but inside one it is typed
    };
    // clang-format on
    Script script;
    // The key and its check are separate steps, so what the key queues is handled in between. The
    // lambdas hold references into cases, which outlives the run; a copy of the element made in
    // the loop would be gone by the time they run.
    for (const Case& c : cases) {
        script.then([&] { Key(FocusWidget(), c.key, c.mods); });
        script.then([&] {
            SCOPED_TRACE(QKeySequence(c.key | c.mods).toString().toStdString());
            EXPECT_EQ(FocusId(), c.focus);
        });
    }
    // The last two cases explain the text: N moved the focus to the edit field with its text
    // selected, and F was then typed over that selection.
    script.then([&] {
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), "f") << "the letter replaced the selected text";
        Key(FocusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}

// Two ways to press a button without the mouse: Alt with the mnemonic, which must act as OK, and
// Space on the focused Cancel, which must end the dialog with 0.
TEST_F(DialogManagerTest, MnemonicOfTheDefaultButtonAndSpaceOnCancelPressThem)
{
    Script script;
    script.then([&] {
        // Written after the dialog has filled its list, so the name can appear there only if OK
        // really listed again.
        tree_->Write("new.gfl", TempTree::kDiagram);
        Key(FocusWidget(), Qt::Key_O, Qt::AltModifier); // "&Open": the OK path lists again
    });
    script.then([&] {
        std::vector<std::string> list = ListTexts(Dlg(), IDC_FILES);
        EXPECT_NE(std::find(list.begin(), list.end(), "new.gfl"), list.end());
        // The focus moves here and Space follows in the next step, which looks up the focused
        // widget afresh.
        SetFocus(GetDlgItem(Dlg(), IDCANCEL));
    });
    script.then([&] { Key(FocusWidget(), Qt::Key_Space); });
    EXPECT_EQ(RunOpen(script), 0);
}

namespace {

// The button as it is drawn now.
QImage Look(HWND hDlg, int id)
{
    // grab() renders the widget anew, so the image follows the present focus and default state and
    // does not depend on what covers the window.
    return Widget<QPushButton>(hDlg, id)->grab().toImage();
}

// The two outermost pixel rings of the image are all of the colour.
bool HeavyFrame(const QImage& image, QRgb ink)
{
    // Ring 0 is the edge itself and ring 1 lies one pixel inside it. In an image 50 wide and 20
    // high, ring 1 covers columns 1 to 48 and rows 1 to 18. A frame one pixel thick passes ring 0
    // and fails on ring 1.
    for (int ring = 0; ring < 2; ++ring) {
        int right = image.width() - 1 - ring, bottom = image.height() - 1 - ring;
        for (int x = ring; x <= right; ++x)
            if (image.pixel(x, ring) != ink || image.pixel(x, bottom) != ink)
                return false;
        for (int y = ring; y <= bottom; ++y)
            if (image.pixel(ring, y) != ink || image.pixel(right, y) != ink)
                return false;
    }
    return true;
}

// Counts exact matches only, so pixels blended by antialiasing are left out.
int PixelsOf(const QImage& image, QRgb ink)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == ink ? 1 : 0;
    return n;
}

} // namespace

// As Windows draws them: a heavier frame on the default push button (which
// DM_SETDEFID moves), a dotted focus rectangle on the focused one.
TEST_F(DialogManagerTest, PushButtonsShowTheDefaultFrameAndTheFocusRectangle)
{
    Script script;
    script.then([&] {
        // The text colour is also the colour of the frame and the focus rectangle, so one value
        // serves the three checks.
        QRgb ink = Button(IDOK)->palette().color(QPalette::ButtonText).rgb();
        EXPECT_TRUE(HeavyFrame(Look(Dlg(), IDOK), ink)) << "BS_DEFPUSHBUTTON";
        EXPECT_FALSE(HeavyFrame(Look(Dlg(), IDCANCEL), ink));
        // Counted before the focus arrives, as the caption has pixels of this colour too. The
        // difference between the two counts is then due to the focus rectangle.
        int unfocused = PixelsOf(Look(Dlg(), IDCANCEL), ink);
        SetFocus(GetDlgItem(Dlg(), IDCANCEL));
        EXPECT_GT(PixelsOf(Look(Dlg(), IDCANCEL), ink), unfocused + 20) << "the focus rectangle";
        // Both buttons are looked at afterwards: the new default must gain the heavy frame and the
        // old one must lose it.
        SendMessage(Dlg(), DM_SETDEFID, IDCANCEL, 0L);
        EXPECT_TRUE(HeavyFrame(Look(Dlg(), IDCANCEL), ink));
        EXPECT_FALSE(HeavyFrame(Look(Dlg(), IDOK), ink));
    });
    script.then([&] { Key(FocusWidget(), Qt::Key_Escape); });
    EXPECT_EQ(RunRecording(script), 7);
}

// Drives the list by keyboard with the program's own procedure, which copies the selected entry to
// the edit field. The text there shows both that the selection moved and that the program was
// told.
TEST_F(DialogManagerTest, ListKeysMoveTheSelectionAndTellTheProgram)
{
    // Enough files to overflow the list, which the scroll bar and Page Down checks need. Two-digit
    // numbers from 10 keep the order by text the same as the order by number.
    for (int i = 0; i < 20; ++i)
        tree_->Write("f" + std::to_string(10 + i) + ".gfl", TempTree::kDiagram);
    // plan.gfl, ROUTE.GFL, f10..f29 and the seven others: 29 entries, sorted
    // f10 ... f29, plan.gfl, ROUTE.GFL, [-/-], [-~-], [..], [other], [sub].
    // clang-format off
    struct Case {
        Qt::Key key;
        std::string edit;
    } cases[] = {
        {Qt::Key_Down, "f10.gfl"},
        {Qt::Key_Down, "f11.gfl"},
        {Qt::Key_Up, "f10.gfl"},
        {Qt::Key_End, "sub/*.gfl"},
        {Qt::Key_Home, "f10.gfl"},
        {Qt::Key_R, "ROUTE.GFL"},
        {Qt::Key_F, "f10.gfl"},  // wraps round to the first 'f'
        {Qt::Key_F, "f11.gfl"},
    };
    // clang-format on
    Script script;
    // Alt+F brings the focus to the list; the first Down of the table then lands on the first
    // entry.
    script.then([&] {
        Key(FocusWidget(), Qt::Key_F, Qt::AltModifier);
        QListWidget* list = List();
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->verticalScrollBar()->isVisible()) << "its own scroll bar when the entries overflow";
    });
    for (const Case& c : cases) {
        script.then([&] { Key(List(), c.key); });
        script.then([&] {
            SCOPED_TRACE(QKeySequence(c.key).toString().toStdString());
            EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), c.edit);
            // The program writes to the edit field on each of these keys, and the focus must stay
            // in the list all the same.
            EXPECT_EQ(FocusId(), IDC_FILES);
        });
    }
    // The table ended on f11.gfl, which has index 1; the page down is measured from there.
    script.then([&] { Key(List(), Qt::Key_PageDown); });
    script.then([&] {
        LONG index = SendDlgItemMessage(Dlg(), IDC_FILES, LB_GETCURSEL, 0, 0L);
        EXPECT_GT(index, 1) << "a page down moves by more than one entry";
        EXPECT_LT(index, 28);
        Key(List(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunOpen(script), 0);
}

TEST_F(DialogManagerTest, CloseFromTheWindowManagerCancelsTheOpenDialog)
{
    Script script;
    // Closes the Qt widget itself, as the window's close button does. The result must be the 0
    // that Cancel gives.
    script.then([&] { user::LookUp(Dlg())->widget->close(); });
    EXPECT_EQ(RunOpen(script), 0);
}

// EM_SETSEL takes both ends in lParam, the start in the low word and the end in the high word, and
// EM_GETSEL answers in the same form. Positions are byte offsets into the UTF-8 text, while the Qt
// widget counts characters, so the tests compare both sides.
TEST_F(DialogManagerTest, EditFieldSelectionAndTextMessages)
{
    // clang-format off
    struct Case {
        WORD start, end;
        // The expected EM_GETSEL answer for "abcdefgh", whose end is position 8. An end of 0x7FFF
        // therefore comes back as 8.
        LONG selection;
    } cases[] = {
        {0, 0x7FFF, MAKELONG(0, 8)}, // all, as the Open dialog asks
        {2, 5, MAKELONG(2, 5)},
        {3, 0xFFFF, MAKELONG(3, 8)}, // -1: to the end
        {6, 2, MAKELONG(2, 6)},      // given backwards
        {0xFFFF, 4, MAKELONG(8, 8)}, // -1: no selection, the caret stays
        {40, 50, MAKELONG(8, 8)},    // past the end: the end
    };
    // clang-format on
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        // Every case starts from the same state: fresh text and the caret at 8. The case with
        // start 0xFFFF depends on it, for it expects the caret where it was, which is MAKELONG(8,
        // 8).
        for (const Case& c : cases) {
            SetDlgItemText(hDlg, IDC_FILENAME, "abcdefgh");
            SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
            SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(8, 8));
            SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(c.start, c.end));
            EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, EM_GETSEL, 0, 0L), c.selection)
                << c.start << ".." << c.end;
        }
        // UTF-8 bytes in and out, through messages and through typing; a
        // cut to the buffer never splits a character, and positions count
        // bytes.
        const char text[] = "caf\xC3\xA9 \xE2\x82\xAC";
        SendDlgItemMessage(hDlg, IDC_FILENAME, WM_SETTEXT, 0, PointerToLParam(text));
        EXPECT_EQ(Edit()->text(), QString::fromUtf8("caf\u00E9 \u20AC"));
        // Room for four bytes and the terminator. The fourth byte would be the first half of the e
        // acute, so the copy stops at three.
        char small[5];
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, WM_GETTEXT, sizeof small, PointerToLParam(small)), 3);
        EXPECT_STREQ(small, "caf") << "the e acute does not fit whole";
        // Three bytes for "caf", two for the e acute, one for the blank and three for the euro
        // sign.
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, WM_GETTEXTLENGTH, 0, 0L), 9);
        // Bytes 3 and 4 are the e acute and byte 5 is the blank, so 3 to 6 selects two characters.
        SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(3, 6));
        EXPECT_EQ(Edit()->selectedText(), QString::fromUtf8("\u00E9 "));
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, EM_GETSEL, 0, 0L), MAKELONG(3, 6));
        // A position inside a character moves on to that character's end.
        SendDlgItemMessage(hDlg, IDC_FILENAME, EM_SETSEL, 0, MAKELONG(4, 8));
        // Position 4 falls inside the e acute (3 to 5) and moves to 5; position 8 falls inside the
        // euro sign (6 to 9) and moves to 9.
        EXPECT_EQ(Edit()->selectedText(), QString::fromUtf8(" \u20AC"));
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILENAME, EM_GETSEL, 0, 0L), MAKELONG(5, 9));
        Type("");
        // The event carries the character as text, as a keyboard with that key would; one
        // keystroke must become two bytes for the program.
        QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_Udiaeresis, QString::fromUtf8("\u00FC"), Qt::NoModifier);
        EXPECT_EQ(ItemText(hDlg, IDC_FILENAME), "\xC3\xBC");
        // WM_CHAR brings a character of several bytes one byte a message; a
        // byte that starts none, or a start broken off, is typed as U+FFFD.
        Type("");
        // In turn: 'a' is typed at once; C3 waits for A9 and gives the e acute; FF starts no
        // character and gives U+FFFD; the second C3 is broken off by 'b' and gives another U+FFFD
        // before the 'b'.
        for (int byte : std::initializer_list<int>{'a', 0xC3, 0xA9, 0xFF, 0xC3, 'b'})
            SendDlgItemMessage(hDlg, IDC_FILENAME, WM_CHAR, static_cast<WORD>(byte), 0L);
        EXPECT_EQ(Edit()->text(), QString::fromUtf8("a\u00E9\uFFFD\uFFFDb"));
    });
    // EN_CHANGE is looked for one step later because it is not delivered while the text is being
    // set.
    script.then([&] {
        EXPECT_TRUE(Saw(IDC_FILENAME, EN_CHANGE)) << "told through the queue";
        Key(Edit(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecording(script), 7);
}

// Sends the list box messages directly in the first step, then uses mouse and keyboard in later
// steps to see what the dialog procedure is told.
TEST_F(DialogManagerTest, ListBoxMessages)
{
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        // For messages whose lParam is a text or unused; without a text the null pointer is
        // passed.
        auto send = [&](WORD msg, WORD wParam, const char* text = nullptr) {
            return SendDlgItemMessage(hDlg, IDC_FILES, msg, wParam, PointerToLParam(text));
        };
        send(LB_RESETCONTENT, 0);
        EXPECT_EQ(send(LB_GETCOUNT, 0), 0);
        EXPECT_EQ(send(LB_GETCURSEL, 0), LB_ERR);
        for (const char* s : {"beta", "Alpha", "gamma", "alpha"})
            send(LB_ADDSTRING, 0, s);
        // Sorted without regard to case; equal texts in the order they came.
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), (std::vector<std::string>{"Alpha", "alpha", "beta", "gamma"}));
        EXPECT_EQ(send(LB_FINDSTRING, 0xFFFF, "B"), 2);
        // The search begins after the given index: from 0 it passes over "Alpha" and finds "alpha"
        // at 1.
        EXPECT_EQ(send(LB_FINDSTRING, 0, "al"), 1);
        EXPECT_EQ(send(LB_FINDSTRING, 0xFFFF, "x"), LB_ERR);
        // From here to the click below, the selections are made by messages alone, so the check
        // for LBN_SELCHANGE covers just those.
        commands.clear();
        EXPECT_EQ(send(LB_SELECTSTRING, 0xFFFF, "g"), 3);
        EXPECT_EQ(send(LB_GETCURSEL, 0), 3);
        EXPECT_EQ(send(LB_GETSEL, 3), 1);
        EXPECT_EQ(send(LB_GETSEL, 2), 0);
        // The list holds four entries, so index 9 is out of range. Reading, selecting and
        // inserting there must fail alike with LB_ERR.
        EXPECT_EQ(send(LB_SETCURSEL, 9), LB_ERR);
        EXPECT_EQ(send(LB_GETTEXTLEN, 9), LB_ERR);
        char buffer[16];
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILES, LB_GETTEXT, 9, PointerToLParam(buffer)), LB_ERR);
        // The answer is the number of entries left, three of four; "Alpha" at index 0 is gone.
        EXPECT_EQ(send(LB_DELETESTRING, 0), 3);
        // 0xFFFF is -1 and appends; the answer is the index of the new entry.
        EXPECT_EQ(send(LB_INSERTSTRING, 0xFFFF, "zz"), 3);
        EXPECT_EQ(send(LB_INSERTSTRING, 9, "x"), LB_ERR);
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), (std::vector<std::string>{"alpha", "beta", "gamma", "zz"}));
        EXPECT_EQ(send(LB_ADDSTRING, 0, nullptr), LB_ERR);
        // lParam must come from PointerToLParam. A plain number is refused and not read as an
        // address.
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILES, LB_ADDSTRING, 0, 12345), LB_ERR) << "not a pointer token";
        // A selection the program makes is not notified; the user's is.
        EXPECT_FALSE(Saw(IDC_FILES, LBN_SELCHANGE));
        // The click and its check are in different steps, so that the notification can arrive in
        // between.
        Click("beta");
    });
    script.then([&] {
        EXPECT_TRUE(Saw(IDC_FILES, LBN_SELCHANGE));
        DoubleClick("gamma");
    });
    script.then([&] {
        EXPECT_TRUE(Saw(IDC_FILES, LBN_DBLCLK));
        QTest::mouseClick(Button(IDOK), Qt::LeftButton);
    });
    script.then([&] {
        EXPECT_TRUE(Saw(IDOK, BN_CLICKED));
        Key(List(), Qt::Key_Return);
    });
    script.then([&] {
        EXPECT_EQ(commands.back().id, IDOK) << "Enter gives the default button's id";
        Key(List(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecording(script), 7);
}

TEST_F(DialogManagerTest, DlgDirListFailsOnAMissingDirectoryAndLeavesEverythingAsItWas)
{
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        // The path is an array and not a literal because DlgDirList may write to the string it is
        // given.
        char path[] = "*.gfl";
        // A listing that succeeds sets the list, the path label and the current directory, which
        // the two failures after it must leave alone.
        ASSERT_TRUE(DlgDirList(hDlg, path, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY));
        std::vector<std::string> before = ListTexts(hDlg, IDC_FILES);
        char missing[] = "nosuch/*.gfl";
        EXPECT_EQ(DlgDirList(hDlg, missing, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY), 0);
        // plan.gfl exists but is a file, so it cannot be entered as a directory.
        char file[] = "plan.gfl/*.gfl";
        EXPECT_EQ(DlgDirList(hDlg, file, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY), 0);
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), before);
        EXPECT_EQ(ItemText(hDlg, IDC_PATH), tree_->path());
        EXPECT_EQ(CurrentDirectory(), tree_->path());
        Key(FocusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecording(script), 7);
}

// The steps build on one another: DlgDirList moves the current directory, and a relative path is
// taken from where the call before it ended.
TEST_F(DialogManagerTest, DlgDirListAttributesRootAndAbsolutePaths)
{
    // A hidden directory, which must not be listed, and next to it a file whose name has the
    // brackets that mark a directory entry.
    std::filesystem::create_directories(tree_->root() / ".git");
    tree_->Write("[odd]", "x");
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        std::string absolute = tree_->path("sub") + "/*.TXT";
        // DDL_DRIVES is not given, so [-/-] and [-~-] are missing. The pattern is absolute and
        // moves the current directory to sub.
        ASSERT_TRUE(DlgDirList(hDlg, absolute.data(), IDC_FILES, IDC_PATH, DDL_DIRECTORY));
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), (std::vector<std::string>{"DATA.TXT", "[..]", "[deep]"}));
        EXPECT_EQ(CurrentDirectory(), tree_->path("sub"));
        // Relative to sub, where the listing before this one ended, so it leads back to the root
        // of the tree.
        char parentOnly[] = "../*.*";
        ASSERT_TRUE(DlgDirList(hDlg, parentOnly, IDC_FILES, IDC_PATH, DDL_EXCLUSIVE | DDL_DIRECTORY));
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), (std::vector<std::string>{"[..]", "[other]", "[sub]"}))
            << "only directories, and no hidden one";
        char all[] = "*.*";
        // With no attributes the list holds ordinary files alone, without even the parent entry.
        ASSERT_TRUE(DlgDirList(hDlg, all, IDC_FILES, IDC_PATH, 0));
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES),
                  (std::vector<std::string>{"notes.txt", "plan.gfl", "ROUTE.GFL", "[odd]"}));
        // A file whose name looks like a directory entry is still a file.
        BOOL isDirectory = TRUE;
        EXPECT_EQ(Select(hDlg, "[odd]", &isDirectory), "[odd]");
        EXPECT_FALSE(isDirectory);
        // LB_DIR adds a listing to what the list holds, moving nowhere.
        SendDlgItemMessage(hDlg, IDC_FILES, LB_RESETCONTENT, 0, 0L);
        SendDlgItemMessage(hDlg, IDC_FILES, LB_ADDSTRING, 0, PointerToLParam("kept"));
        EXPECT_EQ(SendDlgItemMessage(hDlg, IDC_FILES, LB_DIR, DDL_DIRECTORY, PointerToLParam("sub/*.gfl")), 2)
            << "the index of the last entry added, [..]";
        EXPECT_EQ(ListTexts(hDlg, IDC_FILES), (std::vector<std::string>{"inner.gfl", "kept", "[..]", "[deep]"}));
        EXPECT_EQ(CurrentDirectory(), tree_->path());
        // The real root of the file system, so the check for [tmp] needs a machine that has /tmp.
        char root[] = "/*.*";
        ASSERT_TRUE(DlgDirList(hDlg, root, IDC_FILES, IDC_PATH, DDL_DIRECTORY | DDL_DRIVES));
        std::vector<std::string> list = ListTexts(hDlg, IDC_FILES);
        EXPECT_EQ(std::find(list.begin(), list.end(), "[..]"), list.end()) << "the root has no parent";
        EXPECT_NE(std::find(list.begin(), list.end(), "[tmp]"), list.end());
        EXPECT_EQ(ItemText(hDlg, IDC_PATH), "/");
        Key(FocusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecording(script), 7);
}

// Entries are selected as they stand in the list, brackets included, and come back as prefixes
// ready for a file name or pattern to follow.
TEST_F(DialogManagerTest, DlgDirSelectGivesPrefixesForDirectoriesAndDrivesAndCutsAt127Bytes)
{
    // With its extension the name has 204 bytes, and the directory below has 150. Both are cut to
    // 127, which loses the extension of the one and the final slash of the other.
    std::string longName(200, 'L');
    tree_->Write(longName + ".gfl", "x");
    std::filesystem::create_directories(tree_->root() / std::string(150, 'D'));
    const char* home = std::getenv("HOME");
    struct Case {
        std::string entry;
        std::string out;
        BOOL directory;
    } cases[] = {
        {"[sub]", "sub/", TRUE},
        {"[..]", "../", TRUE},
        {"[-/-]", "/", TRUE},
        {"[-~-]", std::string(home ? home : "") + "/", TRUE},
        {"plan.gfl", "plan.gfl", FALSE},
        {longName + ".gfl", std::string(127, 'L'), FALSE},
        {"[" + std::string(150, 'D') + "]", std::string(127, 'D'), TRUE},
    };
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        char path[] = "*.gfl";
        ASSERT_TRUE(DlgDirList(hDlg, path, IDC_FILES, IDC_PATH, DDL_DRIVES | DDL_DIRECTORY));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.entry.substr(0, 20));
            // Starts as the opposite of what is expected, so a call that leaves the flag unset
            // fails the check.
            BOOL directory = !c.directory;
            EXPECT_EQ(Select(hDlg, c.entry, &directory), c.out);
            EXPECT_EQ(directory, c.directory);
        }
        // Nothing selected: FALSE, and the buffer is left alone.
        SendDlgItemMessage(hDlg, IDC_FILES, LB_SETCURSEL, 0xFFFF, 0L);
        char out[8] = "keep";
        EXPECT_FALSE(DlgDirSelect(hDlg, out, IDC_FILES));
        EXPECT_STREQ(out, "keep");
        Key(FocusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(RunRecording(script), 7);
}

// The pattern must cover the whole name, so "*.gfl" refuses "plan.gfl.bak". As in DOS, "*.*" takes
// a name without a dot and "name.*" takes plain "name". '?' stands for exactly one character,
// however many bytes it has. The row of stars against a long name must end in a plain false.
TEST(DosWildcardTest, MatchesWithoutRegardToCase)
{
    // clang-format off
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.gfl", "ROUTE.GFL", true},  {"*.gfl", "plan.gfl", true},    {"*.gfl", "plan.gfl.bak", false},
        {"*.gfl", "gfl", false},       {"*.*", "README", true},        {"*.*", "a.b.c", true},
        {"name.*", "name", true},      {"name.*", "names", false},     {"?.txt", "a.txt", true},
        {"?.txt", "ab.txt", false},    {"*", "anything.at.all", true}, {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false},    {"*.G?L", "x.gfl", true},
        {"CAF\xC3\x89*", "caf\xC3\xA9.gfl", true},  // É and é, in UTF-8
        {"caf?.gfl", "caf\xC3\xA9.gfl", true},      // '?': one character of two bytes
        {"caf??.gfl", "caf\xC3\xA9.gfl", false},
        {"caf?.gfl", "caf\xE9.gfl", true},          // not UTF-8: one byte, one character
        {"caf\xE9\x81*", "caf\xE9\x81.gfl", true},   // a broken-off sequence matches itself,
        {"caf\xE9\x81*", "caf\xEE\xA6\x81.gfl", false}, // never a character (U+E981)
        {"*\xC3\xA9", "\xC3\xA9\xC3\xA9", true},
        {"", "", true},                {"", "x", false},               {"****x", "aaaaaaaaaaaaaaaaaaaaaaaaaaay", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(user::dialogs::MatchesDosPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
}
