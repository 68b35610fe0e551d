#include "platform/user/clipboard/clipboard.h"

#include "platform/user/clipboard/clipboard_data.h"
#include "platform/user/clipboard/desktop_clipboard.h"

#include <algorithm>
#include <cstdlib>

namespace user {
namespace {

void ReleaseAtExit()
{
    Clipboard::instance().release();
}

} // namespace

Clipboard& Clipboard::instance()
{
    // Never destroyed: release() frees the data at exit, while the tables
    // of GDI and KERNEL that it goes back to still exist.
    static auto* clipboard = new Clipboard;
    return *clipboard;
}

bool Clipboard::heldByOther(HWND window) const
{
    if (!open_ || openWindow_ == window)
        return false;
    // Opened without a window: the clipboard stays open until closed.
    return openWindow_ == 0 || IsWindow(openWindow_);
}

bool Clipboard::open(HWND window)
{
    if (window != 0 && !IsWindow(window))
        return false;
    if (heldByOther(window))
        return false;
    open_ = true;
    openWindow_ = window;
    return true;
}

bool Clipboard::close()
{
    if (!open_)
        return false;
    open_ = false;
    openWindow_ = 0;
    if (changed_) {
        changed_ = false;
        PublishToDesktop(entries_);
    }
    return true;
}

bool Clipboard::empty()
{
    if (!open_)
        return false;
    release();
    owner_ = openWindow_;
    changed_ = true;
    return true;
}

bool Clipboard::holds(HANDLE data) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const ClipboardEntry& e) { return e.data == data; });
}

HANDLE Clipboard::set(WORD format, HANDLE data)
{
    // No delayed rendering here: the data must come with the call.
    if (!open_ || data == 0 || !IsClipboardData(format, data))
        return 0;
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const ClipboardEntry& e) { return e.format == format; });
    if (it != entries_.end() && it->data == data)
        return data;
    // One handle is the data of one format only, or it would be freed twice.
    if (holds(data))
        return 0;
    if (it != entries_.end()) {
        HANDLE old = it->data;
        it->data = data;
        FreeClipboardData(format, old);
    } else {
        entries_.push_back({format, data});
    }
    changed_ = true;
    if (!releaseAtExit_) {
        releaseAtExit_ = true;
        std::atexit(ReleaseAtExit);
    }
    return data;
}

HANDLE Clipboard::get(WORD format) const
{
    if (!open_)
        return 0;
    auto it =
        std::find_if(entries_.begin(), entries_.end(), [&](const ClipboardEntry& e) { return e.format == format; });
    return it == entries_.end() ? 0 : it->data;
}

bool Clipboard::has(WORD format) const
{
    return std::any_of(entries_.begin(), entries_.end(), [&](const ClipboardEntry& e) { return e.format == format; });
}

void Clipboard::release()
{
    std::vector<ClipboardEntry> entries;
    entries.swap(entries_);
    for (const ClipboardEntry& entry : entries)
        FreeClipboardData(entry.format, entry.data);
}

} // namespace user
