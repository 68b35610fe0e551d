#include "diagram_look.h"

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr unsigned char end_of_file_byte = 0x1A; // nothing after it is read
constexpr size_t first_line_limit = 254;         // one read of the loader

// Follows the first line byte by byte: blanks, a sign, then a digit.
class FirstLine {
public:
    void take(unsigned char c)
    {
        if (done_)
            return;
        if (++length_ > first_line_limit || c == '\n') {
            done_ = true;
        } else if (!signed_ && (c == ' ' || (c >= 0x09 && c <= 0x0D))) {
            // white space before the number
        } else if (!signed_ && (c == '+' || c == '-')) {
            signed_ = true;
        } else {
            number_ = c >= '0' && c <= '9';
            done_ = true;
        }
    }
    bool has_number() const { return number_; }

private:
    size_t length_ = 0;
    bool signed_ = false;
    bool number_ = false;
    bool done_ = false;
};

} // namespace

bool looks_like_diagram(int fd)
{
    FirstLine first;
    unsigned char buffer[65536];
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        offset += got;
        for (ssize_t k = 0; k < got; k++) {
            if (buffer[k] == end_of_file_byte)
                return first.has_number();
            if (buffer[k] == '\0')
                return false;
            first.take(buffer[k]);
        }
    }
    return first.has_number();
}

} // namespace plotvue_export
