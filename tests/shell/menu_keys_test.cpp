// The program's own menu by keyboard, through its window procedure: F10
// comes to it as WM_SYSKEYDOWN and must reach DefWindowProc, Alt goes to
// the bar directly, and Enter on an item carries the command out in the
// program (Toggle_Arrows turns the arrowheads on and off again).
#include "support/viewer_fixture.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

namespace {

// A key as Qt delivers it to what has the keyboard: the open pop-up, or
// the focus widget.
void Press(Qt::Key key, const QString& text = {})
{
    QWidget* target = QApplication::activePopupWidget();
    if (!target)
        target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    Qt::KeyboardModifiers mods = key == Qt::Key_Alt ? Qt::AltModifier : Qt::NoModifier;
    QTest::sendKeyEvent(QTest::Press, target, key, text, mods);
    if (QWidget* popup = QApplication::activePopupWidget())
        target = popup;
    else if (QApplication::focusWidget())
        target = QApplication::focusWidget();
    QTest::sendKeyEvent(QTest::Release, target, key, text, Qt::NoModifier);
    viewer::Drain();
}

TEST(MenuKeys, F10OrAltThenALetterAndEnterCarryOutTheProgramsCommand)
{
    viewer::App();
    HWND hwnd = viewer::CreateViewer();
    ASSERT_NE(hwnd, 0);
    SetFocus(hwnd);
    viewer::Drain();
    int16_t before = showArrows;
    for (Qt::Key enter : {Qt::Key_F10, Qt::Key_Alt}) {
        SCOPED_TRACE(enter == Qt::Key_F10 ? "F10" : "Alt");
        Press(enter);
        Press(Qt::Key_O, "o");
        Press(Qt::Key_Return, "\r");
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "Enter opened the title the letter highlighted";
        EXPECT_EQ(menu->title(), "Options");
        ASSERT_NE(menu->activeAction(), nullptr);
        EXPECT_EQ(menu->activeAction()->text(), "Toggle_Arrows");
        Press(Qt::Key_Return, "\r");
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_NE(showArrows, before) << "the command was carried out";
        before = showArrows;
    }
    DestroyWindow(hwnd);
    viewer::Drain();
}

} // namespace
