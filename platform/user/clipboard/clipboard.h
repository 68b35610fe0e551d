// The clipboard of the session, with Windows' rules of ownership: one window
// at a time holds it open; EmptyClipboard makes that window the owner and
// frees what the clipboard held; what SetClipboardData takes belongs to the
// clipboard from then on (a CF_METAFILEPICT block together with the metafile
// it names, a CF_BITMAP bitmap) until the clipboard is next emptied, or the
// process ends. Closing it after a change offers the data to the desktop.
#pragma once

#include <windows.h>

#include <vector>

namespace user {

struct ClipboardEntry {
    WORD format = 0;
    HANDLE data = 0;
};

class Clipboard {
public:
    static Clipboard& instance();

    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // False while another window holds it open, or for a handle that is not
    // a window. The window that holds it open may open it again.
    bool open(HWND window);
    // False when it was not open. After a change the data goes to the desktop.
    bool close();
    // False when it is not open.
    bool empty();
    // The data now belongs to the clipboard; the handle back, or 0 when the
    // clipboard is not open or the handle is not data of that format.
    HANDLE set(WORD format, HANDLE data);
    // 0 when the clipboard is not open or holds nothing of the format.
    HANDLE get(WORD format) const;
    bool has(WORD format) const;

    bool isOpen() const { return open_; }
    HWND openWindow() const { return open_ ? openWindow_ : 0; }
    HWND owner() const { return owner_; }
    const std::vector<ClipboardEntry>& entries() const { return entries_; }

    // Frees everything held, as when the process ends.
    void release();

private:
    Clipboard() = default;
    // Whether a window other than this one holds the clipboard open. A
    // window that was destroyed while holding it holds it no longer.
    bool heldByOther(HWND window) const;
    bool holds(HANDLE data) const;

    bool open_ = false;
    HWND openWindow_ = 0;
    HWND owner_ = 0;
    bool changed_ = false;
    bool releaseAtExit_ = false;
    std::vector<ClipboardEntry> entries_;
};

} // namespace user
