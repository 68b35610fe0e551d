/*
 * Reads a directory and builds list-box entries, each tagged with what it stands for. The form
 * that takes a path splits it and hands both halves to the form that does the scan. That one
 * filters files by pattern, then appends the parent and drive entries, asking HomeDirectory
 * whether there is a home to offer. Scanned entries keep the order readdir gives; nothing is
 * sorted here.
 */
#include "platform/user/dialogs/directory_listing.h"

#include "platform/user/dialogs/dos_wildcard.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace user::dialogs {

std::string HomeDirectory()
{
    std::string home;
    // An empty HOME counts as unset.
    if (const char* env = std::getenv("HOME"); env && *env)
        home = env;
    else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        home = pw->pw_dir;
    // The size test keeps a lone "/" from becoming empty.
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    return home;
}

void SplitDirectory(const std::string& path, std::string& directory, std::string& name)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        directory.clear();
        name = path;
        return;
    }
    directory = path.substr(0, slash + 1);
    name = path.substr(slash + 1);
}

std::optional<std::vector<ListEntry>> ListDirectory(const std::string& directory, const std::string& pattern,
                                                    WORD attributes)
{
    std::string dirPath = directory.empty() ? "." : directory;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(dirPath.c_str()), closedir);
    if (!dir)
        return std::nullopt;
    bool directories = (attributes & DDL_DIRECTORY) != 0;
    bool files = (attributes & DDL_EXCLUSIVE) == 0;
    std::string base = dirPath.back() == '/' ? dirPath : dirPath + "/";

    std::vector<ListEntry> entries;
    while (dirent* e = readdir(dir.get())) {
        std::string name = e->d_name;
        // This also drops "." and "..", so the parent entry is added separately below.
        if (name.empty() || name[0] == '.')
            continue;
        struct stat st;
        // stat follows links, so a link to a directory is listed as a directory.
        if (stat((base + name).c_str(), &st) != 0)
            continue; // gone, or a link to nothing
        if (S_ISDIR(st.st_mode)) {
            // The pattern is not applied to directories, so they stay reachable under "*.gfl".
            if (directories)
                entries.push_back(ListEntry{"[" + name + "]", kDirectoryEntry});
        } else if (S_ISREG(st.st_mode)) {
            if (files && MatchesDosPattern(pattern, name))
                entries.push_back(ListEntry{name, kFileEntry});
        }
    }
    if (directories) {
        char* real = realpath(dirPath.c_str(), nullptr);
        // Resolving the path first recognises the root under other spellings, such as "/usr/..".
        // If that fails, the parent is listed.
        bool atRoot = real && std::string(real) == "/";
        std::free(real);
        if (!atRoot)
            entries.push_back(ListEntry{"[..]", kParentEntry});
    }
    if (attributes & DDL_DRIVES) {
        entries.push_back(ListEntry{kRootDriveText, kRootDriveEntry});
        if (!HomeDirectory().empty())
            entries.push_back(ListEntry{kHomeDriveText, kHomeDriveEntry});
    }
    return entries;
}

std::optional<std::vector<ListEntry>> ListDirectory(const std::string& path, WORD attributes)
{
    std::string directory, pattern;
    SplitDirectory(path, directory, pattern);
    if (pattern.empty())
        pattern = "*.*";
    return ListDirectory(directory, pattern, attributes);
}

} // namespace user::dialogs
