/*
 * Checks a path for printing and replaces the file it names by a rename. The checks and the write
 * all resolve links first, so the folder test, the temporary file and the rename concern the final
 * target and not the link. Errors travel as a Failure holding an errno value, where 0 means none.
 */
#include "platform/gdi/printer/port_file.h"

#include <plotvue_platform/file_writing.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace gdi {

namespace {

PortFile::Failure Fail(int error, std::string reason = {})
{
    return {error, reason.empty() ? std::string(std::strerror(error)) : std::move(reason)};
}

PortFile::Failure NotRegular()
{
    return Fail(EINVAL, "not a regular file");
}

std::string FolderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path with its links followed, what it names then, and whether that
// exists.
struct Target {
    std::string path;
    bool exists = false;
    // Holds the target's data only when exists is true; write takes the permission bits from it.
    struct stat status {};
    PortFile::Failure failure;
};

Target Resolve(const std::string& path)
{
    kernel::LinkChainEnd end = kernel::FollowLinks(path);
    Target target;
    target.path = end.path;
    if (end.error != 0) {
        target.failure = Fail(end.error);
        return target;
    }
    // ENOENT is the one error that is no failure: exists stays false and write creates the file.
    if (lstat(target.path.c_str(), &target.status) != 0) {
        if (errno != ENOENT)
            target.failure = Fail(errno);
        return target; // a new name (or a dangling link's target)
    }
    target.exists = true;
    if (S_ISDIR(target.status.st_mode))
        target.failure = Fail(EISDIR);
    else if (!S_ISREG(target.status.st_mode))
        target.failure = NotRegular();
    return target;
}

PortFile::Failure FolderFailure(const std::string& path)
{
    std::string folder = FolderOf(path);
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0)
        return Fail(errno);
    if (!S_ISDIR(status.st_mode))
        return Fail(ENOTDIR);
    // Creating and renaming entries in a folder takes both write and search permission.
    if (access(folder.c_str(), W_OK | X_OK) != 0)
        return Fail(errno);
    return {};
}

// A new file beside the target, made exclusively (never through a link
// planted there); -1 with errno set when none can be made.
int CreateTemporary(const std::string& target, std::string& name)
{
    // "/tmp/out.pdf" gives names like "/tmp/.out.pdf.00ab12". Staying in the target's folder
    // matters because rename cannot cross file systems.
    std::string::size_type slash = target.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    unsigned long seed = static_cast<unsigned long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                         (static_cast<unsigned long>(getpid()) << 16);
    // Only a name already taken leads to another attempt; for other errors a new name would not
    // help.
    for (int attempt = 0; attempt < 100; ++attempt) {
        seed = seed * 6364136223846793005UL + 1442695040888963407UL;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%06lx", (seed >> 33) & 0xffffff);
        name = folder + "." + base + suffix;
        // Mode 0666 under the umask, as a new file gets.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

PortFile::Failure PortFile::check() const
{
    if (path_.empty())
        return Fail(ENOENT);
    Target target = Resolve(path_);
    if (target.failure)
        return target.failure;
    return FolderFailure(target.path);
}

PortFile::Failure PortFile::checkFolder() const
{
    if (path_.empty())
        return Fail(ENOENT);
    // Resolve's own failure is passed over, so a path naming a directory still passes when the
    // folder around it is writable; check and write refuse it.
    return FolderFailure(Resolve(path_).path);
}

PortFile::Failure PortFile::write(const std::vector<unsigned char>& bytes) const
{
    if (path_.empty())
        return Fail(ENOENT);
    Target target = Resolve(path_);
    if (target.failure)
        return target.failure;

    std::string temporary;
    int fd = CreateTemporary(target.path, temporary);
    if (fd < 0)
        return Fail(errno);
    bool written = kernel::WriteAll(fd, bytes.data(), bytes.size());
    // The file it replaces keeps its permission bits.
    if (written && target.exists)
        written = fchmod(fd, target.status.st_mode & 07777) == 0;
    // Synced before the rename, so that the final name does not come to stand for data that has
    // not reached the disk.
    if (written)
        written = fsync(fd) == 0;
    // Saved before close can change errno; a failing close counts only when nothing failed
    // earlier, so the first cause is reported.
    int error = written ? 0 : errno;
    if (close(fd) != 0 && !error)
        error = errno;

    if (!error) {
        // What the path names may have changed since: never rename over
        // anything but a regular file.
        struct stat now {};
        if (lstat(target.path.c_str(), &now) == 0 && !S_ISREG(now.st_mode)) {
            unlink(temporary.c_str());
            return S_ISDIR(now.st_mode) ? Fail(EISDIR) : NotRegular();
        }
        if (std::rename(temporary.c_str(), target.path.c_str()) == 0)
            return {};
        // Kept in a variable because the unlink below may overwrite errno.
        error = errno;
    }
    unlink(temporary.c_str());
    return Fail(error);
}

} // namespace gdi
