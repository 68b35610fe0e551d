// Reading and writing metafile bytes as files.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace gdi {

// The largest file GetMetaFile reads: a 16-bit program's metafile is far
// smaller, and this keeps a stray huge file from being taken into memory.
constexpr std::size_t kMaxMetaFileBytes = 64u << 20;

// The whole file, or nothing when it cannot be read or is too large.
std::optional<std::vector<uint8_t>> ReadMetaFileContents(const char* path);

// Writes the bytes, replacing the file; false unless all of them were written.
bool WriteMetaFileContents(const char* path, const std::vector<uint8_t>& bytes);

} // namespace gdi
