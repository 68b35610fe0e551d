// What the fuzz targets share: a broken invariant aborts with its name, and
// the input reaches the code under test as a file in memory.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

inline void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// A file that lives in memory, reachable by its /proc path.
class MemoryFile {
public:
    explicit MemoryFile(const char *name) : fd_(memfd_create(name, 0))
    {
        if (fd_ < 0) {
            std::perror("memfd_create");
            std::abort();
        }
        std::snprintf(path_, sizeof path_, "/proc/self/fd/%d", fd_);
    }

    const char *path() const { return path_; }

    // Makes the file hold exactly these bytes.
    void fill(const uint8_t *data, size_t size) const
    {
        if (ftruncate(fd_, 0) != 0 || (size > 0 && pwrite(fd_, data, size, 0) != (ssize_t)size))
            std::abort();
    }

private:
    int fd_;
    char path_[64];
};

} // namespace fuzz
