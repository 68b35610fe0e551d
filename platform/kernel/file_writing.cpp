/*
 * Follows a path's symbolic links to where they end, and writes a whole buffer to a descriptor.
 * Link trouble is reported in the result's error, write trouble in errno.
 */
#include <plotvue_platform/file_writing.h>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <unistd.h>

namespace kernel {

namespace {

// As many links as the kernel follows in one path.
constexpr int kMaxLinks = 40;

} // namespace

LinkChainEnd FollowLinks(const std::string& path)
{
    LinkChainEnd end{path};
    for (int links = 0;; ++links) {
        struct stat status {};
        // A name that cannot be examined also ends the chain, so a dangling link yields the
        // missing target's path.
        if (lstat(end.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return end;
        if (links == kMaxLinks) {
            end.error = ELOOP;
            return end;
        }
        char buffer[PATH_MAX];
        ssize_t length = readlink(end.path.c_str(), buffer, sizeof buffer);
        // readlink cuts silently, so a completely filled buffer counts as too long.
        if (length < 0 || length >= static_cast<ssize_t>(sizeof buffer)) {
            end.error = length < 0 ? errno : ENAMETOOLONG;
            return end;
        }
        std::string target(buffer, static_cast<std::size_t>(length));
        // A relative target starts from the link's own directory: /a/b pointing to c becomes /a/c.
        if (target.empty() || target.front() != '/') {
            std::string::size_type slash = end.path.rfind('/');
            if (slash != std::string::npos)
                target = end.path.substr(0, slash + 1) + target;
        }
        end.path = target;
    }
}

bool WriteAll(int fd, const void* data, std::size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of 0 bytes sets no errno, so one is supplied.
            if (written == 0)
                errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace kernel
