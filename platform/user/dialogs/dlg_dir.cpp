// DlgDirList and DlgDirSelect on this system's file system. Paths use '/';
// the root and the home directory stand for drives. Listing a path with a
// directory part makes that directory current first; a directory that
// cannot be entered or read leaves the current directory, the list and the
// path label as they were and gives 0. A selected directory comes back as
// "name/", the parent as "../", a drive as its absolute path ending in '/'
// ("/" or the home directory and '/'), a file as its name.
#include <windows.h>

#include "platform/kernel/window_text.h"
#include "platform/user/dialogs/directory_listing.h"
#include "platform/user/dialogs/list_box_control.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace user::dialogs {
namespace {

constexpr int kSelectionSize = 128; // at most 127 bytes and the terminator

bool HasWildcard(const std::string& text)
{
    return text.find_first_of("*?") != std::string::npos;
}

bool IsDirectory(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string CurrentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (getcwd(buffer.data(), buffer.size()))
            return buffer.data();
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

// What an entry stands for, when its data does not say: read from the text.
DWORD KindFromText(const std::string& text)
{
    if (text == kRootDriveText)
        return kRootDriveEntry;
    if (text == kHomeDriveText)
        return kHomeDriveEntry;
    if (text == "[..]")
        return kParentEntry;
    if (text.size() >= 2 && text.front() == '[' && text.back() == ']')
        return kDirectoryEntry;
    return kFileEntry;
}

} // namespace
} // namespace user::dialogs

int DlgDirList(HWND hDlg, LPSTR lpPathSpec, int nIDListBox, int nIDStaticPath, WORD wFiletype)
{
    using namespace user::dialogs;
    std::string pathSpec = lpPathSpec && *lpPathSpec ? lpPathSpec : "*.*";
    std::string directory, pattern;
    SplitDirectory(pathSpec, directory, pattern);
    // A directory named without a pattern lists all of it.
    if (!HasWildcard(pattern) && !pattern.empty() && IsDirectory(directory + pattern)) {
        directory += pattern + "/";
        pattern.clear();
    }
    if (pattern.empty())
        pattern = "*.*";

    HWND list = nIDListBox ? GetDlgItem(hDlg, nIDListBox) : 0;
    if (nIDListBox && !list)
        return 0;
    if (!directory.empty()) {
        // Entered only when it can also be read, so that a failed listing
        // leaves everything as it was.
        std::string previous = CurrentDirectory();
        if (chdir(directory.c_str()) != 0)
            return 0;
        if (list && !ListDirectory("", pattern, wFiletype)) {
            if (!previous.empty() && chdir(previous.c_str()) != 0) {
                // The old directory went away meanwhile; stay here.
            }
            return 0;
        }
    }
    if (list) {
        std::optional<std::vector<ListEntry>> entries = ListDirectory("", pattern, wFiletype);
        if (!entries)
            return 0;
        FillListBox(list, *entries);
    }
    if (nIDStaticPath)
        SetDlgItemText(hDlg, nIDStaticPath, CurrentDirectory().c_str());
    return TRUE;
}

BOOL DlgDirSelect(HWND hDlg, LPSTR lpString, int nIDListBox)
{
    using namespace user::dialogs;
    HWND list = GetDlgItem(hDlg, nIDListBox);
    std::optional<ListEntry> entry = list ? SelectedListEntry(list) : std::nullopt;
    if (!entry || !lpString)
        return FALSE;
    DWORD kind = entry->data != kUnknownEntry ? entry->data : KindFromText(entry->text);
    std::string out;
    BOOL directory = TRUE;
    switch (kind) {
    case kRootDriveEntry: out = "/"; break;
    case kHomeDriveEntry:
        out = HomeDirectory() + "/";
        if (out == "//")
            out = "/";
        break;
    case kParentEntry: out = "../"; break;
    case kDirectoryEntry:
        out = entry->text.size() >= 2 && entry->text.front() == '[' && entry->text.back() == ']'
                  ? entry->text.substr(1, entry->text.size() - 2) + "/"
                  : entry->text + "/";
        break;
    default:
        out = entry->text;
        directory = FALSE;
        break;
    }
    kernel::window_text::CopyCut(lpString, kSelectionSize, out);
    return directory;
}
