// String tables (RT_STRING): blocks of 16 counted UTF-16 strings; string id
// lives in block id / 16 + 1 at position id % 16.
#pragma once

#include "platform/kernel/resources/resource_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace kernel {

// The text of string id in table, in ANSI (UTF-8) bytes; nullopt when
// the block or the string is missing (an empty string counts as missing, as
// LoadString sees it) or the block is malformed.
std::optional<std::string> FindString(const ResourceTable& table, uint16_t id);

// The position'th string (0..15) of one block's data.
std::optional<std::string> DecodeStringBlockEntry(std::span<const uint8_t> block, unsigned position);

} // namespace kernel
