/*
 * Encodes UTF-8 text as a PDF string token: text wholly of printable ASCII is copied with escapes,
 * and anything else is decoded to code points and written as UTF-16 in hexadecimal.
 */
#include "platform/gdi/pdf/pdf_text_string.h"

#include <cstdint>
#include <vector>

namespace gdi::pdf {

namespace {

// The characters of UTF-8 text; a byte that starts no valid sequence is
// U+FFFD.
std::vector<uint32_t> Characters(const std::string& utf8)
{
    std::vector<uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto byte = static_cast<uint8_t>(utf8[i]);
        int extra = byte < 0x80             ? 0
                    : (byte & 0xE0) == 0xC0 ? 1
                    : (byte & 0xF0) == 0xE0 ? 2
                    : (byte & 0xF8) == 0xF0 ? 3
                                            : -1;
        uint32_t c = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        // A sequence cut off by the end of the string fails here, before its missing bytes would
        // be read.
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<uint8_t>(utf8[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        // The least code point for each length; a smaller one is an overlong form, such as C0 80
        // for zero.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out.push_back(0xFFFD);
            // Only one byte is skipped, so E2 41 gives U+FFFD and then still "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

} // namespace

std::string PdfTextString(const std::string& utf8)
{
    bool plain = true;
    // Bytes from 0x80 up fail whether char is signed or not; empty text stays plain and gives
    // "()".
    for (char c : utf8)
        plain = plain && c >= 0x20 && c < 0x7F;
    if (plain) {
        std::string out = "(";
        for (char c : utf8) {
            if (c == '(' || c == ')' || c == '\\')
                out += '\\';
            out += c;
        }
        return out + ')';
    }
    static const char kHex[] = "0123456789ABCDEF";
    std::string out = "<FEFF";
    auto unit = [&](uint32_t u) {
        for (int shift = 12; shift >= 0; shift -= 4)
            out += kHex[u >> shift & 15];
    };
    for (uint32_t c : Characters(utf8)) {
        if (c >= 0x10000) {
            // A surrogate pair: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00.
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out + '>';
}

} // namespace gdi::pdf
