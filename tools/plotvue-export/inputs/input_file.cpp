/*
 * Opens a path without blocking, checks on the open descriptor that it is a regular file, and only
 * then restores blocking reads. Checking the descriptor rather than the path means the file judged
 * is the file read.
 */
#include "inputs/input_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr const char *not_regular = "not a regular file";

} // namespace

int open_input(const std::string &path, std::string &problem)
{
    struct stat info;
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // Saved first, because the stat below may overwrite errno.
        int why = errno;
        // A socket cannot even be opened; say what it is.
        problem = stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) ? not_regular : std::strerror(why);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = fstat(fd, &info) == 0 ? not_regular : std::strerror(errno);
        close(fd);
        return -1;
    }
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

} // namespace plotvue_export
