/*
 * Opens an unnamed read-write file, first through O_TMPFILE, else by making a named one and
 * unlinking it, and wraps the descriptor in a stream.
 */
#include "outputs/temporary_file.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace plotvue_export {

FILE *temporary_file()
{
    const char *tmpdir = std::getenv("TMPDIR");
    // An unset, empty or relative TMPDIR falls back to /tmp.
    std::string folder = tmpdir && tmpdir[0] == '/' ? tmpdir : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#endif
    if (fd < 0) {
        // No unnamed files there: a named one, unlinked at once.
        std::string pattern = folder + "/plotvue-export-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        unlink(name.data());
    }
    FILE *file = fdopen(fd, "w+");
    if (!file) {
        // close may overwrite the errno that the caller reads after nullptr.
        int why = errno;
        close(fd);
        errno = why;
    }
    return file;
}

} // namespace plotvue_export
