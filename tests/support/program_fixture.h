// The program's main window, made as WinMain makes it (its class, its
// window, shown), over a fresh temporary tree and with the dialogs'
// buffers, the view and the diagram at their start values.
#pragma once

#include "support/dialog_test_support.h"
#include "support/main_window.h"

#include "dialogs/dialogs.h"
#include "dialogs/file_open.h"
#include "document/diagram.h"
#include "shell/plotvue.h"
#include "render/view_state.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace dlgtest {

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        unsetenv("PLOTVUE_MESSAGEBOX_LOG");
        lstrcpy(filePattern, "*.gfl");
        lstrcpy(defaultExtension, ".gfl");
        dirSpec[0] = '\0';
        dlgPath[0] = '\0';
        fileName[0] = '\0';
        ClearDiagram();
        tree_ = std::make_unique<TempTree>();
        ASSERT_TRUE(testsupport::RegisterMainClass());
        ASSERT_NE(testsupport::MakeMainWindow(SW_SHOWNORMAL), 0);
        ASSERT_NE(hwndMain, 0);
        // The zoom lives as long as the process: each test starts at 100 %.
        SendMessage(hwndMain, WM_COMMAND, IDM_ACTUALSIZE, 0L);
        Drain();
    }
    void TearDown() override
    {
        if (IsWindow(hwndMain))
            DestroyWindow(hwndMain);
        Drain();
        testsupport::UnregisterMainClass();
        hwndMain = 0;
        tree_.reset();
    }

    // Runs the Open dialog with the script's steps; its result.
    int RunOpen(Script& script, bool waitForDialog = true)
    {
        if (waitForDialog)
            script.prepend(DialogReady);
        // The script has to start before DialogBox, which returns only when the dialog has closed.
        script.start();
        int result = DialogBox(hInstance, "OPEN", hwndMain, (FARPROC)FILEOPENMSGPROC);
        FinishScript(script);
        return result;
    }
    int RunAbout(Script& script)
    {
        script.prepend(DialogReady);
        script.start();
        int result = DialogBox(hInstance, MAKEINTRESOURCE(IDD_ABOUT), hwndMain, (FARPROC)ABOUTMSGPROC);
        FinishScript(script);
        return result;
    }
    // Works off messages for steps still left after the dialog has closed. GetMessage blocks while
    // the queue is empty and returns 0 on WM_QUIT, which ends the loop even if the script isn't
    // done.
    static void FinishScript(Script& script)
    {
        MSG msg;
        while (!script.done() && GetMessage(&msg, 0, 0, 0)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }

    // The running Open dialog's widgets.
    static HWND Dlg() { return ActiveDialog(); }
    static QLineEdit* Edit() { return Widget<QLineEdit>(Dlg(), IDC_FILENAME); }
    static QListWidget* List() { return Widget<QListWidget>(Dlg(), IDC_FILES); }
    static QPushButton* Button(int id) { return Widget<QPushButton>(Dlg(), id); }

    // Replaces the edit field's text (UTF-8) by typing, as a user would.
    static void Type(const std::string& text)
    {
        QLineEdit* edit = Edit();
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        // A character beyond ASCII comes as a key with its text, as a
        // keyboard layout sends it (Qt's key codes of letters are their
        // upper case).
        for (QChar c : QString::fromUtf8(text)) {
            if (c.unicode() < 0x80)
                QTest::keyClick(edit, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
        }
    }
    static void Key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        ASSERT_NE(widget, nullptr);
        QTest::keyClick(widget, key, mods);
    }
    static QRect ItemRect(const QString& text)
    {
        QListWidget* list = List();
        QList<QListWidgetItem*> items = list ? list->findItems(text, Qt::MatchExactly) : QList<QListWidgetItem*>();
        if (items.isEmpty())
            return {};
        list->scrollToItem(items.front());
        return list->visualItemRect(items.front());
    }
    static void Click(const QString& item)
    {
        QRect r = ItemRect(item);
        ASSERT_FALSE(r.isEmpty()) << item.toStdString();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }
    static void DoubleClick(const QString& item)
    {
        QRect r = ItemRect(item);
        ASSERT_FALSE(r.isEmpty()) << item.toStdString();
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        QTest::mouseDClick(List()->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // Made before the window and released after it, so the directories exist for as long as the
    // window does.
    std::unique_ptr<TempTree> tree_;
};

} // namespace dlgtest
