// The keys the dialog manager answers, taken from Qt before the widgets see
// them and posted as key messages to the control that has the focus, so
// that the modal loop hands them to IsDialogMessage as Windows does: Tab
// and Shift+Tab, Enter, Esc, Alt with a letter or digit, a letter or digit
// alone outside an edit field, the arrow keys outside an edit field, Home,
// End, Page Up and Page Down in a list box, and Space on a push button.
// Everything else (typing and editing in an edit field, the mouse) stays
// with the widgets.
#pragma once

#include <windows.h>

#include <QObject>

namespace user::dialogs {

class DialogKeyboard : public QObject {
public:
    explicit DialogKeyboard(HWND dialog);
    ~DialogKeyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HWND dialog_;
};

} // namespace user::dialogs
