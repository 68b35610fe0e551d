#include "platform/gdi/image/adler32.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi::image {

namespace {

constexpr uint32_t kBase = 65521;
// The most bytes after which both sums still fit in 32 bits before they
// are reduced (zlib's NMAX), rounded down to whole 16-byte groups.
constexpr std::size_t kChunk = 5552 / 16 * 16;

#if defined(__SSE2__)
uint32_t HorizontalSum(__m128i v)
{
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4e));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xb1));
    return static_cast<uint32_t>(_mm_cvtsi128_si32(v));
}

// Adds the groups of 16 bytes of `size` (a multiple of 16, at most kChunk)
// to both sums, not yet reduced.
void Groups(uint32_t& s1, uint32_t& s2, const uint8_t* data, std::size_t size)
{
    const __m128i zero = _mm_setzero_si128();
    // A group's bytes weigh 16 down to 1 in the second sum.
    const __m128i weightsLow = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i weightsHigh = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    __m128i sum1 = zero;     // the bytes so far
    __m128i earlier = zero;  // the first sum before each group, added up
    __m128i weighted = zero; // each group's bytes by their weights
    for (std::size_t at = 0; at < size; at += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
        earlier = _mm_add_epi32(earlier, sum1);
        sum1 = _mm_add_epi32(sum1, _mm_sad_epu8(bytes, zero));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(bytes, zero), weightsLow));
        weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(bytes, zero), weightsHigh));
    }
    // The first sum before the chunk counts once for each of its bytes;
    // the first sum before each group, once for each of the group's bytes.
    s2 += static_cast<uint32_t>(size) * s1 + 16 * HorizontalSum(earlier) + HorizontalSum(weighted);
    s1 += HorizontalSum(sum1);
}
#endif

} // namespace

uint32_t Adler32(uint32_t adler, const uint8_t* data, std::size_t size)
{
    uint32_t s1 = adler & 0xffff;
    uint32_t s2 = adler >> 16;
    while (size > 0) {
        std::size_t chunk = size < kChunk ? size : kChunk;
        std::size_t rest = chunk;
#if defined(__SSE2__)
        const std::size_t groups = chunk & ~std::size_t(15);
        Groups(s1, s2, data, groups);
        rest -= groups;
        data += groups;
#endif
        for (; rest > 0; --rest) {
            s1 += *data++;
            s2 += s1;
        }
        size -= chunk;
        s1 %= kBase;
        s2 %= kBase;
    }
    return (s2 << 16) | s1;
}

} // namespace gdi::image
