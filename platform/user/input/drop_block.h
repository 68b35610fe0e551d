// The global memory block behind an HDROP, laid out as Windows 3.1's
// DROPFILESTRUCT: a WORD with the offset of the names (8), the drop point
// (two 16-bit coordinates), a 16-bit flag set when the point lies outside
// the client area, then every name NUL-terminated and one NUL after the
// last. The reader checks every offset against the block's size, so a
// handle that is not such a block reads as no files.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace user {

// A new block holding the files, or 0 when there is no memory for it.
HDROP MakeDropBlock(const std::vector<std::string>& files, POINT point, bool nonClient);

class DropBlockReader {
public:
    explicit DropBlockReader(HDROP hDrop);
    ~DropBlockReader();
    DropBlockReader(const DropBlockReader&) = delete;
    DropBlockReader& operator=(const DropBlockReader&) = delete;

    bool valid() const { return valid_; }
    const std::vector<std::string_view>& files() const { return files_; }
    POINT point() const { return point_; }
    bool nonClient() const { return nonClient_; }

private:
    HDROP hDrop_;
    const char* data_ = nullptr;
    bool valid_ = false;
    std::vector<std::string_view> files_;
    POINT point_{0, 0};
    bool nonClient_ = false;
};

} // namespace user
