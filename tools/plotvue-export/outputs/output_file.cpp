#include "outputs/output_file.h"

#include "outputs/atomic_file.h"
#include "outputs/write_all.h"

#include <plotvue_platform/file_writing.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

std::string system_error(int error_number)
{
    return std::strerror(error_number);
}

// The name at the end of path's chain of symbolic links, which may not
// exist yet (a link to a file still to be made).
std::optional<std::string> link_target(const std::string &path, std::string &error)
{
    kernel::LinkChainEnd end = kernel::FollowLinks(path);
    if (end.error != 0) {
        error = system_error(end.error);
        return std::nullopt;
    }
    return end.path;
}

mode_t new_file_mode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool replace_atomically(const std::string &path, mode_t mode, std::string_view data, std::string &error)
{
    std::optional<AtomicFile> file = AtomicFile::create(path, mode, error);
    return file && file->write(data, error) && file->commit(error);
}

// Overwrites a regular file that stays where it is: the space is claimed
// first, so that a full disk or a size limit is met before any byte of the
// old content changes.
bool overwrite_in_place(const std::string &path, std::string_view data, std::string &error)
{
    int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = system_error(errno);
        return false;
    }
    struct stat info;
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (!ok)
        error = "it is no longer a regular file";
    if (ok && !data.empty()) {
        int claimed = posix_fallocate(fd, 0, (off_t)data.size());
        if (claimed != 0 && claimed != EOPNOTSUPP && claimed != EINVAL) {
            error = system_error(claimed);
            ok = false;
        }
    }
    if (ok && lseek(fd, 0, SEEK_SET) != 0) {
        error = system_error(errno);
        ok = false;
    }
    ok = ok && write_all(fd, data, error);
    if (ok && ftruncate(fd, (off_t)data.size()) != 0) {
        error = system_error(errno);
        ok = false;
    }
    if (close(fd) != 0 && ok) {
        error = system_error(errno);
        ok = false;
    }
    return ok;
}

bool replace_regular(const std::string &path, const struct stat &existing, std::string_view data, std::string &error)
{
    std::optional<std::string> target = link_target(path, error);
    if (!target)
        return false;
    // The chain's end must be the very file path opens (it is not for a
    // deleted file behind /proc/self/fd, say); else write where path leads.
    struct stat found;
    bool same =
        stat(target->c_str(), &found) == 0 && found.st_dev == existing.st_dev && found.st_ino == existing.st_ino;
    if (!same)
        return overwrite_in_place(path, data, error);
    std::optional<AtomicFile> file = AtomicFile::create(*target, existing.st_mode & 07777, error);
    if (!file) {
        // No temporary file beside it: the folder is not ours to write, the
        // file may still be.
        if (errno == EACCES || errno == EPERM)
            return overwrite_in_place(*target, data, error);
        return false;
    }
    if (!file->write(data, error))
        return false;
    if (file->commit(error))
        return true;
    // In a folder with the sticky bit (as /tmp) only the file's owner may
    // replace it; another user's file that we may write is written in place.
    if (errno == EPERM || errno == EACCES)
        return overwrite_in_place(*target, data, error);
    return false;
}

bool create_new(const std::string &path, std::string_view data, std::string &error)
{
    std::optional<std::string> target = link_target(path, error);
    return target && replace_atomically(*target, new_file_mode(), data, error);
}

// A FIFO or a character device: opened without waiting, then written as
// any stream is.
bool write_into_stream(const std::string &path, bool fifo, std::string_view data, std::string &error)
{
    int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        error = fifo && errno == ENXIO ? "no process reads the FIFO" : system_error(errno);
        return false;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    bool ok = write_all(fd, data, error);
    if (close(fd) != 0 && ok) {
        error = system_error(errno);
        ok = false;
    }
    return ok;
}

bool write_into_socket(const std::string &path, std::string_view data, std::string &error)
{
    struct sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path)) {
        error = "the socket's path is longer than " + std::to_string(sizeof(address.sun_path) - 1) + " bytes";
        return false;
    }
    memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = system_error(errno);
        return false;
    }
    bool ok = connect(fd, (const struct sockaddr *)&address, sizeof(address)) == 0;
    if (!ok)
        error = system_error(errno);
    ok = ok && write_all(fd, data, error);
    close(fd);
    return ok;
}

// The descriptor that a name of this process's own standard output or
// standard error stands for, else -1. What such a name leads to is the file
// the shell opened, maybe for appending (>>): it is written into as -o -
// writes standard output, never replaced.
int standard_descriptor(const std::string &path)
{
    if (path == "/dev/stdout" || path == "/dev/fd/1" || path == "/proc/self/fd/1")
        return STDOUT_FILENO;
    if (path == "/dev/stderr" || path == "/dev/fd/2" || path == "/proc/self/fd/2")
        return STDERR_FILENO;
    return -1;
}

// Opened (created when new), truncated and written into.
bool write_in_place(const std::string &path, std::string_view data, std::string &error)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = system_error(errno);
        return false;
    }
    bool ok = write_all(fd, data, error);
    if (close(fd) != 0 && ok) {
        error = system_error(errno);
        ok = false;
    }
    return ok;
}

} // namespace

bool write_output_file(const std::string &path, std::string_view data, OutputWrite how, std::string &error)
{
    if (int fd = standard_descriptor(path); fd >= 0)
        return write_all(fd, data, error);
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT && how == OutputWrite::InPlace)
            return write_in_place(path, data, error);
        if (errno == ENOENT)
            return create_new(path, data, error);
        error = system_error(errno);
        return false;
    }
    if (S_ISREG(info.st_mode) && how == OutputWrite::InPlace)
        return write_in_place(path, data, error);
    if (S_ISREG(info.st_mode))
        return replace_regular(path, info, data, error);
    if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))
        return write_into_stream(path, S_ISFIFO(info.st_mode), data, error);
    if (S_ISSOCK(info.st_mode))
        return write_into_socket(path, data, error);
    error = S_ISDIR(info.st_mode) ? system_error(EISDIR) : "not a regular file, FIFO, character device or socket";
    return false;
}

} // namespace plotvue_export
