/*
 * Sends a whole buffer to a file descriptor despite short or interrupted writes.
 */
#include "write_all.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace plotvue_export {

bool write_all(int fd, std::string_view data, std::string &error)
{
    while (!data.empty()) {
        ssize_t written = write(fd, data.data(), data.size());
        if (written < 0 && errno == EINTR)
            continue;
        // Zero sets no errno, and retrying it could loop forever.
        if (written <= 0) {
            error = written < 0 ? std::strerror(errno) : "nothing could be written";
            return false;
        }
        // If write took 3 of 10 bytes, 7 remain.
        data.remove_prefix((size_t)written);
    }
    return true;
}

} // namespace plotvue_export
