/*
 * Drains descriptor 0 into a memory file, one buffer at a time until end of file, then returns a
 * move-only object that owns the file and names it through /proc, so in this process the path
 * opens the copy only while that object lives.
 */
#include "standard_input.h"

#include "write_all.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace plotvue_export {

std::optional<StandardInput> StandardInput::read(std::string &error)
{
    // A closed standard input is an error, not an empty diagram: the
    // memory file would otherwise take descriptor 0 and be read as it.
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    int fd = memfd_create(standard_input_name, 0);
    if (fd < 0) {
        error = std::string("no memory file for it: ") + std::strerror(errno);
        return std::nullopt;
    }
    // From here the object owns fd: an error return closes it, and success moves it to the caller.
    StandardInput input(fd);
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            error = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0)
            return input;
        if (!write_all(fd, std::string_view(buffer, (size_t)got), error))
            return std::nullopt;
    }
}

StandardInput::StandardInput(int fd) : fd_(fd), path_("/proc/self/fd/" + std::to_string(fd)) {}

StandardInput::StandardInput(StandardInput &&other) noexcept : fd_(other.fd_), path_(std::move(other.path_))
{
    // With -1 here the moved-from object's destructor skips close, so the descriptor is closed
    // once, by its new owner.
    other.fd_ = -1;
}

StandardInput::~StandardInput()
{
    if (fd_ >= 0)
        close(fd_);
}

} // namespace plotvue_export
