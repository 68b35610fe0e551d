// The BUTTON class's push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON, which
// shows the thicker default frame) over a QPushButton. A click, Space on
// the button, or its mnemonic tells the parent BN_CLICKED; Qt's own
// default-button and shortcut handling stay off, since the dialog manager
// does both.
#include "platform/user/dialogs/controls.h"

#include "platform/user/ansi_text.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <QPushButton>

namespace user::dialogs {
namespace {

QPushButton* ButtonOf(const Window* window)
{
    return window ? qobject_cast<QPushButton*>(window->widget.data()) : nullptr;
}

QWidget* MakeButton(Window& window, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setAutoDefault(false);
    button->setDefault((window.style & 0x0F) == BS_DEFPUSHBUTTON);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setText(ButtonText(window.text));
    // Qt made a shortcut of the mnemonic; the dialog manager handles it.
    button->setShortcut(QKeySequence());
    HWND hwnd = window.handle;
    QObject::connect(button, &QPushButton::clicked, button, [hwnd] { Notify(hwnd, BN_CLICKED); });
    return button;
}

void ShowText(Window& window)
{
    if (QPushButton* button = ButtonOf(&window)) {
        button->setText(ButtonText(window.text));
        button->setShortcut(QKeySequence());
    }
}

LONG FAR PASCAL ButtonProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    LONG result = 0;
    if (HandleTextMessage(hwnd, message, wParam, lParam, result))
        return result;
    if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        if (IsWindowEnabled(hwnd))
            Notify(hwnd, BN_CLICKED);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

// Sets or clears the default frame of a push button (DM_SETDEFID).
void ShowDefaultButton(HWND hwnd, bool isDefault)
{
    if (QPushButton* button = ButtonOf(LookUp(hwnd)))
        button->setDefault(isDefault);
}

void RegisterButtonClass()
{
    auto cls = std::make_shared<WindowClass>();
    cls->name = "BUTTON";
    cls->proc = ButtonProc;
    cls->makeWidget = MakeButton;
    cls->textChanged = ShowText;
    RegisterSystemClass(cls);
}

} // namespace user::dialogs
