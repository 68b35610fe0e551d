// Two things every writer of a user's file needs: the name a chain of
// symbolic links ends at (the file to replace, so that the links stay), and
// writing a buffer whole through a descriptor.
#pragma once

#include <cstddef>
#include <string>

namespace kernel {

struct LinkChainEnd {
    std::string path; // the last name of the chain; it need not exist
    int error = 0;    // readlink's errno, ENAMETOOLONG, or ELOOP past 40 links
};

// Follows path's symbolic links (a relative target counts from the link's
// own folder) to the first name that is not a link.
LinkChainEnd FollowLinks(const std::string& path);

// Writes size bytes, going on after short writes and EINTR. False with
// errno set when the descriptor takes no more (EIO for a write of nothing).
bool WriteAll(int fd, const void* data, std::size_t size);

} // namespace kernel
