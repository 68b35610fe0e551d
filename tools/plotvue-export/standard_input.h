// An input of "-": standard input, read whole before any conversion starts
// and kept in an anonymous in-memory file, which the loader then opens by
// a name of its own like any diagram file.
#pragma once

#include <optional>
#include <string>

namespace plotvue_export {

inline constexpr const char *standard_input_name = "stdin"; // in messages and for --out-dir

class StandardInput {
public:
    // Reads all of standard input. On failure, error says why.
    static std::optional<StandardInput> read(std::string &error);

    StandardInput(StandardInput &&other) noexcept;
    StandardInput &operator=(StandardInput &&) = delete;
    StandardInput(const StandardInput &) = delete;
    ~StandardInput();

    // A name that opens the copy ("/proc/self/fd/N"), in this process and
    // in the workers it forks.
    const std::string &path() const { return path_; }

private:
    explicit StandardInput(int fd);

    int fd_;
    std::string path_;
};

} // namespace plotvue_export
