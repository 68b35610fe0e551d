// A dialog box while it runs: its procedure, its font, the default push
// button, the result EndDialog gave, and the modifier keys that went with
// the key messages its keyboard hook posted. One record per dialog window,
// found by its handle; DialogBox owns it for the length of its modal loop.
#pragma once

#include <windows.h>

#include "platform/user/dialogs/dialog_font.h"

#include <deque>
#include <memory>

namespace user::dialogs {

class DialogKeyboard;

struct PostedKey {
    HWND hwnd = 0;
    WORD message = 0;
    WORD virtualKey = 0;
    bool shift = false;
};

class Dialog {
public:
    explicit Dialog(HWND hwnd);
    ~Dialog();
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    HWND hwnd = 0;
    DLGPROCPTR proc = nullptr;
    DialogFont font;
    WORD defaultId = IDOK;
    bool ended = false;
    int result = 0;
    std::deque<PostedKey> keys;
    std::unique_ptr<DialogKeyboard> keyboard;

    // The Shift state of the key message, when the hook posted it; false
    // for key messages from elsewhere.
    bool takeShift(const MSG& msg);
};

Dialog* FindDialog(HWND hwnd);
void AddDialog(Dialog* dialog);
void RemoveDialog(Dialog* dialog);

// The dialog that holds a window: the dialog itself or one of its controls.
Dialog* DialogOf(HWND hwnd);

} // namespace user::dialogs
