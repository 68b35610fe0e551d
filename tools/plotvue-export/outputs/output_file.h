// Writing a finished output to the name the user gave, whatever that name
// is: a regular file or a new name is replaced whole (through symbolic
// links, which stay), a FIFO, character device or socket is written into.
#pragma once

#include <string>
#include <string_view>

namespace plotvue_export {

enum class OutputWrite {
    Replace, // a regular file replaced whole, as below
    InPlace, // a regular file (or a new name) opened, truncated and written into
};

// Writes data to path:
//  - a regular file: replaced atomically, keeping its permission bits; in a
//    folder that cannot take a temporary file, overwritten in place, with
//    the space claimed before the first byte changes;
//  - a new name: created atomically with the usual mode under the umask;
//  - a symbolic link (or a chain of them): the same for the file it leads
//    to, which need not exist yet; the links stay as they are;
//  - a FIFO or a character device: opened and written into, never replaced;
//    a FIFO that nobody reads is an error at once, not a wait;
//  - a socket: connected to and written into.
// Anything else (a directory, a block device) is refused. On failure, error
// says why.
// InPlace writes a regular file or a new name as open(O_CREAT | O_TRUNC)
// does: the file stays the one its caller may hold open (a thumbnail
// service reads the thumbnail back through its own descriptor), at the cost
// of a half-written file if the write fails.
bool write_output_file(const std::string &path, std::string_view data, OutputWrite how, std::string &error);

} // namespace plotvue_export
