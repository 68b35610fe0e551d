// A zlib stream of run-length matches, byte for byte what zlib's deflate
// makes at level 6 with the Z_RLE strategy, a 32 KiB window and memLevel 8
// once every byte has been handed to it: a byte that repeats the one before
// it at least three times over is matched at distance 1 (up to 258 bytes),
// any other is a literal; a block ends after 16,383 symbols and at the end;
// each block takes the static or the dynamic codes, whichever is shorter,
// with the code trees built as zlib builds them. zlib keeps a window and a
// hash table up to date as the data goes through, which run-length matching
// never reads; here the data is only looked at once, a run at a time, and
// a run still going at the end of one add() goes on in the next.
//
// zlib stores a block uncompressed when that is no longer, but only while
// the block's bytes are still in its window, which depends on how the data
// was handed over. So a stream with such a block is not made: add() and
// finish() then return false, and the caller compresses with zlib itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gdi::image {

class RleDeflate {
public:
    // The stream is appended to `out`.
    explicit RleDeflate(std::vector<uint8_t>& out);

    // The next bytes of the data.
    bool add(const uint8_t* data, std::size_t size);
    // Ends the data: the last block, then the Adler-32 of the data.
    bool finish();

private:
    // A block's symbols, one a uint16_t: a literal byte, or kMatch plus a
    // match's length less 3.
    static constexpr uint16_t kMatch = 0x100;
    struct Node {
        uint32_t freq = 0;
        uint16_t len = 0;
        uint16_t dad = 0;
        uint16_t code = 0;
    };
    struct Tree;

    // A literal byte, or a match of 3 to 258 bytes; false when the block
    // that fills cannot be made.
    bool literal(uint8_t byte);
    bool match(std::size_t length);
    // Ends the run waiting after last_: a match, or literals when shorter
    // than a match.
    bool endRun();
    bool flushBlock(bool last);
    void sendBits(uint32_t value, int length);
    void sendCode(const Node* tree, int code) { sendBits(tree[code].code, tree[code].len); }
    void compress(const Node* literals, const Node* distances);
    void scanTree(Node* tree, int maxCode);
    void sendTree(const Node* tree, int maxCode);
    void buildTree(Tree& tree);
    void genBitLen(Tree& tree);
    void pqDownHeap(Node* tree, int k);
    void windUp();

    std::vector<uint8_t>& out_;
    bool started_ = false; // a byte has been taken
    uint8_t last_ = 0;     // the last byte taken as a symbol of its own
    std::size_t run_ = 0;  // the bytes after it that repeat it, not yet matched
    uint32_t adler_ = 1;
    std::size_t blockBytes_ = 0;
    std::unique_ptr<uint16_t[]> symbols_; // room for a block's, unwritten until used
    std::size_t symbolCount_ = 0;
    uint64_t bitBuffer_ = 0;
    int bitCount_ = 0;
    bool failed_ = false;

    Node literals_[2 * 286 + 1];
    Node distances_[2 * 30 + 1];
    Node lengths_[2 * 19 + 1];
    int heap_[2 * 286 + 1];
    int heapLen_ = 0;
    int heapMax_ = 0;
    uint8_t depth_[2 * 286 + 1];
    uint16_t blCount_[16];
    uint64_t optLen_ = 0;
    uint64_t staticLen_ = 0;
};

} // namespace gdi::image
