// The EDIT class, single-line, over a QLineEdit: the text is ANSI (UTF-8)
// bytes, typing and the caret keys are the line edit's own. The bytes set
// come back as they were, a name that is not well-formed UTF-8 included
// (shown with U+FFFD), and so do those around what the user changed. It
// answers the text messages, EM_SETSEL and EM_GETSEL with the Windows 3.x
// range in lParam (start in the low word, end in the high word, positions
// in bytes; an end of -1 or past the text means its end, a start of -1
// removes the selection), EM_LIMITTEXT and WM_CHAR (a character of several
// bytes comes as one WM_CHAR a byte, as double-byte characters come), and
// tells its parent EN_CHANGE, EN_SETFOCUS and EN_KILLFOCUS.
#include "platform/user/dialogs/controls.h"

#include "platform/kernel/window_text.h"
#include "platform/user/text/ansi_text.h"
#include "platform/user/windows/window.h"
#include "platform/user/windows/window_class.h"

#include <QFocusEvent>
#include <QLineEdit>

#include <algorithm>
#include <string>
#include <vector>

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

    // The first bytes of a character that WM_CHAR brings byte by byte.
    std::string pendingBytes;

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
    return edit ? ToAnsiKeeping(edit->text(), window.text) : window.text;
}

// The UTF-16 offset of every character of the edit's text, by its bytes:
// offsets[i] is the byte offset of the character of UTF-16 unit i, and
// offsets.back() the length of the text in bytes.
std::vector<std::size_t> ByteOffsets(const Window& window)
{
    std::vector<std::size_t> offsets;
    kernel::window_text::ToUtf16(CurrentText(window), &offsets);
    return offsets;
}

// A byte position as a position in the line edit: the first character that
// starts at or after it (a position inside a character moves on to its end).
int UnitOf(const std::vector<std::size_t>& offsets, int bytes)
{
    auto it = std::lower_bound(offsets.begin(), offsets.end(), static_cast<std::size_t>(bytes));
    return static_cast<int>(it - offsets.begin());
}

void SetSelection(const Window& window, QLineEdit* edit, LONG range)
{
    std::vector<std::size_t> offsets = ByteOffsets(window);
    int length = static_cast<int>(offsets.back());
    int start = static_cast<int16_t>(LOWORD(range));
    int end = static_cast<int16_t>(HIWORD(range));
    if (start == -1) {
        edit->deselect();
        return;
    }
    if (end == -1 || end > length)
        end = length;
    start = UnitOf(offsets, std::clamp(start, 0, length));
    end = UnitOf(offsets, std::clamp(end, 0, length));
    start = std::min<int>(start, static_cast<int>(edit->text().size()));
    end = std::min<int>(end, static_cast<int>(edit->text().size()));
    edit->setSelection(start, end - start);
}

LONG Selection(const Window& window, QLineEdit* edit)
{
    int start, end;
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    } else {
        start = end = edit->cursorPosition();
    }
    std::vector<std::size_t> offsets = ByteOffsets(window);
    auto bytes = [&](int unit) {
        return static_cast<WORD>(offsets[std::clamp<std::size_t>(unit, 0, offsets.size() - 1)]);
    };
    return MAKELONG(bytes(start), bytes(end));
}

void TypeCharacter(EditField* edit, WORD character)
{
    if (character == VK_BACK) {
        edit->pendingBytes.clear();
        edit->backspace();
        return;
    }
    auto byte = static_cast<char>(character & 0xFF);
    if (static_cast<unsigned char>(byte) < 0x20) {
        edit->pendingBytes.clear();
        return;
    }
    // A lead byte waits for the rest of its character; a byte that makes
    // no character, or breaks one off, is typed as U+FFFD.
    std::string& pending = edit->pendingBytes;
    pending += byte;
    while (!pending.empty()) {
        kernel::window_text::Character c = kernel::window_text::CharacterAt(pending, 0);
        auto first = static_cast<unsigned char>(pending[0]);
        if (!c.valid && c.length == pending.size() && first >= 0xC2 && first <= 0xF4)
            return; // still the start of a character
        edit->insert(FromAnsi(std::string_view(pending).substr(0, c.length)));
        pending.erase(0, c.length);
    }
}

LONG FAR PASCAL EditProc(HWND hwnd, WORD message, WORD wParam, LONG lParam)
{
    LONG result = 0;
    if (HandleTextMessage(hwnd, message, wParam, lParam, result))
        return result;
    Window* window = LookUp(hwnd);
    auto* edit = dynamic_cast<EditField*>(EditOf(window));
    if (!edit)
        return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case EM_SETSEL: SetSelection(*window, edit, lParam); return TRUE;
    case EM_GETSEL: return Selection(*window, edit);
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
