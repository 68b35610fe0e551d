// The program's windows under a dark desktop theme, through their real
// widgets: the Open dialog, the About box, a message box and the menus draw
// every text and background from the system colours, so that text stands
// out from what it is drawn on, and the diagram's page stays black on white.
//
// Built twice: offscreen, with a dark palette given to the application as a
// platform theme gives it (and the same windows compared with the ones under
// the default palette); and on the test display under a real theme, qt6ct
// with its "darker" colour scheme from a configuration of the test's own
// (DESKTOP_THEME).
#include "support/program_fixture.h"

#include "dialogs/about.h"
#include "platform/user/widgets/client_widget.h"
#include "platform/user/widgets/frame_widget.h"

#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

using namespace dlgtest;

namespace {

// WCAG's relative luminance and contrast ratio: 1 for the same colour, 21
// for black on white; 4.5 is what running text needs.
double Luminance(QRgb c)
{
    auto channel = [](int v) {
        double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double Contrast(QRgb a, QRgb b)
{
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

constexpr double kReadable = 4.5;

// What a part of a picture shows: its background (the commonest colour),
// and how many of its pixels stand out from it as readable text does.
struct Ink {
    QRgb background = 0;
    int readable = 0;
    double best = 1;
};

Ink InkOf(const QImage& picture, const QRect& part)
{
    QImage image = picture.convertToFormat(QImage::Format_RGB32);
    QRect area = part.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    Ink ink;
    int most = 0;
    for (auto [colour, n] : counts)
        if (n > most) {
            most = n;
            ink.background = colour;
        }
    for (auto [colour, n] : counts) {
        double c = Contrast(colour, ink.background);
        ink.best = std::max(ink.best, c);
        if (c >= kReadable)
            ink.readable += n;
    }
    return ink;
}

// The text of a part stands out: enough of its pixels, by the contrast
// running text needs.
void ExpectReadable(const QImage& picture, const QRect& part, const std::string& what, int minimum = 8)
{
    Ink ink = InkOf(picture, part);
    EXPECT_GE(ink.readable, minimum) << what << ": " << ink.readable << " pixels stand out from #" << std::hex
                                     << (ink.background & 0xFFFFFF) << std::dec << ", the best by " << ink.best;
}

// The same colour but for the shading a style gives a selection.
bool Near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
}

QRgb Rgb(COLORREF c)
{
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

#ifndef DESKTOP_THEME
// A palette as a dark theme gives one: light text on dark grounds.
QPalette DarkPalette()
{
    QPalette p;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        bool off = g == QPalette::Disabled;
        p.setColor(g, QPalette::Window, QColor(0x35, 0x35, 0x35));
        p.setColor(g, QPalette::WindowText, off ? QColor(0x80, 0x80, 0x80) : QColor(0xf0, 0xf0, 0xf0));
        p.setColor(g, QPalette::Base, QColor(0x24, 0x24, 0x24));
        p.setColor(g, QPalette::AlternateBase, QColor(0x2c, 0x2c, 0x2c));
        p.setColor(g, QPalette::Text, off ? QColor(0x80, 0x80, 0x80) : QColor(0xf0, 0xf0, 0xf0));
        p.setColor(g, QPalette::Button, QColor(0x3c, 0x3c, 0x3c));
        p.setColor(g, QPalette::ButtonText, off ? QColor(0x80, 0x80, 0x80) : QColor(0xf0, 0xf0, 0xf0));
        p.setColor(g, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(g, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        p.setColor(g, QPalette::Mid, QColor(0x2a, 0x2a, 0x2a));
        p.setColor(g, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(g, QPalette::Shadow, QColor(0x10, 0x10, 0x10));
        p.setColor(g, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        p.setColor(g, QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    }
    return p;
}
#endif

bool IsDark(const QPalette& p)
{
    return Luminance(p.color(QPalette::Window).rgb()) < 0.2 && Luminance(p.color(QPalette::WindowText).rgb()) > 0.5;
}

QWidget* WidgetOf(HWND hwnd)
{
    user::Window* w = user::LookUp(hwnd);
    return w ? w->widget.data() : nullptr;
}

// The dialog as it shows, and where each control stands in that picture.
QImage Picture(HWND hDlg)
{
    QWidget* frame = WidgetOf(hDlg);
    return frame ? frame->grab().toImage() : QImage();
}

QRect PlaceOf(HWND hDlg, int id)
{
    QWidget* frame = WidgetOf(hDlg);
    QWidget* control = WidgetOf(GetDlgItem(hDlg, id));
    if (!frame || !control)
        return {};
    return QRect(control->mapTo(frame, QPoint(0, 0)), control->size());
}

} // namespace

// One name for each of the two builds, so that their tests stay apart.
#ifdef DESKTOP_THEME
#define DarkThemeTest DarkDesktopThemeTest
#else
#define DarkThemeTest DarkPaletteTest
#endif

class ThemeTest : public ProgramTest {
protected:
    void SetUp() override
    {
        App();
#ifdef DESKTOP_THEME
        // The theme comes with the qt6ct package (scripts/debian-packages.txt).
        QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platformthemes/libqt6ct.so";
        if (!QFileInfo::exists(plugin)) {
            if (std::getenv("CI"))
                FAIL() << "qt6ct's platform theme is missing: " << plugin.toStdString();
            GTEST_SKIP() << "qt6ct is not installed";
        }
#else
        QApplication::setPalette(DarkPalette());
#endif
        // A dark palette, or the test shows nothing.
        ASSERT_TRUE(IsDark(QApplication::palette()))
            << "no dark palette (QT_QPA_PLATFORMTHEME=" << qgetenv("QT_QPA_PLATFORMTHEME").constData() << ")";
        ProgramTest::SetUp();
    }
    void TearDown() override
    {
        ProgramTest::TearDown();
#ifndef DESKTOP_THEME
        QApplication::setPalette(QPalette());
#endif
    }

    // The Open dialog with a file picked in its list, and the About box, as
    // they show.
    QImage OpenDialogPicture(std::function<void(HWND, const QImage&)> check = {})
    {
        QImage picture;
        Script script;
        script.then([&] { Click("plan.gfl"); }).then([&] {
            picture = Picture(Dlg());
            if (check)
                check(Dlg(), picture);
            Key(Button(IDCANCEL), Qt::Key_Escape);
        });
        EXPECT_EQ(RunOpen(script), 0);
        return picture;
    }
    QImage AboutBoxPicture(std::function<void(HWND, const QImage&)> check = {})
    {
        QImage picture;
        Script script;
        script.then([&] {
            picture = Picture(Dlg());
            if (check)
                check(Dlg(), picture);
            Key(Button(IDOK), Qt::Key_Escape);
        });
        EXPECT_EQ(RunAbout(script), 0);
        return picture;
    }
};

class DarkThemeTest : public ThemeTest {};

TEST_F(DarkThemeTest, OpenDialogsLabelsFieldListAndButtonsStandOut)
{
    OpenDialogPicture([](HWND hDlg, const QImage& picture) {
        ASSERT_FALSE(picture.isNull());
        // The dialog's ground is the system's window colour, and so is the
        // ground of every label on it.
        const QRgb window = Rgb(GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(InkOf(picture, picture.rect()).background, window);
        for (int id : {400, 402, IDC_PATH}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(InkOf(picture, PlaceOf(hDlg, id)).background, window);
            ExpectReadable(picture, PlaceOf(hDlg, id), "label " + ItemText(hDlg, id));
        }
        ExpectReadable(picture, PlaceOf(hDlg, IDC_FILENAME), "the edit field's " + ItemText(hDlg, IDC_FILENAME));
        for (int id : {IDOK, IDCANCEL})
            ExpectReadable(picture, PlaceOf(hDlg, id).adjusted(4, 4, -4, -4), "button " + ItemText(hDlg, id));

        // The list's other rows on the window colour, the picked one on the
        // selection's.
        QListWidget* list = List();
        QPoint at = PlaceOf(hDlg, IDC_FILES).topLeft() + list->viewport()->mapTo(list, QPoint(0, 0));
        QRect picked = list->visualItemRect(list->currentItem()).translated(at);
        Ink selection = InkOf(picture, picked);
        EXPECT_TRUE(Near(selection.background, Rgb(GetSysColor(COLOR_HIGHLIGHT))))
            << std::hex << (selection.background & 0xFFFFFF);
        ExpectReadable(picture, picked, "the picked file");
        QRect other = list->visualItemRect(list->item(list->currentRow() == 0 ? 1 : 0)).translated(at);
        EXPECT_EQ(InkOf(picture, other).background, window);
        ExpectReadable(picture, other, "another row");
    });
}

TEST_F(DarkThemeTest, AboutBoxTextStandsOut)
{
    AboutBoxPicture([](HWND hDlg, const QImage& picture) {
        ASSERT_FALSE(picture.isNull());
        for (int id = IDC_ABOUT_LINE1; id <= IDC_ABOUT_LINE1 + 6; ++id) {
            SCOPED_TRACE(id);
            EXPECT_EQ(InkOf(picture, PlaceOf(hDlg, id)).background, Rgb(GetSysColor(COLOR_WINDOW)));
            ExpectReadable(picture, PlaceOf(hDlg, id), ItemText(hDlg, id));
        }
        ExpectReadable(picture, PlaceOf(hDlg, IDOK).adjusted(4, 4, -4, -4), "the OK button");
    });
}

TEST_F(DarkThemeTest, MessageBoxTextStandsOut)
{
    QImage picture;
    QRect label;
    Script script;
    QMessageBox* shown = nullptr;
    script.until([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shown = box;
        return shown != nullptr;
    });
    script.then([&] {
        picture = shown->grab().toImage();
        if (auto* text = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
            label = QRect(text->mapTo(shown, QPoint(0, 0)), text->size());
        shown->button(QMessageBox::Ok)->click();
    });
    script.start();
    MessageBox(hwndMain, "No filename specified.", "Open Grafel File", MB_OK | MB_ICONEXCLAMATION);
    FinishScript(script);
    ASSERT_FALSE(picture.isNull());
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(InkOf(picture, label).background, Rgb(GetSysColor(COLOR_WINDOW)));
    ExpectReadable(picture, label, "the message");
}

TEST_F(DarkThemeTest, MenuBarAndMenusInTheMenuColours)
{
    auto* frame = static_cast<user::FrameWidget*>(WidgetOf(hwndMain));
    ASSERT_NE(frame, nullptr);
    QMenuBar* bar = frame->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QImage picture = bar->grab().toImage();
    EXPECT_EQ(InkOf(picture, picture.rect()).background, Rgb(GetSysColor(COLOR_MENU)));
    for (QAction* action : bar->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        ExpectReadable(picture, bar->actionGeometry(action), "menu title");
        QMenu* menu = action->menu();
        ASSERT_NE(menu, nullptr);
        QImage items = menu->grab().toImage();
        EXPECT_EQ(InkOf(items, items.rect()).background, Rgb(GetSysColor(COLOR_MENU)));
        for (QAction* item : menu->actions())
            if (!item->isSeparator())
                ExpectReadable(items, menu->actionGeometry(item), item->text().toStdString());
    }
}

TEST_F(DarkThemeTest, DiagramsPageStaysBlackOnWhite)
{
    lstrcpy(fileName, "ROUTE.GFL");
    errno = -1;
    LoadDiagram();
    ASSERT_EQ(errno, 0);
    ASSERT_EQ(nodeCount, 2);
    InvalidateRect(hwndMain, nullptr, TRUE);
    Drain();
    auto* frame = static_cast<user::FrameWidget*>(WidgetOf(hwndMain));
    ASSERT_NE(frame, nullptr);
    QImage page = frame->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(InkOf(page, page.rect()).background, qRgb(255, 255, 255));
    int black = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            black += (page.pixel(x, y) & 0xFFFFFF) == 0;
    EXPECT_GT(black, 100) << "the diagram's lines, boxes and text in black";
}

#ifndef DESKTOP_THEME
// Every colour comes from the system colours: the dialogs show the same
// pixels under the dark palette as under the default one.
TEST_F(DarkThemeTest, DialogsLookAsUnderTheDefaultPalette)
{
    QImage darkOpen = OpenDialogPicture(), darkAbout = AboutBoxPicture();
    QApplication::setPalette(QPalette());
    QImage lightOpen = OpenDialogPicture(), lightAbout = AboutBoxPicture();
    ASSERT_FALSE(darkOpen.isNull());
    EXPECT_TRUE(darkOpen == lightOpen) << "the Open dialog differs";
    EXPECT_TRUE(darkAbout == lightAbout) << "the About box differs";
}
#endif
