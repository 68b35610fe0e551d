#include "atomic_file.h"
#include "write_all.h"

#include <cerrno>
#include <climits>
#include <csignal>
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

// The temporary file being written, removed should the process be
// interrupted before it is renamed. One at a time per process.
char pending_temp[PATH_MAX];

void remove_pending_and_reraise(int signal_number)
{
    if (pending_temp[0] != '\0')
        unlink(pending_temp);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void set_pending(const std::string &temp_path)
{
    if (temp_path.size() >= sizeof(pending_temp))
        return;
    memcpy(pending_temp, temp_path.c_str(), temp_path.size() + 1);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal_number, remove_pending_and_reraise);
}

void clear_pending()
{
    pending_temp[0] = '\0';
}

} // namespace

std::optional<AtomicFile> AtomicFile::create(const std::string &path, mode_t mode, std::string &error)
{
    std::string temp = temp_path_for(path);
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0) {
        int why = errno;
        error = std::strerror(why);
        errno = why;
        return std::nullopt;
    }
    fchmod(fd, mode); // mkstemp's 0600 is not the file's mode
    set_pending(name.data());
    return AtomicFile(path, name.data(), fd);
}

AtomicFile::AtomicFile(std::string path, std::string temp_path, int fd)
    : path_(std::move(path)), temp_path_(std::move(temp_path)), fd_(fd)
{
}

AtomicFile::AtomicFile(AtomicFile &&other) noexcept
    : path_(std::move(other.path_)), temp_path_(std::move(other.temp_path_)), fd_(other.fd_),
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
    unlink(temp_path_.c_str());
    clear_pending();
    committed_ = true;
}

bool AtomicFile::write(std::string_view data, std::string &error)
{
    return write_all(fd_, data, error);
}

bool AtomicFile::commit(std::string &error)
{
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
    clear_pending();
    committed_ = true;
    return true;
}

} // namespace plotvue_export
