// File names in the Open dialog on a real X display (the test Xvfb): an
// accented folder and names shown as the file manager shows them, and read
// so by a screen reader (Qt's accessibility, which AT-SPI carries to it);
// typed accented names that open, and a message that names one; a name
// whose bytes are not UTF-8 shown with U+FFFD and opened from the list with
// its bytes unchanged. Without a display the tests skip, except under
// CI=true.
#include "support/program_fixture.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>

using namespace dlgtest;

namespace {

const std::string kFolder = "donn\xC3\xA9"
                            "es";                // données
const std::string kAccented = "caf\xC3\xA9.gfl"; // café.gfl
const std::string kLatin1 = "caf\xE9.gfl";       // café.gfl in Latin-1: not UTF-8
const std::string kCapital = "\xC3\x84rger.gfl"; // Ärger.gfl

QString Utf8(const std::string& bytes)
{
    return QString::fromUtf8(bytes);
}

// What a screen reader is told of a widget: its accessible name or value.
QString Spoken(QObject* object, QAccessible::Text kind)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(kind) : QString();
}

// The names a screen reader is told of a list's rows.
QStringList SpokenRows(QListWidget* list)
{
    QStringList rows;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
    for (int i = 0; face && i < face->childCount(); ++i)
        if (QAccessibleInterface* row = face->child(i); row && row->role() == QAccessible::ListItem)
            rows << row->text(QAccessible::Name);
    return rows;
}

QStringList ShownRows(QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

QMessageBox* ShownMessageBox()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

class OpenDialogNamesTest : public ProgramTest {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            if (const char* ci = std::getenv("CI"); ci && std::string(ci) == "true")
                FAIL() << "no X display under CI: scripts/test.sh starts Xvfb";
            GTEST_SKIP() << "no X display (scripts/services.d/xvfb.sh starts Xvfb)";
        }
        ProgramTest::SetUp();
        std::filesystem::create_directories(tree_->root() / kFolder);
        for (const std::string& name : {kAccented, kLatin1, kCapital})
            tree_->Write(kFolder + "/" + name, TempTree::kDiagram);
    }
};

TEST_F(OpenDialogNamesTest, AccentedFolderAndNamesShowAndAreReadAsTheirCharacters)
{
    const std::string folder = tree_->path(kFolder);
    Script script;
    script.then([&] {
        ASSERT_TRUE(ShownRows(List()).contains(Utf8("[" + kFolder + "]")));
        EXPECT_EQ(Spoken(user::LookUp(Dlg())->widget, QAccessible::Name), "Open Grafel File");
        DoubleClick(Utf8("[" + kFolder + "]"));
    });
    script.then([&] {
        ASSERT_NE(Dlg(), 0);
        EXPECT_EQ(CurrentDirectory(), folder);
        // The path label, the list and the field as the program has them
        // (bytes), as they show, and as a screen reader reads them.
        EXPECT_EQ(ItemText(Dlg(), IDC_PATH), folder);
        QLabel* path = Widget<QLabel>(Dlg(), IDC_PATH);
        ASSERT_NE(path, nullptr);
        EXPECT_EQ(Spoken(path, QAccessible::Name), Utf8(folder));
        EXPECT_EQ(ListTexts(Dlg(), IDC_FILES),
                  (std::vector<std::string>{kAccented, kLatin1, "[-/-]", "[-~-]", "[..]", kCapital}));
        const QStringList shown = {Utf8(kAccented), QString::fromUtf8("caf\uFFFD.gfl"), "[-/-]", "[-~-]", "[..]",
                                   Utf8(kCapital)};
        EXPECT_EQ(ShownRows(List()), shown);
        EXPECT_EQ(SpokenRows(List()), shown);

        Click(QString::fromUtf8("caf\uFFFD.gfl"));
    });
    script.then([&] {
        EXPECT_EQ(Edit()->text(), QString::fromUtf8("caf\uFFFD.gfl"));
        EXPECT_EQ(Spoken(Edit(), QAccessible::Value), QString::fromUtf8("caf\uFFFD.gfl"));
        EXPECT_EQ(ItemText(Dlg(), IDC_FILENAME), kLatin1) << "the bytes of the list, unchanged";
        Key(List(), Qt::Key_Return);
    });
    EXPECT_EQ(RunOpen(script), 1);
    EXPECT_EQ(std::string(fileName), kLatin1);
    LoadDiagram();
    EXPECT_EQ(nodeCount, 2);

    // A title of UTF-8 bytes shows and is read as its characters.
    SetWindowText(hwndMain, ("Plotvue - " + kAccented).c_str());
    QWidget* main = user::LookUp(hwndMain)->widget;
    EXPECT_EQ(main->windowTitle(), Utf8("Plotvue - " + kAccented));
    EXPECT_EQ(Spoken(main, QAccessible::Name), Utf8("Plotvue - " + kAccented));
}

// Typed names: an accented one opens; one that cannot be opened is named
// in the message as it was typed.
TEST_F(OpenDialogNamesTest, TypedAccentedNamesOpenAndMessagesShowThem)
{
    Script typed;
    typed.then([&] {
        Type(kFolder + "/caf\xC3\xA9");
        EXPECT_EQ(Edit()->text(), Utf8(kFolder + "/caf\xC3\xA9"));
        Key(Edit(), Qt::Key_Return);
    });
    EXPECT_EQ(RunOpen(typed), 1);
    EXPECT_EQ(std::string(fileName), kFolder + "/" + kAccented);
    LoadDiagram();
    EXPECT_EQ(nodeCount, 2);

    const QString said = Utf8("Cannot open " + kFolder + "/manqu\xC3\xA9.gfl: No such file or directory.");
    Script missing;
    missing.then([&] { PostMessage(hwndMain, WM_COMMAND, IDM_OPEN, 0L); });
    missing.until(DialogReady);
    missing.then([&] {
        Type(kFolder + "/manqu\xC3\xA9");
        Key(Edit(), Qt::Key_Return);
    });
    missing.until([] { return ShownMessageBox() != nullptr; });
    missing.then([&] {
        QMessageBox* box = ShownMessageBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), said);
        QLabel* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Spoken(label, QAccessible::Name), said);
        QTest::keyClick(box, Qt::Key_Return);
    });
    missing.then([&] { EXPECT_EQ(ShownMessageBox(), nullptr); });
    RunScript(missing);
    EXPECT_EQ(nodeCount, 2) << "the diagram loaded before stays";
}
