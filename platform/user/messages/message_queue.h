// The program's message queue. Posted messages come out in the order they
// went in; WM_QUIT comes when no posted message is left; WM_PAINT is made
// up, as in Windows, for a visible window with an update region when
// nothing else waits. Waiting happens inside Qt's event loop, so an idle
// program sleeps instead of spinning.
#pragma once

#include <windows.h>

#include <deque>

namespace user {

class MessageQueue {
public:
    void post(const MSG& msg);
    // Input: the message with the state of Shift, Ctrl and Alt (key_state.h)
    // when its event came, which becomes GetKeyState's answer once the
    // message is taken.
    void postInput(const MSG& msg, uint8_t keyState);
    void postQuit(int exitCode);
    // Takes (or, without remove, looks at) the next message for the filter.
    // hwnd 0 and both bounds 0 mean no filter.
    bool next(MSG& msg, HWND hwnd, WORD first, WORD last, bool remove);
    // Drops what is queued for a window that is gone.
    void forget(HWND hwnd);
    // The character a WM_KEYDOWN stands for, remembered for TranslateMessage.
    void rememberChar(WORD virtualKey, char character);
    bool takeChar(WORD virtualKey, char& character);

    bool quitPosted() const { return quit_; }

private:
    struct Posted {
        MSG msg;
        int keyState; // -1: not input
    };
    std::deque<Posted> posted_;
    std::deque<std::pair<WORD, char>> chars_;
    bool quit_ = false;
    int quitCode_ = 0;
};

MessageQueue& Queue();

// One pass of Qt's event loop: waits for an event when `wait` is set.
void PumpHostEvents(bool wait);

} // namespace user
