// MessageBox: a QMessageBox run by our own modal loop over the owner.
// In the test build (PLOTVUE_TEST_SEAMS), with PLOTVUE_MESSAGEBOX_LOG=path
// set, no box is shown: a line
//   caption<TAB>text<TAB>0xTTTT<TAB>owner
// (owner 1 when the box had one, else 0) is appended to that file and the
// box answers at once with its first button (IDOK for MB_OK), so that
// process-level tests never wait for a click.
#include <windows.h>

#include "platform/user/text/ansi_text.h"
#include "platform/user/widgets/frame_margins.h"
#include "platform/user/messages/modal_loop.h"
#include "platform/user/painting/system_palette.h"
#include "platform/user/windows/window.h"
#include "platform/user/widgets/window_state_guard.h"
#include "platform/user/widgets/x11_window_hints.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

struct ButtonSet {
    std::vector<std::pair<QMessageBox::StandardButton, int>> buttons;
    int escape; // the answer of Esc or the title bar's close
};

ButtonSet ButtonsFor(WORD type)
{
    switch (type & 0x000F) {
    case MB_OKCANCEL: return {{{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {{{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}},
                IDABORT};
    case MB_YESNOCANCEL:
        return {{{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    case MB_YESNO: return {{{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}}, IDNO};
    case MB_RETRYCANCEL: return {{{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}}, IDCANCEL};
    default: return {{{QMessageBox::Ok, IDOK}}, IDOK};
    }
}

QMessageBox::Icon IconFor(WORD type)
{
    switch (type & 0x00F0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

#if PLOTVUE_TEST_SEAMS
bool LogInstead(const char* text, const char* caption, WORD type, bool owned)
{
    const char* path = std::getenv("PLOTVUE_MESSAGEBOX_LOG");
    if (!path || !*path)
        return false;
    if (FILE* log = std::fopen(path, "a")) {
        std::fprintf(log, "%s\t%s\t0x%04X\t%d\n", caption, text, static_cast<unsigned>(type), owned ? 1 : 0);
        std::fclose(log);
    }
    return true;
}
#endif

} // namespace

int MessageBox(HWND hWndParent, LPCSTR lpText, LPCSTR lpCaption, WORD wType)
{
    const char* caption = lpCaption ? lpCaption : "Error";
    const char* text = lpText ? lpText : "";
    HWND owner = IsWindow(hWndParent) ? user::TopLevelOf(hWndParent) : 0;
    ButtonSet set = ButtonsFor(wType);
#if PLOTVUE_TEST_SEAMS
    if (LogInstead(text, caption, wType, owner != 0))
        return set.buttons.front().second;
#endif
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", caption, text);
        return set.buttons.front().second;
    }

    // A window of its own, not a Qt child of the owner, so that disabling
    // the owner leaves the box usable.
    QMessageBox box;
    // A caption with a close box, fixed in size: moved and closed only.
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    new user::WindowStateGuard(&box, false, false);
    box.setPalette(user::SystemPalette());
    box.setWindowTitle(user::FromAnsi(caption));
    // Plain text: a file name that looks like markup shows as it is named.
    box.setTextFormat(Qt::PlainText);
    box.setText(user::FromAnsi(text));
    box.setIcon(IconFor(wType));
    for (auto& entry : set.buttons)
        box.addButton(entry.first);
    box.setDefaultButton(set.buttons.front().first);
    for (auto& [button, id] : set.buttons)
        if (id == set.escape)
            box.setEscapeButton(box.button(button));

    user::Window* ownerWindow = user::LookUp(owner);
    QWidget* ownerWidget = ownerWindow ? ownerWindow->widget.data() : nullptr;
    box.adjustSize();
    box.setFixedSize(box.size());
    box.winId();
    if (ownerWidget && ownerWidget->windowHandle() && box.windowHandle()) {
        box.windowHandle()->setTransientParent(ownerWidget->windowHandle());
        user::MarkSkipTaskbar(&box);
    }
    // Centred over the owner's window (or the screen), frames included.
    QRect over = ownerWidget ? ownerWidget->geometry().marginsAdded(user::FrameMarginsOf(ownerWidget))
                             : (QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                                 : QRect(0, 0, 640, 480));
    QRect outer = box.geometry().marginsAdded(user::FrameMarginsOf(&box));
    outer.moveCenter(over.center());
    QMargins frame = user::FrameMarginsOf(&box);
    box.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), box.size()));

    bool ended = false;
    int answer = set.escape;
    QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* clicked) {
        for (auto& [button, id] : set.buttons)
            if (box.button(button) == clicked)
                answer = id;
    });
    QObject::connect(&box, &QDialog::finished, &box, [&](int) { user::EndModalLoop(ended); });
    box.show();
    box.activateWindow();
    user::RunModalLoop(owner, ended);
    box.hide();
    return answer;
}
