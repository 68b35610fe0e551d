// An output file that appears whole or not at all: the data goes to an
// unnamed file in the same directory (O_TMPFILE), which is given a name and
// renamed over the target only when everything was written; where the file
// system has no unnamed files, to a temporary file of its own name there.
// A process stopped by SIGINT, SIGTERM or SIGHUP removes the name first
// (batch/stop_signals.h); one killed outright leaves a name only in the
// moment between the link and the rename.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace plotvue_export {

class AtomicFile {
public:
    // Opens the temporary file beside path, with the permission bits that
    // the file will have. On failure, error says why and errno is the
    // system's reason.
    static std::optional<AtomicFile> create(const std::string &path, mode_t mode, std::string &error);

    AtomicFile(AtomicFile &&other) noexcept;
    AtomicFile &operator=(AtomicFile &&) = delete;
    AtomicFile(const AtomicFile &) = delete;
    ~AtomicFile(); // removes the temporary file unless committed

    bool write(std::string_view data, std::string &error);
    // Closes the temporary file and renames it over the target. On failure
    // the temporary file is gone, error says why and errno is the reason.
    bool commit(std::string &error);

private:
    AtomicFile(std::string path, std::string temp_path, int fd, bool unnamed);
    void discard();

    std::string path_;
    std::string temp_path_;
    int fd_ = -1;
    bool unnamed_ = false; // no name yet: temp_path_ is the template of one
    bool committed_ = false;
};

} // namespace plotvue_export
