#include "diagnostics.h"
#include "write_all.h"

#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr const char *clear_line = "\r\x1b[K";

// Nowhere left to complain to when this fails.
void write_to_stderr(const std::string &text)
{
    std::string ignored;
    write_all(STDERR_FILENO, text, ignored);
}

} // namespace

void report(const std::string &message)
{
    std::string line = isatty(STDERR_FILENO) ? clear_line : "";
    line += "plotvue-export: " + message + "\n";
    write_to_stderr(line);
}

ProgressLine::ProgressLine(size_t total) : total_(total), shown_(isatty(STDERR_FILENO) == 1) {}

ProgressLine::~ProgressLine()
{
    if (shown_)
        write_to_stderr(clear_line);
}

void ProgressLine::update(size_t done, const std::string &last_input)
{
    if (!shown_)
        return;
    write_to_stderr(std::string(clear_line) + "plotvue-export: " + std::to_string(done) + "/" +
              std::to_string(total_) + " " + last_input);
}

} // namespace plotvue_export
