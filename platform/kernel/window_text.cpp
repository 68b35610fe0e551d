#include "platform/kernel/window_text.h"

#include <plotvue_platform/utf8_character.h>

#include <algorithm>
#include <cstring>

namespace kernel::window_text {

namespace {

constexpr bool IsContinuation(uint8_t byte)
{
    return (byte & 0xC0) == 0x80;
}

// The bytes a lead byte needs after it, and the range its first
// continuation byte must lie in (the later ones are 0x80-0xBF); 0 for a
// byte that starts no sequence of more than itself.
struct Lead {
    int following;
    uint8_t low, high;
};

constexpr Lead LeadOf(uint8_t byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F}; // not the halves of surrogate pairs
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F}; // up to U+10FFFF
    return {0, 0, 0};
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace

Character CharacterAt(std::string_view text, std::size_t position)
{
    if (position >= text.size())
        return {};
    auto byte = static_cast<uint8_t>(text[position]);
    if (byte < 0x80)
        return {1, byte, true};
    Lead lead = LeadOf(byte);
    if (lead.following == 0)
        return {1, kReplacement, false};
    char32_t c = byte & (0x3F >> lead.following);
    std::size_t length = 1;
    for (int k = 0; k < lead.following; ++k) {
        if (position + length >= text.size())
            return {length, kReplacement, false};
        auto next = static_cast<uint8_t>(text[position + length]);
        uint8_t low = k == 0 ? lead.low : 0x80;
        uint8_t high = k == 0 ? lead.high : 0xBF;
        if (next < low || next > high)
            return {length, kReplacement, false};
        c = (c << 6) | (next & 0x3F);
        ++length;
    }
    return {length, c, true};
}

std::size_t PreviousCharacterStart(std::string_view text, std::size_t position)
{
    position = std::min(position, text.size());
    if (position == 0)
        return 0;
    // Every byte that is no continuation byte starts a character, and no
    // character is longer than four bytes: step forward from the nearest
    // such byte (or the start) within the four bytes before position.
    std::size_t from = position;
    for (std::size_t k = 1; k <= 4 && k <= position; ++k) {
        if (!IsContinuation(static_cast<uint8_t>(text[position - k])) || k == position) {
            from = position - k;
            break;
        }
    }
    if (from == position)
        return position - 1; // a continuation byte no lead byte reaches
    std::size_t start = from;
    for (std::size_t p = from; p < position;) {
        start = p;
        p += CharacterAt(text, p).length;
    }
    return start;
}

std::size_t CutLength(std::string_view text, std::size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // The start of the character that holds the byte at limit: limit itself
    // when one starts there, else the start of the one a cut would split.
    return PreviousCharacterStart(text, limit + 1);
}

std::size_t CopyCut(char* buffer, std::size_t size, std::string_view text)
{
    if (!buffer || size == 0)
        return 0;
    std::size_t n = CutLength(text, size - 1);
    std::memmove(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

std::u16string ToUtf16(std::string_view text, std::vector<std::size_t>* offsets)
{
    std::u16string out;
    out.reserve(text.size());
    if (offsets) {
        offsets->clear();
        offsets->reserve(text.size() + 1);
    }
    for (std::size_t p = 0; p < text.size();) {
        Character c = CharacterAt(text, p);
        if (c.codePoint >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((c.codePoint - 0x10000) & 0x3FF)));
            if (offsets)
                offsets->insert(offsets->end(), 2, p);
        } else {
            out.push_back(static_cast<char16_t>(c.codePoint));
            if (offsets)
                offsets->push_back(p);
        }
        p += c.length;
    }
    if (offsets)
        offsets->push_back(text.size());
    return out;
}

std::string FromUtf16(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string WellFormed(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size();) {
        Character c = CharacterAt(text, p);
        if (c.valid)
            out.append(text.substr(p, c.length));
        else
            AppendUtf8(out, kReplacement);
        p += c.length;
    }
    return out;
}

} // namespace kernel::window_text
