// The entries a directory listing shows in a list box, on this system's
// file system: the ordinary files that match the pattern, the
// subdirectories as "[name]", the parent as "[..]" (not at the root), and
// for drives the file-system root and the user's home directory as "[-/-]"
// and "[-~-]". Names that start with '.' are hidden and never listed. Each
// entry's data word says what it stands for, so that a selection is read
// back without parsing the text.
#pragma once

#include <windows.h>

#include "platform/user/dialogs/list_box_control.h"

#include <optional>
#include <string>
#include <vector>

namespace user::dialogs {

enum EntryData : DWORD {
    kUnknownEntry = 0, // added through LB_ADDSTRING: read from its text
    kFileEntry = 1,
    kDirectoryEntry = 2,
    kParentEntry = 3,
    kRootDriveEntry = 4,
    kHomeDriveEntry = 5,
};

constexpr const char* kRootDriveText = "[-/-]";
constexpr const char* kHomeDriveText = "[-~-]";

// The user's home directory ($HOME, else the password database), without
// a trailing '/'; "" when there is none.
std::string HomeDirectory();

// Splits a path at its last '/': the directory part with the '/', and the
// rest.
void SplitDirectory(const std::string& path, std::string& directory, std::string& name);

// The entries of a directory (a path relative to the current directory, ""
// for the current one) for a pattern and the DDL_* attributes (DDL_DIRECTORY,
// DDL_DRIVES, DDL_EXCLUSIVE). nullopt when the directory cannot be read.
std::optional<std::vector<ListEntry>> ListDirectory(const std::string& directory, const std::string& pattern,
                                                    WORD attributes);
// The same for a path that holds directory and pattern ("sub/*.gfl").
std::optional<std::vector<ListEntry>> ListDirectory(const std::string& path, WORD attributes);

} // namespace user::dialogs
