// An input of "-": standard input, read before any conversion starts, but
// only as far as the loader reads a diagram: the loader itself reads it
// once, through a stream that keeps every byte it takes, and the bytes are
// kept in the process's own memory. An endless stream is neither stored nor
// read to its end, and what converts by name converts the same through "-".
#pragma once

#include <optional>
#include <string>

namespace plotvue_export {

inline constexpr const char *standard_input_name = "stdin"; // in messages and for --out-dir

class StandardInput {
public:
    // Reads standard input as far as the loader goes. On failure, error
    // says why.
    static std::optional<StandardInput> read(std::string &error);

    // What the loader took, to be read again by the conversion.
    const std::string &bytes() const { return bytes_; }

private:
    explicit StandardInput(std::string bytes) : bytes_(std::move(bytes)) {}

    std::string bytes_;
};

// A stream that reads bytes (which must outlive it) as a file of them.
FILE *open_bytes(const std::string &bytes);

} // namespace plotvue_export
