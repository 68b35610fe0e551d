/*
 * Reads a whole file into memory up to a size limit, and writes one, removing it again when the
 * write fails.
 */
#include "platform/gdi/metafile/metafile_file.h"

#include <cstdio>
#include <memory>

namespace gdi {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

} // namespace

std::optional<std::vector<uint8_t>> ReadMetaFileContents(const char* path)
{
    if (path == nullptr)
        return std::nullopt;
    File file(std::fopen(path, "rb"));
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes;
    uint8_t chunk[16384];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        // Tested before the chunk is appended: exactly 64 MiB passes, one byte more is refused.
        if (bytes.size() + n > kMaxMetaFileBytes)
            return std::nullopt;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

bool WriteMetaFileContents(const char* path, const std::vector<uint8_t>& bytes)
{
    if (path == nullptr)
        return false;
    std::FILE* raw = std::fopen(path, "wb");
    if (raw == nullptr)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), raw) == bytes.size();
    // Buffered bytes may reach the disk only in fclose, so its result counts too. It stands first
    // so that the file is closed even after a short write.
    ok = (std::fclose(raw) == 0) && ok;
    if (!ok)
        std::remove(path);
    return ok;
}

} // namespace gdi
