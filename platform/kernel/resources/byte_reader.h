// Reads little-endian fields from a byte span with every access checked
// against its end. A read past the end fails and leaves the reader failed, so
// a decoder can read a whole structure and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace kernel {

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes, size_t offset = 0)
        : bytes_(bytes), offset_(offset), failed_(offset > bytes.size())
    {
    }

    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }
    size_t offset() const { return offset_; }
    size_t remaining() const { return failed_ ? 0 : bytes_.size() - offset_; }
    bool atEnd() const { return remaining() == 0; }

    uint8_t u8()
    {
        if (!need(1))
            return 0;
        return bytes_[offset_++];
    }
    uint16_t u16()
    {
        if (!need(2))
            return 0;
        uint16_t v = static_cast<uint16_t>(bytes_[offset_] | (bytes_[offset_ + 1] << 8));
        offset_ += 2;
        return v;
    }
    uint32_t u32()
    {
        uint32_t low = u16();
        uint32_t high = u16();
        return failed_ ? 0 : (low | (high << 16));
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }

    // The next count bytes, or an empty span (and failure) when fewer are left.
    std::span<const uint8_t> bytes(size_t count)
    {
        if (!need(count))
            return {};
        auto part = bytes_.subspan(offset_, count);
        offset_ += count;
        return part;
    }

    bool skip(size_t count)
    {
        if (!need(count))
            return false;
        offset_ += count;
        return true;
    }

    // Moves to the next multiple of alignment, counted from the start of the
    // span. Running past the end by padding alone is not a failure: the end
    // of the data may stand in for the padding.
    void align(size_t alignment)
    {
        if (failed_)
            return;
        size_t next = (offset_ + alignment - 1) / alignment * alignment;
        offset_ = next < bytes_.size() ? next : bytes_.size();
    }

    // A zero-terminated UTF-16 string; fails when the terminator is missing.
    std::u16string utf16z()
    {
        std::u16string text;
        for (;;) {
            uint16_t c = u16();
            if (failed_)
                return {};
            if (c == 0)
                return text;
            text.push_back(static_cast<char16_t>(c));
        }
    }

    void fail() { failed_ = true; }

private:
    bool need(size_t count)
    {
        if (failed_ || bytes_.size() - offset_ < count) {
            failed_ = true;
            return false;
        }
        return true;
    }

    std::span<const uint8_t> bytes_;
    size_t offset_;
    bool failed_;
};

} // namespace kernel
