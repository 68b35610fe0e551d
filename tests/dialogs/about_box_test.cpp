// The About box (template IDD_ABOUT, ABOUTMSGPROC, CenterDialog) over the
// program's main window, through its real widgets.
#include "support/program_fixture.h"

#include "dialogs/about.h"

#include <array>
#include <cstring>

using namespace dlgtest;

namespace {

// What the program holds, to see that the box changes none of it.
struct ProgramState {
    std::string fileName, filePattern, defaultExtension, dirSpec, dlgPath, cwd;
    int16_t scrollX, scrollY, showArrows, nodeCount, linkCount;
    std::array<int16_t, MAX_NODES> nodeX, nodeY;

    static ProgramState Take()
    {
        ProgramState s;
        s.fileName = ::fileName;
        s.filePattern = ::filePattern;
        s.defaultExtension = ::defaultExtension;
        s.dirSpec = ::dirSpec;
        s.dlgPath = ::dlgPath;
        s.cwd = CurrentDirectory();
        s.scrollX = ::scrollX;
        s.scrollY = ::scrollY;
        s.showArrows = ::showArrows;
        s.nodeCount = ::nodeCount;
        s.linkCount = ::linkCount;
        std::memcpy(s.nodeX.data(), ::nodeX, sizeof ::nodeX);
        std::memcpy(s.nodeY.data(), ::nodeY, sizeof ::nodeY);
        return s;
    }
    bool operator==(const ProgramState&) const = default;
};

} // namespace

class AboutBoxTest : public ProgramTest {};

TEST_F(AboutBoxTest, CentredOnTheMainWindowsClientAreaWithTheTemplatesSize)
{
    // The main window away from the corner, and of a size of its own.
    MoveWindow(hwndMain, 150, 90, 700, 520, TRUE);
    Drain();
    Script script;
    script.then([&] {
        HWND hDlg = Dlg();
        ASSERT_NE(hDlg, 0);
        char caption[64];
        GetWindowText(hDlg, caption, sizeof caption);
        EXPECT_STREQ(caption, "About Plotvue");
        RECT box;
        GetWindowRect(hDlg, &box);
        RECT client;
        GetClientRect(hwndMain, &client);
        POINT centre{static_cast<int16_t>(client.right / 2), static_cast<int16_t>(client.bottom / 2)};
        ClientToScreen(hwndMain, &centre);
        EXPECT_LE(std::abs((box.left + box.right) / 2 - centre.x), 1);
        EXPECT_LE(std::abs((box.top + box.bottom) / 2 - centre.y), 1);

        // Sized and laid out from the template in the units of its own
        // font, which are not the system font's.
        std::pair<int, int> base = FittingBaseUnits(
            hDlg, 167, 120,
            {{101, 6, 14, 152, 8}, {102, 9, 22, 147, 8}, {103, 15, 30, 135, 8}, {IDOK, 62, 101, 40, 14}});
        EXPECT_NE(base.first, 0);
        EXPECT_NE(base, (std::pair<int, int>{8, 16}));
        // No system menu, so no close box; the focus is on OK, the one
        // tab stop.
        EXPECT_FALSE(user::LookUp(hDlg)->widget->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(GetFocus(), GetDlgItem(hDlg, IDOK));
        EXPECT_EQ(ItemText(hDlg, IDC_ABOUT_LINE1), "Plotvue provides a simple Windows interface");
        Key(Button(IDOK), Qt::Key_Escape);
    });
    EXPECT_EQ(RunAbout(script), 0);
}

TEST_F(AboutBoxTest, OkAndEnterGiveOneEscAndCloseGiveZeroAndNothingChanges)
{
    fileName[0] = '\0';
    lstrcpy(fileName, "plan.gfl");
    LoadDiagram();
    showArrows = 1;
    scrollY = -5;
    ProgramState before = ProgramState::Take();

    struct Case {
        const char* how;
        std::function<void()> act;
        int result;
    } cases[] = {
        {"click on OK", [] { QTest::mouseClick(Button(IDOK), Qt::LeftButton); }, 1},
        {"Enter", [] { Key(Button(IDOK), Qt::Key_Return); }, 1},
        {"Space on OK", [] { Key(Button(IDOK), Qt::Key_Space); }, 1},
        {"Esc", [] { Key(Button(IDOK), Qt::Key_Escape); }, 0},
        {"WM_CLOSE",
         [] {
             HWND hDlg = Dlg();
             SendMessage(hDlg, WM_CLOSE, 0, 0L);
             // Closed by the posted IDCANCEL, after this message.
             EXPECT_TRUE(IsWindowVisible(hDlg));
         },
         0},
        {"the window manager's close", [] { user::LookUp(Dlg())->widget->close(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Script script;
        script.then(c.act);
        EXPECT_EQ(RunAbout(script), c.result);
        EXPECT_TRUE(OpenDialogs().empty());
        EXPECT_TRUE(before == ProgramState::Take());
    }
}

TEST_F(AboutBoxTest, EditAboutOpensTheBoxThroughTheMainWindow)
{
    Script script;
    script.then([&] { PostMessage(hwndMain, WM_COMMAND, IDM_ABOUT, 0L); });
    script.until(DialogReady);
    script.then([&] {
        EXPECT_FALSE(IsWindowEnabled(hwndMain));
        Key(Button(IDOK), Qt::Key_Return);
    });
    script.then([&] {
        EXPECT_TRUE(OpenDialogs().empty());
        EXPECT_TRUE(IsWindowEnabled(hwndMain));
    });
    RunScript(script);
}
