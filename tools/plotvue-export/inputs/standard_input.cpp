#include "inputs/standard_input.h"

#include "document/diagram.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

// Standard input as a stream that keeps what it reads.
struct Capture {
    std::string bytes;
    int error = 0;
};

ssize_t capture_read(void *cookie, char *buffer, size_t size)
{
    auto *capture = static_cast<Capture *>(cookie);
    for (;;) {
        ssize_t got = ::read(STDIN_FILENO, buffer, size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            capture->error = errno;
        else
            capture->bytes.append(buffer, static_cast<size_t>(got));
        return got;
    }
}

struct Bytes {
    const std::string *bytes;
    size_t offset = 0;
};

ssize_t bytes_read(void *cookie, char *buffer, size_t size)
{
    auto *source = static_cast<Bytes *>(cookie);
    size_t left = source->bytes->size() - source->offset;
    size_t taken = size < left ? size : left;
    std::memcpy(buffer, source->bytes->data() + source->offset, taken);
    source->offset += taken;
    return static_cast<ssize_t>(taken);
}

int bytes_close(void *cookie)
{
    delete static_cast<Bytes *>(cookie);
    return 0;
}

} // namespace

std::optional<StandardInput> StandardInput::read(std::string &error)
{
    // A closed standard input is an error, not an empty diagram.
    if (fcntl(STDIN_FILENO, F_GETFD) < 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    Capture capture;
    FILE *stream = fopencookie(&capture, "r", {capture_read, nullptr, nullptr, nullptr});
    if (!stream) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // The loader's own reading decides how far to go; the tables it fills
    // go back to their start state at once (each conversion starts from it).
    ReadDiagram(stream);
    ClearDiagram();
    if (capture.error != 0) {
        error = std::strerror(capture.error);
        return std::nullopt;
    }
    errno = 0;
    return StandardInput(std::move(capture.bytes));
}

FILE *open_bytes(const std::string &bytes)
{
    auto *source = new Bytes{&bytes};
    FILE *stream = fopencookie(source, "r", {bytes_read, nullptr, nullptr, bytes_close});
    if (!stream)
        delete source;
    return stream;
}

} // namespace plotvue_export
