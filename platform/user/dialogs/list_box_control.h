// The LISTBOX class over a QListWidget. The list holds ANSI (UTF-8) texts,
// each with a word of data the dialog manager keeps for itself (what a
// directory listing's entry stands for), and gives back their bytes as they
// came, a text that is not well-formed UTF-8 included (shown with U+FFFD);
// LBS_SORT keeps the texts in order without regard to case (characters
// compared after upper-casing, CompareNoCase; equal texts in the order they
// came). It answers the LB_* messages, moves its selection
// with the arrow keys, Home, End, Page Up, Page Down and a typed letter or
// digit (the next text that starts with it), and with LBS_NOTIFY tells its
// parent LBN_SELCHANGE and LBN_DBLCLK (and LBN_SETFOCUS, LBN_KILLFOCUS).
// Its rows are as tall as the font's characters; without
// LBS_NOINTEGRALHEIGHT its height shrinks to a whole number of rows.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace user::dialogs {

struct ListEntry {
    std::string text;
    DWORD data = 0;
};

// Empties the list and fills it with these entries (sorted by the list
// when it is LBS_SORT). False when hwnd is not a list box.
bool FillListBox(HWND hwnd, const std::vector<ListEntry>& entries);
// Adds one entry; its index, or LB_ERR.
int AddToListBox(HWND hwnd, const ListEntry& entry);
// The selected entry, or nullopt when nothing is selected.
std::optional<ListEntry> SelectedListEntry(HWND hwnd);

} // namespace user::dialogs
