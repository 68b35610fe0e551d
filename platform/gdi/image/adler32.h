// The Adler-32 checksum of a zlib stream, sixteen bytes at a time with the
// SSE2 instructions every x86-64 processor has (elsewhere a byte at a
// time). The same value as zlib's adler32() for the same data and start.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi::image {

// The checksum of `size` more bytes, continued from `adler` (1 to start).
uint32_t Adler32(uint32_t adler, const uint8_t* data, std::size_t size);

} // namespace gdi::image
