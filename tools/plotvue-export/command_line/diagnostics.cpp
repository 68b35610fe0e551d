#include "command_line/diagnostics.h"

#include "command_line/name_quoting.h"
#include "outputs/write_all.h"

#include <algorithm>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr const char *clear_line = "\r\x1b[K";
constexpr std::chrono::milliseconds show_after{1000};  // a quick run shows nothing
constexpr std::chrono::milliseconds redraw_every{100}; // no faster than a reader can see

// The columns text takes on a terminal, counting each UTF-8 character as one.
size_t columns(const std::string &text)
{
    return (size_t)std::count_if(text.begin(), text.end(), [](char c) { return ((unsigned char)c & 0xC0) != 0x80; });
}

// The text without its first columns, cut where a character starts.
std::string tail_after(const std::string &text, size_t skipped)
{
    size_t at = 0;
    for (size_t seen = 0; at < text.size(); at++) {
        if (((unsigned char)text[at] & 0xC0) == 0x80)
            continue;
        if (seen++ == skipped)
            break;
    }
    return text.substr(at);
}

// A line one column short of the terminal's width, so that it never wraps
// and \r always goes back to its start: a long name keeps its end.
std::string fitted(const std::string &head, const std::string &name)
{
    struct winsize size = {};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return head + name;
    const size_t width = (size_t)size.ws_col - 1;
    const std::string cut = "...";
    if (columns(head) + columns(name) <= width)
        return head + name;
    if (columns(head) + cut.size() < width)
        return head + cut + tail_after(name, columns(name) - (width - columns(head) - cut.size()));
    std::string line = head + name;
    return line.substr(0, line.size() - tail_after(line, width).size());
}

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
    // One message is one line, whatever a name in it holds.
    line += "plotvue-export: " + one_line(message) + "\n";
    write_to_stderr(line);
}

ProgressLine::ProgressLine(size_t total, bool enabled, Clock::time_point started)
    : total_(total), terminal_(enabled && isatty(STDERR_FILENO) == 1), started_(started)
{
}

ProgressLine::~ProgressLine()
{
    if (shown_)
        write_to_stderr(clear_line);
}

void ProgressLine::update(size_t done, const std::string &current)
{
    if (!terminal_)
        return;
    Clock::time_point now = Clock::now();
    if (now - started_ < show_after || (shown_ && now - last_shown_ < redraw_every))
        return;
    double seconds = std::chrono::duration<double>(now - started_).count();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", (double)done / seconds);
    write_to_stderr(clear_line + fitted("plotvue-export: " + std::to_string(done) + "/" + std::to_string(total_) +
                                            " files, " + rate + " files/s, ",
                                        current));
    shown_ = true;
    last_shown_ = now;
}

} // namespace plotvue_export
