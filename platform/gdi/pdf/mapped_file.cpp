/*
 * Maps a regular, non-empty file read-only and unmaps it when the object is destroyed.
 */
#include "platform/gdi/pdf/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace gdi::pdf {

std::unique_ptr<MappedFile> MappedFile::open(const char* path)
{
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat info {};
    // Starting from MAP_FAILED lets one test cover a failed fstat, an unsuitable file and a failed
    // mmap. The mapping stays valid after the descriptor is closed.
    void* data = MAP_FAILED;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return nullptr;
    return std::unique_ptr<MappedFile>(new MappedFile(data, static_cast<std::size_t>(info.st_size)));
}

MappedFile::~MappedFile()
{
    munmap(data_, size_);
}

} // namespace gdi::pdf
