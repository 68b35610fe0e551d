#include "outputs/atomic_file.h"

#include "batch/stop_signals.h"
#include "outputs/write_all.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace plotvue_export {

namespace {

std::string temp_path_for(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // The temporary's name must fit wherever the file's own does: a long
    // name is cut, the X's keep it apart from others.
    const std::string prefix = ".", suffix = ".tmp-XXXXXX";
    if (base.size() > NAME_MAX - prefix.size() - suffix.size())
        base.resize(NAME_MAX - prefix.size() - suffix.size());
    return dir + prefix + base + suffix;
}

// The folder part of path ("" for the current folder), as open() takes it.
std::string folder_of(const std::string &path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The unnamed file of the folder (O_TMPFILE), or -1 where the system or the
// file system has none.
int open_unnamed(const std::string &path, mode_t mode)
{
#ifdef O_TMPFILE
    return open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777);
#else
    (void)path;
    (void)mode;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Gives the unnamed file fd a name of the template's kind (its X's made
// unique), returned in name; false with errno set when it cannot.
bool link_unnamed(int fd, std::string &name)
{
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    const size_t x = name.size() - 6;
    unsigned value = (unsigned)getpid() * 2654435761u ^ (unsigned)fd;
    for (int attempt = 0; attempt < 100; attempt++) {
        value = value * 1103515245u + 12345u + (unsigned)attempt;
        unsigned v = value;
        for (size_t k = 0; k < 6; k++, v /= 62)
            name[x + k] = letters[v % 62];
        set_pending_removal(name.c_str());
        if (linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        clear_pending_removal();
        if (errno != EEXIST)
            return false;
    }
    errno = EEXIST;
    return false;
}

} // namespace

std::optional<AtomicFile> AtomicFile::create(const std::string &path, mode_t mode, std::string &error)
{
    std::string temp = temp_path_for(path);
    // An unnamed file is named only once it is whole, just before it
    // replaces the target: a process killed while writing it leaves
    // nothing. Where the file system has none, a named temporary.
    int fd = open_unnamed(path, mode);
    if (fd >= 0) {
        fchmod(fd, mode); // the umask is not the file's mode
        return AtomicFile(path, temp, fd, true);
    }
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        int why = errno;
        error = std::strerror(why);
        errno = why;
        return std::nullopt;
    }
    fchmod(fd, mode); // mkstemp's 0600 is not the file's mode
    set_pending_removal(name.data());
    return AtomicFile(path, name.data(), fd, false);
}

AtomicFile::AtomicFile(std::string path, std::string temp_path, int fd, bool unnamed)
    : path_(std::move(path)), temp_path_(std::move(temp_path)), fd_(fd), unnamed_(unnamed)
{
}

AtomicFile::AtomicFile(AtomicFile &&other) noexcept
    : path_(std::move(other.path_)), temp_path_(std::move(other.temp_path_)), fd_(other.fd_), unnamed_(other.unnamed_),
      committed_(other.committed_)
{
    other.fd_ = -1;
    other.committed_ = true; // nothing left for the moved-from object to remove
}

AtomicFile::~AtomicFile()
{
    if (!committed_)
        discard();
}

void AtomicFile::discard()
{
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    if (!unnamed_)
        unlink(temp_path_.c_str());
    clear_pending_removal();
    committed_ = true;
}

bool AtomicFile::write(std::string_view data, std::string &error)
{
    return write_all(fd_, data, error);
}

bool AtomicFile::commit(std::string &error)
{
    if (unnamed_) {
        // Named from here until the rename; a stop between the two removes
        // the name again.
        if (!link_unnamed(fd_, temp_path_)) {
            int why = errno;
            error = std::strerror(why);
            discard();
            errno = why;
            return false;
        }
        unnamed_ = false;
    }
    int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0) {
        error = std::strerror(errno);
        discard();
        return false;
    }
    if (rename(temp_path_.c_str(), path_.c_str()) != 0) {
        int why = errno;
        error = std::strerror(why);
        discard();
        errno = why;
        return false;
    }
    clear_pending_removal();
    committed_ = true;
    return true;
}

} // namespace plotvue_export
