// Messages on standard error, and the progress line shown while converting
// when standard error is a terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace plotvue_export {

// Writes "plotvue-export: MESSAGE" and a line feed as one write, so that
// messages of parallel workers never mix. On a terminal it first clears a
// progress line that may stand there. A control character or a byte that
// is not UTF-8 left in the message (names should come quoted_name'd) is
// escaped, so that a message is always one line.
void report(const std::string &message);

// One line of progress on a terminal: done/total, files per second and the
// file being converted, rewritten in place. It appears only once the run
// has lasted about a second, so a quick run never shows it, and never when
// standard error is not a terminal or when it is turned off (-q).
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    ProgressLine(size_t total, bool enabled, Clock::time_point started);
    ~ProgressLine(); // clears the line, if it was shown

    void update(size_t done, const std::string &current);

private:
    size_t total_;
    bool terminal_;
    bool shown_ = false;
    Clock::time_point started_;
    Clock::time_point last_shown_;
};

} // namespace plotvue_export
