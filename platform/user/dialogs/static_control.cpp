// The STATIC class: text, left-aligned (SS_LEFT, words wrapped), centred or
// right-aligned, with its '&' mnemonic underlined unless SS_NOPREFIX. It
// takes no focus; its mnemonic moves the focus to the control after it.
#include "platform/user/dialogs/controls.h"

#include "platform/user/text/ansi_text.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

#include <QLabel>

namespace user::dialogs {
namespace {

// Yields null both when the window has no widget and when its widget is something other than a
// QLabel, so callers test the result.
QLabel* LabelOf(const Window& window)
{
    return qobject_cast<QLabel*>(window.widget.data());
}

// Runs once from MakeLabel and again as the class's textChanged hook.
void ShowText(Window& window)
{
    QLabel* label = LabelOf(window);
    if (!label)
        return;
    // The format is set explicitly on each call, so QLabel never guesses it from the text: as
    // plain text, '&' and '<' show as themselves.
    if (window.style & SS_NOPREFIX) {
        label->setTextFormat(Qt::PlainText);
        label->setText(FromAnsi(window.text.c_str()));
    } else {
        label->setTextFormat(Qt::RichText);
        label->setText(MnemonicRichText(window.text));
    }
}

QWidget* MakeLabel(Window& window, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFocusPolicy(Qt::NoFocus);
    label->setContentsMargins(0, 0, 0, 0);
    label->setMargin(0);
    label->setIndent(0);
    Qt::Alignment align = Qt::AlignTop;
    // The low four bits hold one alignment value, not separate flags. SS_RIGHT with SS_NOPREFIX is
    // 0x82, and the mask leaves 2, which is SS_RIGHT; unlisted values fall back to left.
    switch (window.style & 0x0F) {
    case SS_CENTER: align |= Qt::AlignHCenter; break;
    case SS_RIGHT: align |= Qt::AlignRight; break;
    default: align |= Qt::AlignLeft; break;
    }
    label->setAlignment(align);
    label->setWordWrap(true);
    // Must come before ShowText, which finds the label through window.widget.
    window.widget = label;
    ShowText(window);
    return label;
}

LONG FAR PASCAL StaticProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    LONG result = 0;
    if (HandleTextMessage(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterStaticClass()
{
    auto cls = std::make_shared<WindowClass>();
    cls->name = "STATIC";
    cls->proc = StaticProc;
    cls->makeWidget = MakeLabel;
    cls->textChanged = ShowText;
    RegisterSystemClass(cls);
}

} // namespace user::dialogs
