/*
 * Asks the system for a file's device and inode, by name or through an open descriptor; a failed
 * call yields no identity instead of an error.
 */
#include "outputs/file_identity.h"

#include <sys/stat.h>

namespace plotvue_export {

std::optional<FileIdentity> FileIdentity::of_path(const std::string &path)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity(info.st_dev, info.st_ino);
}

std::optional<FileIdentity> FileIdentity::of_descriptor(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return std::nullopt;
    return FileIdentity(info.st_dev, info.st_ino);
}

} // namespace plotvue_export
