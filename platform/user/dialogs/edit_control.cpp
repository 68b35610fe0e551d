// The EDIT class, single-line, over a QLineEdit: the text is Windows-1252
// bytes, typing and the caret keys are the line edit's own. It answers the
// text messages, EM_SETSEL and EM_GETSEL with the Windows 3.x range in
// lParam (start in the low word, end in the high word; an end of -1 or past
// the text means its end, a start of -1 removes the selection), EM_LIMITTEXT
// and WM_CHAR, and tells its parent EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS.
#include "platform/user/dialogs/controls.h"

#include "platform/user/ansi_text.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>

namespace user::dialogs {
namespace {

// Windows 3.x lets an edit field hold 30000 characters unless told.
constexpr int kDefaultLimit = 30000;

class EditField : public QLineEdit {
public:
    EditField(HWND hwnd, QWidget* parent) : QLineEdit(parent), hwnd_(hwnd)
    {
        setMaxLength(kDefaultLimit);
        QObject::connect(this, &QLineEdit::textChanged, this, [this] { Notify(hwnd_, EN_CHANGE); });
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        Notify(hwnd_, EN_SETFOCUS);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        Notify(hwnd_, EN_KILLFOCUS);
    }

private:
    HWND hwnd_;
};

QLineEdit* EditOf(const Window* window)
{
    return window ? qobject_cast<QLineEdit*>(window->widget.data()) : nullptr;
}

QWidget* MakeEdit(Window& window, QWidget* parent)
{
    auto* edit = new EditField(window.handle, parent);
    edit->setFrame((window.style & WS_BORDER) != 0);
    switch (window.style & 0x03) {
    case ES_CENTER: edit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    case ES_RIGHT: edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    default: edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    }
    if (window.style & ES_PASSWORD)
        edit->setEchoMode(QLineEdit::Password);
    edit->setText(FromAnsi(window.text.c_str()));
    return edit;
}

void ShowText(Window& window)
{
    if (QLineEdit* edit = EditOf(&window)) {
        edit->setText(FromAnsi(window.text.c_str()));
        edit->setCursorPosition(0);
    }
}

std::string CurrentText(const Window& window)
{
    QLineEdit* edit = EditOf(&window);
    return edit ? ToAnsi(edit->text()) : window.text;
}

void SetSelection(QLineEdit* edit, LONG range)
{
    int length = static_cast<int>(edit->text().size());
    int start = static_cast<int16_t>(LOWORD(range));
    int end = static_cast<int16_t>(HIWORD(range));
    if (start == -1) {
        edit->deselect();
        return;
    }
    if (end == -1 || end > length)
        end = length;
    start = std::clamp(start, 0, length);
    end = std::clamp(end, 0, length);
    edit->setSelection(start, end - start);
}

LONG Selection(QLineEdit* edit)
{
    int start, end;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    } else {
        start = end = edit->cursorPosition();
    }
    return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
}

void TypeCharacter(QLineEdit* edit, WORD character)
{
    if (character == VK_BACK) {
        edit->backspace();
        return;
    }
    auto byte = static_cast<char>(character & 0xFF);
    if (static_cast<unsigned char>(byte) < 0x20)
        return;
    edit->insert(FromAnsi(&byte, 1));
}

LONG FAR PASCAL EditProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    LONG result = 0;
    if (HandleTextMessage(hwnd, message, wParam, lParam, result))
        return result;
    QLineEdit* edit = EditOf(LookUp(hwnd));
    if (!edit)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case EM_SETSEL: SetSelection(edit, lParam); return TRUE;
    case EM_GETSEL: return Selection(edit);
    case EM_LIMITTEXT: edit->setMaxLength(wParam == 0 ? 32767 : std::min<int>(wParam, 32767)); return 0;
    case WM_CHAR: TypeCharacter(edit, wParam); return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT: edit->cursorBackward(false); break;
        case VK_RIGHT: edit->cursorForward(false); break;
        case VK_HOME: edit->home(false); break;
        case VK_END: edit->end(false); break;
        case VK_DELETE: edit->del(); break;
        }
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

} // namespace

void RegisterEditClass()
{
    auto cls = std::make_shared<WindowClass>();
    cls->name = "EDIT";
    cls->proc = EditProc;
    cls->makeWidget = MakeEdit;
    cls->textChanged = ShowText;
    cls->currentText = CurrentText;
    RegisterSystemClass(cls);
}

} // namespace user::dialogs
