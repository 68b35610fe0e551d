// The BUTTON class's push buttons (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) over a
// QPushButton, marked as Windows marks them: the default button has a
// heavier dark frame, the focused one a dotted rectangle around its text. A click, Space on
// the button, or its mnemonic tells the parent BN_CLICKED; Qt's own
// default-button and shortcut handling stay off, since the dialog manager
// does both.
#include "platform/user/dialogs/controls.h"

#include "platform/user/text/ansi_text.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

#include <QPainter>
#include <QRegularExpression>
#include <QPushButton>

namespace user::dialogs {
namespace {

class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPushButton::paintEvent(event);
        QPainter painter(this);
        QColor ink = palette().color(QPalette::ButtonText);
        if (isDefault()) {
            painter.setPen(QPen(ink, 1));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
        if (hasFocus()) {
            QString shown = text();
            shown.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            QRect around = fontMetrics().boundingRect(rect(), Qt::AlignCenter, shown).adjusted(-3, -1, 3, 1);
            around = around.intersected(rect().adjusted(3, 3, -4, -4));
            painter.setPen(QPen(ink, 1, Qt::DotLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(around);
        }
    }
};

QPushButton* ButtonOf(const Window* window)
{
    return window ? qobject_cast<QPushButton*>(window->widget.data()) : nullptr;
}

QWidget* MakeButton(Window& window, QWidget* parent)
{
    auto* button = new PushButton(parent);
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
    if (QPushButton* button = ButtonOf(LookUp(hwnd))) {
        button->setDefault(isDefault);
        button->update();
    }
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
