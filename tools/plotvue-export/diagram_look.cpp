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

// Takes a piece of the file; false once the answer is known.
class Look {
public:
    bool take(const unsigned char *bytes, size_t size)
    {
        for (size_t k = 0; k < size; k++) {
            if (bytes[k] == end_of_file_byte) {
                answer_ = first_.has_number();
                return false;
            }
            if (bytes[k] == '\0') {
                answer_ = false;
                return false;
            }
            first_.take(bytes[k]);
        }
        answer_ = first_.has_number();
        return true;
    }
    bool answer() const { return answer_; }

private:
    FirstLine first_;
    bool answer_ = false;
};

} // namespace

bool looks_like_diagram(int fd)
{
    Look look;
    unsigned char buffer[65536];
    off_t offset = 0;
    for (;;) {
        ssize_t got = pread(fd, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || !look.take(buffer, static_cast<size_t>(got)))
            break;
        offset += got;
    }
    return look.answer();
}

bool looks_like_diagram(std::string_view bytes)
{
    Look look;
    look.take(reinterpret_cast<const unsigned char *>(bytes.data()), bytes.size());
    return look.answer();
}

} // namespace plotvue_export
