#include "diagnostics.h"

#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr const char *clear_line = "\r\x1b[K";

void write_all(const std::string &text)
{
    const char *data = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t written = write(STDERR_FILENO, data, left);
        if (written <= 0)
            return;  // nowhere left to complain to
        data += written;
        left -= (size_t)written;
    }
}

} // namespace

void report(const std::string &message)
{
    std::string line = isatty(STDERR_FILENO) ? clear_line : "";
    line += "plotvue-export: " + message + "\n";
    write_all(line);
}

ProgressLine::ProgressLine(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine()
{
    if (shown_)
        write_all(clear_line);
}

void ProgressLine::update(size_t done, const std::string &last_input)
{
    if (!shown_)
        return;
    write_all(std::string(clear_line) + "plotvue-export: " + std::to_string(done) + "/" +
              std::to_string(total_) + " " + last_input);
}

} // namespace plotvue_export
