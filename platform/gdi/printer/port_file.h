// The file that a "FILE:<path>" port prints into. A symlink there (or a
// chain of them) is followed, so the link stays and the file it names gets
// the document. The document replaces that file whole: it is written to a
// temporary file in the same folder and renamed over the path, so a failed
// job leaves the old file (or none) and never half a document. Only a
// regular file or a new name is printed into; a directory, FIFO, device or
// socket is refused and left as it is.
#pragma once

#include <string>
#include <vector>

namespace gdi {

class PortFile {
public:
    // Why a document could not be written: an errno value and the words
    // for it ("Is a directory", "not a regular file", ...).
    struct Failure {
        int error = 0;
        std::string reason;
        explicit operator bool() const { return error != 0; }
    };

    explicit PortFile(std::string path) : path_(std::move(path)) {}

    // Whether the path can take a document now: its folder exists and may
    // be written, and what it names (after its links) is a regular file or
    // nothing yet. No failure when it can.
    Failure check() const;
    // Only the first half of that: the folder that the path (after its
    // links) lies in exists and may be written.
    Failure checkFolder() const;

    // Writes the bytes as the whole new content. ENOSPC or EDQUOT in the
    // failure say the disk is full.
    Failure write(const std::vector<unsigned char>& bytes) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

} // namespace gdi
