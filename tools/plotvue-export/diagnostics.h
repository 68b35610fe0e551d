// Messages on standard error, and the progress line shown while converting
// when standard error is a terminal.
#pragma once

#include <cstddef>
#include <string>

namespace plotvue_export {

// Writes "plotvue-export: MESSAGE" and a line feed as one write, so that
// messages of parallel workers never mix. On a terminal it first clears a
// progress line that may stand there.
void report(const std::string &message);

class ProgressLine {
public:
    explicit ProgressLine(size_t total);  // shown only if stderr is a terminal
    ~ProgressLine();                      // clears the line

    void update(size_t done, const std::string &last_input);

private:
    size_t total_;
    bool shown_;
};

} // namespace plotvue_export
