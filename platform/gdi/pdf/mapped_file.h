// A file mapped read-only into memory for as long as the object lives, so
// that only the pages read are ever loaded.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace gdi::pdf {

class MappedFile {
public:
    // nullptr when the file cannot be opened or mapped (or is empty).
    static std::unique_ptr<MappedFile> open(const char* path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}
    void* data_;
    std::size_t size_;
};

} // namespace gdi::pdf
