#include <win16_gdi/image_writer.h>

#include <win16_gdi/surface_dc.h>

#include <png.h>
#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <sys/mman.h>

namespace gdi::image {

namespace {

// 96 pixels to the inch.
constexpr png_uint_32 kPixelsPerMetre = 3780;

uint32_t Rgb(uint32_t pixel)
{
    return pixel & 0xFFFFFFu;
}

// The picture's colours in the order they first appear, when there are few
// enough for a palette. Drawings have a handful, so most pictures are
// written with 1 or 2 bits a pixel: a fraction of the bytes to compress.
class ColourTable {
public:
    static constexpr int kMaxColours = 256;

    ColourTable() { std::fill(std::begin(index_), std::end(index_), int16_t(-1)); }

    // False when the pixels hold more colours than a palette can. Runs of
    // the same pixel are skipped two at a time: a drawing is mostly runs.
    bool collect(const uint32_t* pixels, std::size_t count)
    {
        std::size_t k = 0;
        while (k < count) {
            uint32_t pixel = pixels[k];
            uint64_t pair = (uint64_t(pixel) << 32) | pixel;
            ++k;
            for (uint64_t next; k + 2 <= count && (std::memcpy(&next, pixels + k, 8), next == pair);)
                k += 2;
            while (k < count && pixels[k] == pixel)
                ++k;
            uint32_t rgb = Rgb(pixel);
            if (find(rgb) < 0) {
                if (count_ == kMaxColours)
                    return false;
                insert(rgb);
            }
        }
        return true;
    }

    // The same for an indexed surface: the colours of the palette entries
    // the bytes use, in the order they first appear; `map` becomes each
    // used entry's index in the table. With a handful of entries, each
    // entry's first byte is found by the C library's memchr, which stops
    // there and reads wide words until then; the entries are then taken in
    // the order of those bytes.
    void collect(const uint8_t* indices, std::size_t count, const std::vector<uint32_t>& palette, uint8_t (&map)[256])
    {
        constexpr std::size_t kFewEntries = 16;
        if (palette.size() > kFewEntries) {
            collectByScan(indices, count, palette, map);
            return;
        }
        std::pair<std::size_t, uint8_t> first[kFewEntries];
        std::size_t used = 0;
        for (std::size_t e = 0; e < palette.size(); ++e) {
            const void* at = std::memchr(indices, static_cast<int>(e), count);
            if (at)
                first[used++] = {static_cast<std::size_t>(static_cast<const uint8_t*>(at) - indices),
                                 static_cast<uint8_t>(e)};
        }
        std::sort(first, first + used);
        for (std::size_t k = 0; k < used; ++k)
            add(first[k].second, palette, map);
    }

    int size() const { return count_; }
    uint32_t colour(int i) const { return colours_[i]; }
    // The index of a colour collect() saw.
    int indexOf(uint32_t rgb) const { return find(rgb); }

    int bitDepth() const { return count_ <= 2 ? 1 : count_ <= 4 ? 2 : count_ <= 16 ? 4 : 8; }
    // After collecting palette entries: whether every used entry's index in
    // the table is the entry itself.
    bool entriesAreIndices() const { return entriesAreIndices_; }

private:
    void collectByScan(const uint8_t* indices, std::size_t count, const std::vector<uint32_t>& palette,
                       uint8_t (&map)[256])
    {
        bool seen[256] = {};
        std::size_t k = 0;
        while (k < count) {
            uint8_t entry = indices[k];
            uint64_t run = 0x0101010101010101ull * entry;
            ++k;
            for (uint64_t next[4]; k + 32 <= count && (std::memcpy(next, indices + k, 32), true) &&
                                   ((next[0] ^ run) | (next[1] ^ run) | (next[2] ^ run) | (next[3] ^ run)) == 0;)
                k += 32;
            for (uint64_t next; k + 8 <= count && (std::memcpy(&next, indices + k, 8), next == run);)
                k += 8;
            while (k < count && indices[k] == entry)
                ++k;
            if (seen[entry])
                continue;
            seen[entry] = true;
            add(entry, palette, map);
        }
    }

    // Puts a used palette entry's colour into the table, if new.
    void add(uint8_t entry, const std::vector<uint32_t>& palette, uint8_t (&map)[256])
    {
        uint32_t rgb = Rgb(palette[entry]);
        if (find(rgb) < 0)
            insert(rgb); // at most 256 entries, so never past the table
        map[entry] = static_cast<uint8_t>(find(rgb));
        entriesAreIndices_ = entriesAreIndices_ && map[entry] == entry;
    }

    static constexpr int kSlots = 1024; // a power of two, well above kMaxColours
    static int slotOf(uint32_t rgb) { return static_cast<int>((rgb * 2654435761u) >> 22); }

    int find(uint32_t rgb) const
    {
        for (int slot = slotOf(rgb);; slot = (slot + 1) & (kSlots - 1)) {
            if (index_[slot] < 0)
                return -1;
            if (colours_[index_[slot]] == rgb)
                return index_[slot];
        }
    }
    void insert(uint32_t rgb)
    {
        int slot = slotOf(rgb);
        while (index_[slot] >= 0)
            slot = (slot + 1) & (kSlots - 1);
        index_[slot] = static_cast<int16_t>(count_);
        colours_[count_++] = rgb;
    }

    int16_t index_[kSlots] = {};
    uint32_t colours_[kMaxColours] = {};
    int count_ = 0;
    bool entriesAreIndices_ = true;
};

// One row of pixels as palette indices of Depth bits, leftmost pixel in the
// high bits of the first byte. A byte's worth of pixels that repeat the last
// colour, the common case, is written at once.
template <int Depth>
void PackRow(const uint32_t* pixels, int width, const ColourTable& table, uint8_t* row)
{
    constexpr int kPerByte = 8 / Depth;
    uint32_t last = pixels[0];
    unsigned index = static_cast<unsigned>(table.indexOf(Rgb(last)));
    auto repeated = [](unsigned i) {
        unsigned byte = 0;
        for (int j = 0; j < kPerByte; ++j)
            byte = (byte << Depth) | i;
        return static_cast<uint8_t>(byte);
    };
    uint8_t run = repeated(index);
    int x = 0;
    for (; x + kPerByte <= width; x += kPerByte) {
        if constexpr (kPerByte > 1) {
            uint64_t pair = (uint64_t(last) << 32) | last;
            bool same = true;
            for (int j = 0; j < kPerByte; j += 2) {
                uint64_t two;
                std::memcpy(&two, pixels + x + j, 8);
                same = same && two == pair;
            }
            if (same) {
                *row++ = run;
                continue;
            }
        }
        unsigned byte = 0;
        for (int j = 0; j < kPerByte; ++j) {
            uint32_t pixel = pixels[x + j];
            if (pixel != last) {
                last = pixel;
                index = static_cast<unsigned>(table.indexOf(Rgb(pixel)));
                run = repeated(index);
            }
            byte = (byte << Depth) | index;
        }
        *row++ = static_cast<uint8_t>(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        int filled = 0;
        for (; x < width; ++x, ++filled)
            byte = (byte << Depth) | static_cast<unsigned>(table.indexOf(Rgb(pixels[x])));
        *row = static_cast<uint8_t>(byte << (Depth * (kPerByte - filled)));
    }
}

void PackRow(const uint32_t* pixels, int width, const ColourTable& table, uint8_t* row)
{
    switch (table.bitDepth()) {
    case 1: return PackRow<1>(pixels, width, table, row);
    case 2: return PackRow<2>(pixels, width, table, row);
    case 4: return PackRow<4>(pixels, width, table, row);
    default: return PackRow<8>(pixels, width, table, row);
    }
}

// Eight table indices, one a byte (the leftmost pixel in the low byte), as
// the kBytesPerStep bytes of a row that hold them at Depth bits a pixel,
// the first byte lowest. Each multiplication moves every index to its
// place in the top byte without two of them adding up in it.
template <int Depth>
uint64_t PackEight(uint64_t indices)
{
    if constexpr (Depth == 1) {
        return (indices * 0x8040201008040201ull) >> 56;
    } else if constexpr (Depth == 2) {
        uint64_t low = indices & 0xFFFFFFFFu, high = indices >> 32;
        return (((low * 0x40100401ull) >> 24) & 0xFF) | ((((high * 0x40100401ull) >> 24) & 0xFF) << 8);
    } else if constexpr (Depth == 4) {
        uint64_t pairs = ((indices << 4) | (indices >> 8)) & 0x00FF00FF00FF00FFull;
        pairs = (pairs | (pairs >> 8)) & 0x0000FFFF0000FFFFull;
        return (pairs | (pairs >> 16)) & 0xFFFFFFFFu;
    } else {
        return indices;
    }
}

#if defined(__SSE2__)
// Sixteen table indices, each below 1 << Depth, as the 2 * Depth bytes of
// a row that hold them: neighbours are joined in ever wider lanes, two
// 8-bit indices into a 16-bit lane, two of those into a 32-bit one.
template <int Depth>
void PackSixteen(const uint8_t* indices, uint8_t* row)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices));
    if constexpr (Depth == 1) {
        // The low bit of each index, the first in bit 0; a row has the
        // first pixel in the high bit.
        static constexpr auto kReversed = [] {
            std::array<uint8_t, 256> table{};
            for (unsigned b = 0; b < 256; ++b)
                for (int i = 0; i < 8; ++i)
                    table[b] |= static_cast<uint8_t>(((b >> i) & 1) << (7 - i));
            return table;
        }();
        unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_slli_epi16(v, 7)));
        row[0] = kReversed[bits & 0xFF];
        row[1] = kReversed[bits >> 8];
    } else {
        const __m128i low = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
        __m128i pairs = _mm_or_si128(_mm_slli_epi16(low, Depth), _mm_srli_epi16(v, 8));
        if constexpr (Depth == 4) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(row), _mm_packus_epi16(pairs, pairs));
        } else {
            const __m128i lowPairs = _mm_and_si128(pairs, _mm_set1_epi32(0x0000FFFF));
            __m128i quads = _mm_or_si128(_mm_slli_epi32(lowPairs, 4), _mm_srli_epi32(pairs, 16));
            quads = _mm_packs_epi32(quads, quads);
            const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(quads, quads));
            std::memcpy(row, &bytes, 4);
        }
    }
}
#endif

// The same from palette entries, each mapped to its table index. When every
// entry is its own index (the surface's palette in the picture's order), no
// entry needs looking up, and sixteen are packed at a time. Otherwise eight
// entries (one to eight bytes of the row) at a time; eight entries equal to
// the last eight are written as those were.
template <int Depth>
void PackIndexRow(const uint8_t* entries, int width, const uint8_t (&map)[256], bool identity, uint8_t* row)
{
    constexpr int kPerByte = 8 / Depth;
    constexpr int kBytesPerStep = 8 / kPerByte;
    int x = 0;
    if (identity && Depth == 8) {
        std::memcpy(row, entries, static_cast<std::size_t>(width));
        return;
    }
#if defined(__SSE2__)
    if constexpr (Depth < 8) {
        if (identity) {
            for (; x + 16 <= width; x += 16, row += 2 * kBytesPerStep)
                PackSixteen<Depth>(entries + x, row);
        }
    }
#endif
    uint64_t lastKey = 0;
    uint8_t lastBytes[8] = {};
    bool haveLast = false;
    for (; x + 8 <= width; x += 8) {
        uint64_t key;
        std::memcpy(&key, entries + x, 8);
        if (!haveLast || key != lastKey) {
            uint64_t indices = key;
            if (!identity) {
                indices = 0;
                for (int j = 0; j < 8; ++j)
                    indices |= uint64_t(map[entries[x + j]]) << (8 * j);
            }
            uint64_t packed = PackEight<Depth>(indices);
            for (int b = 0; b < kBytesPerStep; ++b)
                lastBytes[b] = static_cast<uint8_t>(packed >> (8 * b));
            lastKey = key;
            haveLast = true;
        }
        std::memcpy(row, lastBytes, kBytesPerStep);
        row += kBytesPerStep;
    }
    // The last entries, fewer than eight: whole bytes, then a part byte.
    for (; x + kPerByte <= width; x += kPerByte) {
        unsigned byte = 0;
        for (int j = 0; j < kPerByte; ++j)
            byte = (byte << Depth) | map[entries[x + j]];
        *row++ = static_cast<uint8_t>(byte);
    }
    if (x < width) {
        unsigned byte = 0;
        int filled = 0;
        for (; x < width; ++x, ++filled)
            byte = (byte << Depth) | map[entries[x]];
        *row = static_cast<uint8_t>(byte << (Depth * (kPerByte - filled)));
    }
}

void PackIndexRow(const uint8_t* entries, int width, int depth, const uint8_t (&map)[256], bool identity, uint8_t* row)
{
    switch (depth) {
    case 1: return PackIndexRow<1>(entries, width, map, identity, row);
    case 2: return PackIndexRow<2>(entries, width, map, identity, row);
    case 4: return PackIndexRow<4>(entries, width, map, identity, row);
    default: return PackIndexRow<8>(entries, width, map, identity, row);
    }
}

void RgbRow(const uint32_t* pixels, int width, uint8_t* row)
{
    for (int x = 0; x < width; ++x) {
        *row++ = static_cast<uint8_t>(pixels[x] >> 16);
        *row++ = static_cast<uint8_t>(pixels[x] >> 8);
        *row++ = static_cast<uint8_t>(pixels[x]);
    }
}

// The encoded file goes into a byte vector or a string, Bytes.
template <class Bytes>
void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

template <class Bytes>
void AppendWord(Bytes& out, uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(word >> shift));
}

template <class Bytes>
void AppendChunk(Bytes& out, const char (&type)[5], const uint8_t* data, std::size_t size)
{
    AppendWord(out, static_cast<uint32_t>(size));
    const uint8_t* name = reinterpret_cast<const uint8_t*>(type);
    out.insert(out.end(), name, name + 4);
    uLong crc = crc32(0, name, 4);
    if (size > 0) { // crc32 of a null buffer is the initial value, not the sum so far
        out.insert(out.end(), data, data + size);
        crc = crc32(crc, data, static_cast<uInt>(size));
    }
    AppendWord(out, static_cast<uint32_t>(crc));
}

// zlib's state for these settings (its window, hash chains and pending
// output: some 260 KiB, every page of which it writes) comes from one block
// of the thread's, whose pages are made present at once (MAP_POPULATE) the
// first time and stay so for the next picture: a process that writes one
// picture would otherwise fault them in one at a time, some 65 faults.
// Anything past the block, a second stream of the same thread, or every
// stream when the block cannot be had, takes zlib's own allocator.
class ZlibArena {
public:
    // The calling thread's block, or null while it is taken or missing.
    static ZlibArena* Take()
    {
        thread_local ZlibArena arena;
        if (arena.taken_)
            return nullptr;
        if (!arena.base_) {
            void* block =
                mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
            if (block == MAP_FAILED)
                return nullptr;
            arena.base_ = static_cast<uint8_t*>(block);
        }
        arena.taken_ = true;
        arena.used_ = 0;
        return &arena;
    }
    // Once the stream that took it has ended.
    void release() { taken_ = false; }

    void attach(z_stream& stream)
    {
        stream.zalloc = Allocate;
        stream.zfree = Free;
        stream.opaque = this;
    }

    ZlibArena(const ZlibArena&) = delete;
    ZlibArena& operator=(const ZlibArena&) = delete;

private:
    ZlibArena() = default;
    ~ZlibArena()
    {
        if (base_)
            munmap(base_, kSize);
    }

    // deflate's own figure for windowBits 15 and memLevel 8, (1 << 17) +
    // (1 << 17), with room for its state and the rounding below.
    static constexpr std::size_t kSize = (1 << 18) + (16 << 10);
    static constexpr std::size_t kAlign = 64;

    static voidpf Allocate(voidpf opaque, uInt items, uInt size)
    {
        auto* arena = static_cast<ZlibArena*>(opaque);
        std::size_t bytes = (std::size_t(items) * size + kAlign - 1) & ~(kAlign - 1);
        if (bytes <= kSize - arena->used_) {
            void* at = arena->base_ + arena->used_;
            arena->used_ += bytes;
            return at;
        }
        return std::malloc(std::size_t(items) * size);
    }
    static void Free(voidpf opaque, voidpf address)
    {
        auto* arena = static_cast<ZlibArena*>(opaque);
        auto* at = static_cast<uint8_t*>(address);
        if (at >= arena->base_ && at < arena->base_ + kSize)
            return; // the block stays for the next stream
        std::free(address);
    }

    uint8_t* base_ = nullptr;
    std::size_t used_ = 0;
    bool taken_ = false;
};

// The rows of a palette picture compressed as libpng compresses them:
// zlib at level 6 with the Z_RLE strategy, a 32 KiB window and memLevel 8,
// given one row at a time into an output buffer of libpng's 8 KiB, so that
// zlib makes the same decisions (a block it stores depends on what is still
// in its window, and so on how the data was handed over).
class RowDeflate {
public:
    static constexpr std::size_t kBuffer = 8192;

    explicit RowDeflate(std::vector<uint8_t>& out) : out_(out)
    {
        if (arena_)
            arena_->attach(stream_);
        ready_ = deflateInit2(&stream_, 6, Z_DEFLATED, 15, 8, Z_RLE) == Z_OK;
        start();
    }
    ~RowDeflate()
    {
        if (ready_)
            deflateEnd(&stream_);
        if (arena_)
            arena_->release();
    }
    RowDeflate(const RowDeflate&) = delete;
    RowDeflate& operator=(const RowDeflate&) = delete;

    bool add(const uint8_t* data, std::size_t size) { return run(data, size, Z_NO_FLUSH); }
    bool finish()
    {
        if (!run(nullptr, 0, Z_FINISH))
            return false;
        out_.resize(out_.size() - stream_.avail_out);
        return true;
    }

private:
    // A new buffer's worth at the end of the output.
    void start()
    {
        std::size_t at = out_.size();
        out_.resize(at + kBuffer);
        stream_.next_out = out_.data() + at;
        stream_.avail_out = static_cast<uInt>(kBuffer);
    }

    bool run(const uint8_t* data, std::size_t size, int flush)
    {
        if (!ready_)
            return false;
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = static_cast<uInt>(size);
        for (;;) {
            int status = deflate(&stream_, flush);
            if (status == Z_STREAM_END)
                return true;
            if (status != Z_OK && status != Z_BUF_ERROR)
                return false;
            if (stream_.avail_out == 0) {
                start();
                continue;
            }
            if (flush != Z_FINISH && stream_.avail_in == 0)
                return true;
            if (status == Z_BUF_ERROR) // no progress with room to write
                return false;
        }
    }

    std::vector<uint8_t>& out_;
    ZlibArena* arena_ = ZlibArena::Take();
    z_stream stream_{};
    bool ready_ = false;
};

// The file of a palette picture whose compressed rows are `stream`.
template <class Bytes>
void AssemblePalettePng(int width, int height, const ColourTable& table, const std::vector<uint8_t>& stream, Bytes& out)
{
    constexpr std::size_t kIdatBytes = RowDeflate::kBuffer;
    const int depth = table.bitDepth();
    // The file's size is known now: its bytes are put in place once.
    constexpr std::size_t kChunkFrame = 12; // length, type, CRC
    const std::size_t idatChunks = (stream.size() + kIdatBytes - 1) / kIdatBytes;
    out.reserve(out.size() + 8 + (kChunkFrame + 13) + (kChunkFrame + 3 * static_cast<std::size_t>(table.size())) +
                (kChunkFrame + 9) + idatChunks * kChunkFrame + stream.size() + kChunkFrame);
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
    uint8_t header[13];
    for (int i = 0; i < 4; ++i) {
        header[i] = static_cast<uint8_t>(static_cast<uint32_t>(width) >> (24 - 8 * i));
        header[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(height) >> (24 - 8 * i));
    }
    header[8] = static_cast<uint8_t>(depth);
    header[9] = PNG_COLOR_TYPE_PALETTE;
    header[10] = header[11] = header[12] = 0; // deflate, adaptive filtering, no interlace
    AppendChunk(out, "IHDR", header, sizeof header);
    uint8_t palette[3 * ColourTable::kMaxColours];
    for (int i = 0; i < table.size(); ++i) {
        uint32_t c = table.colour(i);
        palette[3 * i] = static_cast<uint8_t>(c >> 16);
        palette[3 * i + 1] = static_cast<uint8_t>(c >> 8);
        palette[3 * i + 2] = static_cast<uint8_t>(c);
    }
    AppendChunk(out, "PLTE", palette, 3 * static_cast<std::size_t>(table.size()));
    uint8_t physical[9];
    for (int i = 0; i < 4; ++i)
        physical[i] = physical[4 + i] = static_cast<uint8_t>(kPixelsPerMetre >> (24 - 8 * i));
    physical[8] = PNG_RESOLUTION_METER;
    AppendChunk(out, "pHYs", physical, sizeof physical);
    for (std::size_t at = 0; at < stream.size(); at += kIdatBytes)
        AppendChunk(out, "IDAT", stream.data() + at, std::min(kIdatBytes, stream.size() - at));
    AppendChunk(out, "IEND", nullptr, 0);
}

// A picture of at most 256 colours as libpng writes it below (IHDR, PLTE,
// pHYs, the rows unfiltered in IDAT chunks of libpng's 8 KiB buffer, IEND),
// the same bytes, put in place once the stream's size is known. For image
// data of at most 16 KiB libpng narrows zlib's window; that is left to
// libpng (false).
template <class Bytes>
bool EncodeRle(const RasterSurface& surface, const ColourTable& table, const uint8_t (*map)[256], Bytes& out)
{
    constexpr std::size_t kSmallData = 16384;
    const int width = surface.width(), height = surface.height(), depth = table.bitDepth();
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * static_cast<std::size_t>(depth) + 7) / 8;
    if ((rowBytes + 1) * static_cast<std::size_t>(height) <= kSmallData)
        return false;

    std::vector<uint8_t> stream, filtered(rowBytes + 1, 0); // filter byte 0: none
    stream.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) / 32);
    RowDeflate deflate(stream);
    for (int y = 0; y < height; ++y) {
        std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        if (map) {
            const uint8_t* entries = surface.indices() + offset;
            if (y == 0 || std::memcmp(entries, entries - width, static_cast<std::size_t>(width)) != 0)
                PackIndexRow(entries, width, depth, *map, table.entriesAreIndices(), filtered.data() + 1);
        } else {
            PackRow(surface.data() + offset, width, table, filtered.data() + 1);
        }
        if (!deflate.add(filtered.data(), filtered.size()))
            return false;
    }
    if (!deflate.finish())
        return false;

    AssemblePalettePng(width, height, table, stream, out);
    return true;
}

// One pass of libpng over the rows, made one at a time. A picture of at most
// 256 colours is written with a palette, any other as 8-bit RGB; both are
// mostly flat colour, for which run-length matching compresses well and fast.
// `rows` hands each row's bytes to its argument, top first; false when it
// could not make them.
template <class Rows, class Bytes>
bool EncodeRows(int width, int height, const ColourTable* table, const Rows& rows, Bytes& out, std::string& error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "cannot encode PNG: out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = "cannot encode PNG";
        return false;
    }
    png_set_write_fn(png, &out, AppendBytes<Bytes>, NoFlush);
    if (table) {
        png_color palette[ColourTable::kMaxColours];
        for (int i = 0; i < table->size(); ++i) {
            uint32_t c = table->colour(i);
            palette[i] =
                png_color{static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)};
        }
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), table->bitDepth(),
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette, table->size());
        // Every index comes from the table, so libpng's scan of each row
        // for indices past the palette (a sixth of the encoding) is
        // skipped; it only ever warns.
        png_set_check_for_invalid_index(png, -1);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    } else {
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    }
    // 96 dpi, as the BMP files say, in the metres PNG counts in.
    png_set_pHYs(png, info, kPixelsPerMetre, kPixelsPerMetre, PNG_RESOLUTION_METER);
    png_set_compression_strategy(png, 3 /* Z_RLE */);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    if (!rows([&](const uint8_t* row) { png_write_row(png, const_cast<png_bytep>(row)); })) {
        png_destroy_write_struct(&png, &info);
        error = "cannot draw the picture";
        return false;
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

template <class Bytes>
bool Encode(const RasterSurface& surface, const ColourTable* table, const uint8_t (*map)[256],
            std::vector<uint8_t>& row, Bytes& out, std::string& error)
{
    const int width = surface.width(), height = surface.height();
    auto rows = [&](const auto& write) {
        for (int y = 0; y < height; ++y) {
            std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            if (map) {
                // A row like the one above is packed already: drawings are
                // mostly rows of background.
                const uint8_t* entries = surface.indices() + offset;
                if (y == 0 || std::memcmp(entries, entries - width, static_cast<std::size_t>(width)) != 0)
                    PackIndexRow(entries, width, table->bitDepth(), *map, table->entriesAreIndices(), row.data());
            } else if (table) {
                PackRow(surface.data() + offset, width, *table, row.data());
            } else {
                RgbRow(surface.data() + offset, width, row.data());
            }
            write(row.data());
        }
        return true;
    };
    return EncodeRows(width, height, table, rows, out, error);
}

template <class Bytes>
WriteResult EncodePngInto(const RasterSurface& surface, Bytes& out)
{
    WriteResult result;
    out.clear();
    if (surface.width() <= 0 || surface.height() <= 0) {
        result.error = "the picture is empty";
        return result;
    }
    std::size_t pixels = static_cast<std::size_t>(surface.width()) * static_cast<std::size_t>(surface.height());
    ColourTable table;
    uint8_t map[256] = {};
    bool fromEntries = surface.indexed();
    bool indexed = true;
    if (fromEntries)
        table.collect(surface.indices(), pixels, surface.palette(), map);
    else
        indexed = table.collect(surface.data(), pixels);
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(surface.width()) * 3);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        return result;
    }
    if (indexed) {
        try {
            if (EncodeRle(surface, table, fromEntries ? &map : nullptr, out)) {
                result.ok = true;
                return result;
            }
        } catch (const std::bad_alloc&) {
        }
        out.clear();
    }
    try {
        out.reserve(indexed ? pixels / 64 : pixels / 4);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        return result;
    }
    if (!Encode(surface, indexed ? &table : nullptr, fromEntries ? &map : nullptr, row, out, result.error)) {
        out.clear();
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace

namespace {

// A band's palette entries as indices of the table (those whose colour it
// holds), and whether each such entry is its own index.
bool MapEntries(const std::vector<uint32_t>& palette, const ColourTable& table, uint8_t (&map)[256])
{
    bool identity = true;
    for (std::size_t e = 0; e < palette.size(); ++e) {
        int index = table.indexOf(Rgb(palette[e]));
        map[e] = static_cast<uint8_t>(index < 0 ? 0 : index);
        identity = identity && (index < 0 || static_cast<std::size_t>(index) == e);
    }
    return identity;
}

// Each row of every band, packed for the table (or as RGB without one),
// handed to write; a row like the one above in its band is packed already.
template <class Write>
bool PackedRows(const Bands& bands, int width, const ColourTable* table, std::vector<uint8_t>& row, const Write& write)
{
    return bands([&](const RasterSurface& band) {
        uint8_t map[256] = {};
        const bool indexed = table && band.indexed();
        const bool identity = indexed && MapEntries(band.palette(), *table, map);
        for (int y = 0; y < band.height(); ++y) {
            std::size_t offset = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            if (indexed) {
                const uint8_t* entries = band.indices() + offset;
                if (y == 0 || std::memcmp(entries, entries - width, static_cast<std::size_t>(width)) != 0)
                    PackIndexRow(entries, width, table->bitDepth(), map, identity, row.data());
            } else if (table) {
                PackRow(band.data() + offset, width, *table, row.data());
            } else {
                RgbRow(band.data() + offset, width, row.data());
            }
            write(row.data());
        }
    });
}

} // namespace

WriteResult EncodePngBands(int width, int height, const Bands& bands, std::string& out)
{
    WriteResult result;
    out.clear();
    if (width <= 0 || height <= 0) {
        result.error = "the picture is empty";
        return result;
    }
    // The colours, in the order they first appear, as for a whole picture.
    ColourTable table;
    bool indexed = true;
    std::vector<uint32_t> pixels;
    bool drawn = bands([&](const RasterSurface& band) {
        if (!indexed)
            return;
        const std::size_t count = static_cast<std::size_t>(band.width()) * static_cast<std::size_t>(band.height());
        if (band.indexed()) {
            // Within the table's room whatever the band uses: taken as a
            // whole band is; else row by row, as pixels.
            std::size_t fresh = 0;
            for (uint32_t colour : band.palette())
                fresh += table.indexOf(Rgb(colour)) < 0 ? 1 : 0;
            if (table.size() + fresh <= ColourTable::kMaxColours) {
                uint8_t map[256] = {};
                table.collect(band.indices(), count, band.palette(), map);
                return;
            }
            pixels.resize(static_cast<std::size_t>(band.width()));
            for (int y = 0; y < band.height() && indexed; ++y) {
                const uint8_t* entries = band.indices() + static_cast<std::size_t>(y) * pixels.size();
                for (std::size_t x = 0; x < pixels.size(); ++x)
                    pixels[x] = band.palette()[entries[x]];
                indexed = table.collect(pixels.data(), pixels.size());
            }
            return;
        }
        indexed = table.collect(band.data(), count);
    });
    std::vector<uint8_t> row;
    try {
        row.resize(static_cast<std::size_t>(width) * 3);
    } catch (const std::bad_alloc&) {
        result.error = "out of memory";
        return result;
    }
    if (!drawn) {
        result.error = "cannot draw the picture";
        return result;
    }
    const std::size_t rowBytes =
        (static_cast<std::size_t>(width) * static_cast<std::size_t>(indexed ? table.bitDepth() : 24) + 7) / 8;
    if (indexed && (rowBytes + 1) * static_cast<std::size_t>(height) > 16384) {
        // As EncodeRle: the rows unfiltered through zlib as libpng would
        // give them to it.
        std::vector<uint8_t> stream, filtered(rowBytes + 1, 0);
        RowDeflate deflate(stream);
        bool fine = true;
        drawn = PackedRows(bands, width, &table, row, [&](const uint8_t* packed) {
            std::memcpy(filtered.data() + 1, packed, rowBytes);
            fine = fine && deflate.add(filtered.data(), filtered.size());
        });
        if (drawn && fine && deflate.finish()) {
            AssemblePalettePng(width, height, table, stream, out);
            result.ok = true;
            return result;
        }
        out.clear();
    }
    // libpng's own pass. (Its errors jump past the bands' frames: it has
    // none but for memory, which a picture of this size does not run out
    // of in it.)
    auto rows = [&](const auto& write) { return PackedRows(bands, width, indexed ? &table : nullptr, row, write); };
    if (!EncodeRows(width, height, indexed ? &table : nullptr, rows, out, result.error)) {
        out.clear();
        return result;
    }
    result.ok = true;
    return result;
}

WriteResult EncodePng(const RasterSurface& surface, std::vector<uint8_t>& out)
{
    return EncodePngInto(surface, out);
}

WriteResult EncodePng(const RasterSurface& surface, std::string& out)
{
    return EncodePngInto(surface, out);
}

WriteResult WritePng(const RasterSurface& surface, const char* path)
{
    if (path == nullptr)
        return WriteResult{false, "no file name"};
    std::vector<uint8_t> bytes;
    WriteResult result = EncodePng(surface, bytes);
    if (!result)
        return result;
    FILE* file = std::fopen(path, "wb");
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file && std::fclose(file) != 0)
        written = false;
    if (!written)
        return WriteResult{false, std::string("cannot write ") + path + ": " + std::strerror(errno)};
    return result;
}

WriteResult WritePng(HBITMAP bitmap, const char* path)
{
    std::shared_ptr<RasterSurface> surface = BitmapSurface(bitmap);
    if (!surface)
        return WriteResult{false, "not a bitmap"};
    return WritePng(*surface, path);
}

} // namespace gdi::image
