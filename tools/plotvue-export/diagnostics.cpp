/*
 * Writes messages and a throttled progress line to standard error. Both can begin with the
 * sequence that returns to the first column and erases the line, so a message takes the place of
 * progress text and the next update draws it again below.
 */
#include "diagnostics.h"
#include "write_all.h"

#include <cstdio>
#include <unistd.h>

namespace plotvue_export {

namespace {

constexpr const char *clear_line = "\r\x1b[K";
constexpr std::chrono::milliseconds show_after{1000};   // a quick run shows nothing
constexpr std::chrono::milliseconds redraw_every{100};  // no faster than a reader can see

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
    // At least show_after has passed here, so the division below never meets zero; 30 files in 1.5
    // seconds give "20.0".
    double seconds = std::chrono::duration<double>(now - started_).count();
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.1f", (double)done / seconds);
    // No line feed ends this text: the cursor stays on the line, so that clear_line can erase it
    // later.
    write_to_stderr(std::string(clear_line) + "plotvue-export: " + std::to_string(done) + "/" +
                    std::to_string(total_) + " files, " + rate + " files/s, " + current);
    shown_ = true;
    last_shown_ = now;
}

} // namespace plotvue_export
