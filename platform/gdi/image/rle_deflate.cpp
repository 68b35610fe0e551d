/*
 * Encodes bytes as a zlib stream whose matches all have distance 1, so a match repeats the byte
 * before it. add() splits the input into literals and runs, queues them as 16-bit symbols and
 * counts their frequencies. A full queue makes flushBlock() build Huffman trees from those counts,
 * compare the static and dynamic forms, and write the cheaper one to out_ through a bit buffer
 * that carries over between blocks. finish() comes once, after the last add(): it ends the pending
 * run, writes the final block and appends the Adler-32. After a block fails, add() and finish()
 * keep returning false, though bytes of earlier blocks stay in out_.
 */
#include "platform/gdi/image/rle_deflate.h"

#include "platform/gdi/image/adler32.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace gdi::image {

namespace {

constexpr int kLiterals = 256;
constexpr int kEndBlock = 256;
constexpr int kLengthCodes = 29;
constexpr int kLiteralCodes = kLiterals + 1 + kLengthCodes; // 286
constexpr int kDistanceCodes = 30;
constexpr int kLengthTreeCodes = 19;
constexpr int kMaxBits = 15;
constexpr int kMaxLengthTreeBits = 7;
// A tree of 286 leaves has 285 inner nodes, 571 in all, so both ends of heap_ fit with slot 0 left
// unused.
constexpr int kHeapSize = 2 * kLiteralCodes + 1;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr std::size_t kBlockSymbols = (1u << (8 + 6)) - 1; // memLevel 8
constexpr int kRepeat3To6 = 16, kZeros3To10 = 17, kZeros11To138 = 18;

constexpr uint8_t kLengthExtra[kLengthCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t kDistanceExtra[kDistanceCodes] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
constexpr uint8_t kLengthTreeExtra[kLengthTreeCodes] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
// The code lengths' own lengths are sent in this order, the rarer ones last, so that flushBlock()
// can drop a tail of zeros.
constexpr uint8_t kLengthTreeOrder[kLengthTreeCodes] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};

// Huffman codes are read from their top bit, but sendBits() packs from the lowest, so codes are
// stored reversed: 110 of length 3 becomes 011.
unsigned Reverse(unsigned code, int length)
{
    unsigned result = 0;
    for (int i = 0; i < length; ++i, code >>= 1)
        result = (result << 1) | (code & 1);
    return result;
}

// The length codes of lengths 3..258 (less 3), their base lengths, and the
// fixed codes of DEFLATE's static block.
struct StaticTables {
    uint8_t lengthCode[256];
    uint8_t baseLength[kLengthCodes];
    struct Code {
        uint16_t code;
        uint16_t len;
    };
    // The two extra symbols, 286 and 287, are never sent, but they take part in the numbering:
    // without them the 9-bit codes would start at the wrong value.
    Code literal[kLiteralCodes + 2];
    Code distance[kDistanceCodes];

    StaticTables()
    {
        int length = 0, code = 0;
        // Codes 0 to 27 cover the values 0 to 255 exactly, each taking two to the power of its
        // extra bits. Value 17 (length 20) falls to code 12, which covers 16 to 19 and has base
        // 16.
        for (; code < kLengthCodes - 1; ++code) {
            baseLength[code] = static_cast<uint8_t>(length);
            for (int n = 0; n < (1 << kLengthExtra[code]); ++n)
                lengthCode[length++] = static_cast<uint8_t>(code);
        }
        // Length 258 has a code of its own, above the 5 extra bits of 227.
        lengthCode[length - 1] = static_cast<uint8_t>(code);
        baseLength[kLengthCodes - 1] = 0;

        uint16_t count[kMaxBits + 1] = {};
        for (int n = 0; n < kLiteralCodes + 2; ++n) {
            literal[n].len = n <= 143 ? 8 : n <= 255 ? 9 : n <= 279 ? 7 : 8;
            count[literal[n].len]++;
        }
        uint16_t next[kMaxBits + 1] = {};
        unsigned c = 0;
        // The first code of each length follows from the counts of the shorter ones. With 24 codes
        // of 7 bits and 152 of 8, the 7-bit codes start at 0, the 8-bit at 48 and the 9-bit at (48
        // + 152) * 2 = 400.
        for (int bits = 1; bits <= kMaxBits; ++bits) {
            c = (c + count[bits - 1]) << 1;
            next[bits] = static_cast<uint16_t>(c);
        }
        for (int n = 0; n < kLiteralCodes + 2; ++n)
            literal[n].code = static_cast<uint16_t>(Reverse(next[literal[n].len]++, literal[n].len));
        for (int n = 0; n < kDistanceCodes; ++n)
            distance[n] = {static_cast<uint16_t>(Reverse(static_cast<unsigned>(n), 5)), 5};
    }
};

// The index of the first byte in memory order that is not zero.
int DifferingByte(uint64_t differ)
{
    // The argument must not be zero, or the result would be 8, past the last byte. On a
    // little-endian machine the first byte in memory is the lowest, so 0x10000 has 16 trailing
    // zeros and gives 2.
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(differ) / 8;
    else
        return std::countl_zero(differ) / 8;
}

// How many of the n bytes from `at` are `value`, up to the first that is
// not: sixteen bytes at a time, then eight, then one.
[[gnu::always_inline]] inline std::size_t RunLength(const uint8_t* at, std::size_t n, uint8_t value)
{
    std::size_t length = 0;
#if defined(__SSE2__)
    const __m128i wide = _mm_set1_epi8(static_cast<char>(value));
    for (; length + 16 <= n; length += 16) {
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + length));
        unsigned same = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, wide)));
        // A set bit marks an equal byte, so the lowest clear bit is the first mismatch: a mask
        // ending in 0111 gives 3. The inverted mask has its upper 16 bits set, which does no harm
        // because a full match is ruled out first.
        if (same != 0xFFFFu)
            return length + static_cast<std::size_t>(std::countr_zero(~same));
    }
#endif
    // The multiplication copies the byte into all eight positions, so the exclusive or leaves zero
    // bytes where the input matches.
    const uint64_t run = 0x0101010101010101ull * value;
    for (; length + 8 <= n; length += 8) {
        uint64_t word;
        std::memcpy(&word, at + length, 8);
        if (uint64_t differ = word ^ run)
            return length + static_cast<std::size_t>(DifferingByte(differ));
    }
    while (length < n && at[length] == value)
        ++length;
    return length;
}

const StaticTables& Static()
{
    // Built on the first call; C++ guarantees a single initialization even when threads race to
    // it.
    static const StaticTables tables;
    return tables;
}

} // namespace

// What buildTree() needs to know of one alphabet. The nodes are borrowed from the encoder, so the
// results are written straight into its arrays.
struct RleDeflate::Tree {
    Node* nodes;
    const StaticTables::Code* fixed; // the static block's codes, for its length; none for the code lengths' tree
    const uint8_t* extra;
    // The first symbol that can carry extra bits; extra is indexed from here. It is 257 for
    // literals and lengths, and 0 for the other two trees.
    int base;
    int elems;
    int maxLength;
    // Set by buildTree() to the highest symbol that has a code; inner nodes are numbered above it.
    int maxCode = 0;
};

RleDeflate::RleDeflate(std::vector<uint8_t>& out) : out_(out)
{
    symbols_.reset(new uint16_t[kBlockSymbols]);
    // Each block ends with exactly one end code, so it is counted in advance; flushBlock()
    // restores this for the next block.
    literals_[kEndBlock].freq = 1;
    // CMF: deflate, a 32 KiB window; FLG: the fastest-level flag (zlib
    // writes it for Z_RLE), FCHECK making the pair a multiple of 31.
    out_.push_back(0x78);
    // The pair 0x7801 is 30721, or 31 * 991.
    out_.push_back(0x01);
}

inline bool RleDeflate::literal(uint8_t byte)
{
    symbols_[symbolCount_++] = byte;
    literals_[byte].freq++;
    // Counts input bytes, not symbols, because flushBlock() weighs the coded size against the raw
    // size.
    blockBytes_ += 1;
    return symbolCount_ < kBlockSymbols || flushBlock(false);
}

// Takes lengths 3 to 258, which become values 0 to 255 and so fit below the kMatch flag. Length
// 258 gives value 255, length code 28 and symbol 285.
inline bool RleDeflate::match(std::size_t length)
{
    const uint16_t value = static_cast<uint16_t>(length - kMinMatch);
    symbols_[symbolCount_++] = static_cast<uint16_t>(kMatch | value);
    literals_[Static().lengthCode[value] + kLiterals + 1].freq++;
    distances_[0].freq++;
    blockBytes_ += length;
    return symbolCount_ < kBlockSymbols || flushBlock(false);
}

bool RleDeflate::add(const uint8_t* data, std::size_t size)
{
    if (failed_)
        return false;
    if (size == 0)
        return true;
    // The checksum covers the raw input, so it is taken here before any of it is turned into
    // symbols.
    adler_ = Adler32(adler_, data, size);
    std::size_t i = 0;
    if (!started_) {
        started_ = true;
        last_ = data[0];
        i = 1;
        // The first byte has none before it to repeat, so it is a literal whatever follows. The
        // flag and last_ persist, so runs continue across calls.
        if (!literal(last_))
            return false;
    }
    // zlib matches where a byte and the two after it repeat the byte
    // before, for as long as the run goes and at most 258 bytes. So a run
    // of the last byte is counted as it comes, a longest match taken
    // whenever more than one is waiting, and the rest when it ends: one
    // match, or literals when shorter than a match.
    while (i < size) {
        const uint8_t byte = data[i];
        if (byte == last_) {
            // The byte at i is already known to match, hence the 1; the count stops at the end of
            // this call's data and run_ carries it into the next.
            std::size_t length = 1 + RunLength(data + i + 1, size - i - 1, byte);
            i += length;
            // The comparison is strict, so 1 to 258 repeats stay pending for endRun(). With 600
            // repeats, two matches of 258 go out and 84 wait.
            for (run_ += length; run_ > static_cast<std::size_t>(kMaxMatch); run_ -= kMaxMatch)
                if (!match(kMaxMatch))
                    return false;
            continue;
        }
        // The pending run must be queued before the new byte, and last_ must change only
        // afterwards, since endRun() repeats last_ when the run is too short for a match.
        if ((run_ != 0 && !endRun()) || !literal(byte))
            return false;
        last_ = byte;
        ++i;
    }
    return true;
}

// With no input at all this still writes a valid final block holding just the end code: 3 header
// bits and 7 code bits, padded to two bytes.
bool RleDeflate::finish()
{
    if (failed_ || !endRun() || !flushBlock(true))
        return false;
    // The checksum goes out highest byte first, unlike the bit stream, and only after flushBlock()
    // has padded the last block to a whole byte.
    for (int shift = 24; shift >= 0; shift -= 8)
        out_.push_back(static_cast<uint8_t>(adler_ >> shift));
    return true;
}

// The run is at most 258 here because add() has taken off the longer matches. A run of 2 becomes
// two literals, a run of 0 nothing.
bool RleDeflate::endRun()
{
    std::size_t run = run_;
    run_ = 0;
    if (run >= static_cast<std::size_t>(kMinMatch))
        return match(run);
    for (; run > 0; --run)
        if (!literal(last_))
            return false;
    return true;
}

// The value must have no bits set at or above length, since they would be merged into whatever is
// sent next.
void RleDeflate::sendBits(uint32_t value, int length)
{
    // At most 31 bits wait, and a value has at most 16: the buffer never
    // holds more than 47.
    bitBuffer_ |= uint64_t(value) << bitCount_;
    bitCount_ += length;
    if (bitCount_ >= 32) {
        for (int shift = 0; shift < 32; shift += 8)
            out_.push_back(static_cast<uint8_t>(bitBuffer_ >> shift));
        bitBuffer_ >>= 32;
        bitCount_ -= 32;
    }
}

void RleDeflate::windUp()
{
    // Unused high bits of the last byte are zero. Ten waiting bits give two bytes and leave the
    // count at -6, so it is reset below.
    for (; bitCount_ > 0; bitCount_ -= 8, bitBuffer_ >>= 8)
        out_.push_back(static_cast<uint8_t>(bitBuffer_));
    bitBuffer_ = 0;
    bitCount_ = 0;
}

// Sifts the node at k down until neither child is smaller. The heap is 1-based, with the children
// of k at 2k and 2k + 1, and both subtrees must already be in order.
void RleDeflate::pqDownHeap(Node* tree, int k)
{
    // zlib's order of the heap: the smaller frequency, then the smaller depth.
    auto smaller = [&](int n, int m) {
        return tree[n].freq < tree[m].freq || (tree[n].freq == tree[m].freq && depth_[n] <= depth_[m]);
    };
    int v = heap_[k];
    int j = k << 1;
    while (j <= heapLen_) {
        if (j < heapLen_ && smaller(heap_[j + 1], heap_[j]))
            j++;
        if (smaller(v, heap_[j]))
            break;
        heap_[k] = heap_[j];
        k = j;
        j <<= 1;
    }
    heap_[k] = v;
}

// Turns the parent links into code lengths and adds up the block's cost in bits. From heapMax_ on,
// heap_ lists the nodes from the root down, so a parent's length is known before its children's.
// Lengths over the limit are first clamped and then repaired.
void RleDeflate::genBitLen(Tree& t)
{
    Node* tree = t.nodes;
    int overflow = 0;
    std::fill(std::begin(blCount_), std::end(blCount_), uint16_t(0));
    tree[heap_[heapMax_]].len = 0; // the root
    int h = heapMax_ + 1;
    for (; h < kHeapSize; h++) {
        int n = heap_[h];
        int bits = tree[tree[n].dad].len + 1;
        if (bits > t.maxLength) {
            bits = t.maxLength;
            overflow++;
        }
        tree[n].len = static_cast<uint16_t>(bits);
        if (n > t.maxCode)
            continue; // not a leaf
        blCount_[bits]++;
        int xbits = n >= t.base ? t.extra[n - t.base] : 0;
        uint64_t f = tree[n].freq;
        optLen_ += f * static_cast<unsigned>(bits + xbits);
        if (t.fixed)
            staticLen_ += f * static_cast<unsigned>(t.fixed[n].len + xbits);
    }
    if (overflow == 0)
        return;
    // Clamping leaves too many codes for the space available. Each round moves a leaf one level
    // down from the deepest level above the limit that has one, and puts an overflowing leaf
    // beside it. With a limit of 7 and a leaf at 6, level 6 loses one and level 7 gains one net.
    do {
        int bits = t.maxLength - 1;
        while (blCount_[bits] == 0)
            bits--;
        blCount_[bits]--;
        blCount_[bits + 1] += 2;
        blCount_[t.maxLength]--;
        overflow -= 2;
    } while (overflow > 0);
    // The lengths are dealt out again from the longest, walking heap_ back from its end, where the
    // least frequent leaves lie.
    for (int bits = t.maxLength; bits != 0; bits--) {
        int n = blCount_[bits];
        while (n != 0) {
            int m = heap_[--h];
            if (m > t.maxCode)
                continue;
            if (tree[m].len != static_cast<unsigned>(bits)) {
                // The difference can be negative; unsigned wraparound still makes the sum come out
                // right.
                optLen_ += (static_cast<uint64_t>(bits) - tree[m].len) * tree[m].freq;
                tree[m].len = static_cast<uint16_t>(bits);
            }
            n--;
        }
    }
}

// Builds the Huffman tree for one alphabet from its frequencies, leaving length and code in each
// used node and adding the cost to optLen_ and staticLen_. Unused symbols get length 0.
void RleDeflate::buildTree(Tree& t)
{
    Node* tree = t.nodes;
    int maxCode = -1;
    heapLen_ = 0;
    heapMax_ = kHeapSize;
    for (int n = 0; n < t.elems; n++) {
        if (tree[n].freq != 0) {
            heap_[++heapLen_] = maxCode = n;
            depth_[n] = 0;
        } else {
            tree[n].len = 0;
        }
    }
    // At least two codes, even with one symbol or none.
    while (heapLen_ < 2) {
        // Picks a symbol not yet in the heap. With no distances used, codes 0 and 1 are added;
        // with only the end code used, literal 0 is added.
        int node = heap_[++heapLen_] = maxCode < 2 ? ++maxCode : 0;
        tree[node].freq = 1;
        depth_[node] = 0;
        // The added symbol is never sent, yet genBitLen() will count it once, so its cost is taken
        // off beforehand.
        optLen_--;
        if (t.fixed)
            staticLen_ -= t.fixed[node].len;
    }
    t.maxCode = maxCode;
    for (int n = heapLen_ / 2; n >= 1; n--)
        pqDownHeap(tree, n);
    // Inner nodes take the indices from elems up. Each round joins the two least frequent nodes
    // and puts their parent back in the heap.
    int node = t.elems;
    do {
        int n = heap_[1];
        heap_[1] = heap_[heapLen_--];
        pqDownHeap(tree, 1);
        int m = heap_[1];
        // Removed nodes are stacked from the top of heap_ downwards, which gives genBitLen() its
        // order from root to leaves.
        heap_[--heapMax_] = n;
        heap_[--heapMax_] = m;
        tree[node].freq = tree[n].freq + tree[m].freq;
        depth_[node] = static_cast<uint8_t>(std::max(depth_[n], depth_[m]) + 1);
        tree[n].dad = tree[m].dad = static_cast<uint16_t>(node);
        heap_[1] = node++;
        pqDownHeap(tree, 1);
    } while (heapLen_ >= 2);
    heap_[--heapMax_] = heap_[1];
    genBitLen(t);

    // The codes, canonical and bit-reversed for sending.
    uint16_t next[kMaxBits + 1] = {};
    unsigned code = 0;
    for (int bits = 1; bits <= kMaxBits; bits++) {
        code = (code + blCount_[bits - 1]) << 1;
        next[bits] = static_cast<uint16_t>(code);
    }
    for (int n = 0; n <= maxCode; n++) {
        int len = tree[n].len;
        if (len != 0)
            tree[n].code = static_cast<uint16_t>(Reverse(next[len]++, len));
    }
}

// Counts the symbols sendTree() will use to send these lengths. Both group runs by the same rules
// and must change together, or a symbol could be sent without a code. Nine lengths of 8 become an
// 8, a repeat of 6, and two more 8s.
void RleDeflate::scanTree(Node* tree, int maxCode)
{
    int prevlen = -1, nextlen = tree[0].len, count = 0, maxCount = 7, minCount = 4;
    if (nextlen == 0)
        maxCount = 138, minCount = 3;
    // No real length equals this, so the last run ends at maxCode. The slot lies beyond the used
    // codes, and must stay as it is until sendTree() has run.
    tree[maxCode + 1].len = 0xFFFF; // a guard
    for (int n = 0; n <= maxCode; n++) {
        int curlen = nextlen;
        nextlen = tree[n + 1].len;
        if (++count < maxCount && curlen == nextlen)
            continue;
        if (count < minCount)
            lengths_[curlen].freq += static_cast<uint32_t>(count);
        else if (curlen != 0) {
            if (curlen != prevlen)
                lengths_[curlen].freq++;
            lengths_[kRepeat3To6].freq++;
        } else if (count <= 10)
            lengths_[kZeros3To10].freq++;
        else
            lengths_[kZeros11To138].freq++;
        count = 0;
        prevlen = curlen;
        if (nextlen == 0)
            maxCount = 138, minCount = 3;
        else if (curlen == nextlen)
            maxCount = 6, minCount = 3;
        else
            maxCount = 7, minCount = 4;
    }
}

void RleDeflate::sendTree(const Node* tree, int maxCode)
{
    int prevlen = -1, nextlen = tree[0].len, count = 0, maxCount = 7, minCount = 4;
    if (nextlen == 0)
        maxCount = 138, minCount = 3;
    for (int n = 0; n <= maxCode; n++) {
        int curlen = nextlen;
        nextlen = tree[n + 1].len; // the guard scanTree left after the last
        if (++count < maxCount && curlen == nextlen)
            continue;
        if (count < minCount) {
            do
                sendCode(lengths_, curlen);
            while (--count != 0);
        } else if (curlen != 0) {
            if (curlen != prevlen) {
                sendCode(lengths_, curlen);
                // The first of the run was sent as itself, so the repeat covers one fewer: a full
                // run of 7 sends the length and then a repeat of 6, stored as 3 in two bits.
                count--;
            }
            sendCode(lengths_, kRepeat3To6);
            sendBits(static_cast<uint32_t>(count - 3), 2);
        } else if (count <= 10) {
            sendCode(lengths_, kZeros3To10);
            sendBits(static_cast<uint32_t>(count - 3), 3);
        } else {
            sendCode(lengths_, kZeros11To138);
            // Runs of 11 to 138 zeros become 0 to 127, which just fills seven bits.
            sendBits(static_cast<uint32_t>(count - 11), 7);
        }
        count = 0;
        prevlen = curlen;
        if (nextlen == 0)
            maxCount = 138, minCount = 3;
        else if (curlen == nextlen)
            maxCount = 6, minCount = 3;
        else
            maxCount = 7, minCount = 4;
    }
}

// Sends the queued symbols and the end code with the given tables, which must have a code for each
// symbol queued.
void RleDeflate::compress(const Node* literals, const Node* distances)
{
    // The bits are gathered in locals and the bytes in a buffer of the
    // stack, which the compiler keeps apart from out_: a symbol costs a few
    // shifts, and out_ grows a buffer at a time.
    const StaticTables& tables = Static();
    uint64_t bits = bitBuffer_;
    int count = bitCount_;
    uint8_t buffer[4096];
    std::size_t used = 0;
    auto put = [&](uint32_t value, int length) {
        bits |= uint64_t(value) << count;
        count += length;
        if (count >= 32) {
            if constexpr (std::endian::native == std::endian::little) {
                const auto low = static_cast<uint32_t>(bits);
                std::memcpy(buffer + used, &low, 4);
                used += 4;
            } else {
                for (int shift = 0; shift < 32; shift += 8)
                    buffer[used++] = static_cast<uint8_t>(bits >> shift);
            }
            bits >>= 32;
            count -= 32;
        }
    };
    for (std::size_t i = 0; i < symbolCount_; ++i) {
        // A symbol takes at most 15 + 5 + 15 bits, and with 31 waiting that is 66, so one pass
        // writes at most 8 bytes and 16 spare ones are enough.
        if (used > sizeof buffer - 16) {
            out_.insert(out_.end(), buffer, buffer + used);
            used = 0;
        }
        const uint16_t symbol = symbols_[i];
        if (symbol < kMatch) {
            put(literals[symbol].code, literals[symbol].len);
            continue;
        }
        const int value = symbol - kMatch;
        const int code = tables.lengthCode[value] + kLiterals + 1;
        put(literals[code].code, literals[code].len);
        // Length 20 is value 17 with code index 12 and base 16, so symbol 269 is followed by 1 in
        // two bits.
        if (int extra = kLengthExtra[code - kLiterals - 1])
            put(static_cast<uint32_t>(value - tables.baseLength[code - kLiterals - 1]), extra);
        put(distances[0].code, distances[0].len); // distance 1: code 0, no extra bits
    }
    out_.insert(out_.end(), buffer, buffer + used);
    // The members must be current again before sendCode(), which continues from them.
    bitBuffer_ = bits;
    bitCount_ = count;
    sendCode(literals, kEndBlock);
}

// Ends the current block and clears the counts for the next. It returns false, with nothing of
// this block written, when the block does not compress.
bool RleDeflate::flushBlock(bool last)
{
    const StaticTables& tables = Static();
    // The static block's codes as nodes, for compress().
    static const struct FixedNodes {
        Node literal[kLiteralCodes + 2];
        Node distance[kDistanceCodes];
        FixedNodes()
        {
            for (int n = 0; n < kLiteralCodes + 2; ++n)
                literal[n] = {0, Static().literal[n].len, 0, Static().literal[n].code};
            for (int n = 0; n < kDistanceCodes; ++n)
                distance[n] = {0, Static().distance[n].len, 0, Static().distance[n].code};
        }
    } fixedNodes;

    Tree literalTree{literals_, tables.literal, kLengthExtra, kLiterals + 1, kLiteralCodes, kMaxBits};
    Tree distanceTree{distances_, tables.distance, kDistanceExtra, 0, kDistanceCodes, kMaxBits};
    Tree lengthTree{lengths_, nullptr, kLengthTreeExtra, 0, kLengthTreeCodes, kMaxLengthTreeBits};
    // The first two trees come first because scanTree() reads their lengths to get the frequencies
    // for the third.
    buildTree(literalTree);
    buildTree(distanceTree);
    scanTree(literals_, literalTree.maxCode);
    scanTree(distances_, distanceTree.maxCode);
    buildTree(lengthTree);
    // Trailing zero lengths are left out, but at least four are sent, as the 4-bit count field
    // stores the number less 4.
    int maxIndex = kLengthTreeCodes - 1;
    for (; maxIndex >= 3; maxIndex--)
        if (lengths_[kLengthTreeOrder[maxIndex]].len != 0)
            break;
    optLen_ += 3 * (static_cast<uint64_t>(maxIndex) + 1) + 5 + 5 + 4;

    // Adds the 3-bit block header and rounds up to whole bytes.
    uint64_t optBytes = (optLen_ + 3 + 7) >> 3, staticBytes = (staticLen_ + 3 + 7) >> 3;
    if (staticBytes <= optBytes)
        optBytes = staticBytes;
    // A stored block would take the raw bytes plus 4 for its length fields, so coding has to beat
    // that.
    if (blockBytes_ + 4 <= optBytes) {
        failed_ = true; // zlib would store it, if its window still held it
        return false;
    }
    // Equal here means the static form was no larger, so it also wins ties.
    if (staticBytes == optBytes) {
        sendBits((1u << 1) + (last ? 1 : 0), 3);
        compress(fixedNodes.literal, fixedNodes.distance);
    } else {
        int literalCodes = literalTree.maxCode + 1, distanceCodes = distanceTree.maxCode + 1;
        sendBits((2u << 1) + (last ? 1 : 0), 3);
        // Never negative, because the end code is always in use and makes the highest symbol at
        // least 256.
        sendBits(static_cast<uint32_t>(literalCodes - 257), 5);
        sendBits(static_cast<uint32_t>(distanceCodes - 1), 5);
        sendBits(static_cast<uint32_t>(maxIndex + 1 - 4), 4);
        for (int rank = 0; rank <= maxIndex; rank++)
            sendBits(lengths_[kLengthTreeOrder[rank]].len, 3);
        sendTree(literals_, literalCodes - 1);
        sendTree(distances_, distanceCodes - 1);
        compress(literals_, distances_);
    }

    // This also clears the frequencies buildTree() gave to symbols it added, which would otherwise
    // count as real in the next block.
    for (int n = 0; n < kLiteralCodes; n++)
        literals_[n].freq = 0;
    for (int n = 0; n < kDistanceCodes; n++)
        distances_[n].freq = 0;
    for (int n = 0; n < kLengthTreeCodes; n++)
        lengths_[n].freq = 0;
    literals_[kEndBlock].freq = 1;
    optLen_ = staticLen_ = 0;
    symbolCount_ = 0;
    blockBytes_ = 0;
    // Only the final block is padded; the others end mid-byte and the next header follows
    // directly.
    if (last)
        windUp();
    return true;
}

} // namespace gdi::image
