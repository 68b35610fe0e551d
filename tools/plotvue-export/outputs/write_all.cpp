/*
 * Hands the buffer to the platform's writer and turns errno into words on failure, with EIO worded
 * separately.
 */
#include "outputs/write_all.h"

#include <plotvue_platform/file_writing.h>

#include <cerrno>
#include <cstring>

namespace plotvue_export {

bool write_all(int fd, std::string_view data, std::string &error)
{
    if (kernel::WriteAll(fd, data.data(), data.size()))
        return true;
    error = errno == EIO ? "nothing could be written" : std::strerror(errno);
    return false;
}

} // namespace plotvue_export
