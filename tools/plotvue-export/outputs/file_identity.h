// Which file a name stands for: its device and inode, the same through any
// name of it (symbolic links followed, hard links alike).
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

namespace plotvue_export {

class FileIdentity {
public:
    // The file that path names now, or nothing when it names none.
    static std::optional<FileIdentity> of_path(const std::string &path);
    // The file open on fd.
    static std::optional<FileIdentity> of_descriptor(int fd);

    bool operator==(const FileIdentity &other) const = default;

private:
    FileIdentity(dev_t device, ino_t inode) : device_(device), inode_(inode) {}

    dev_t device_;
    ino_t inode_;
};

} // namespace plotvue_export
