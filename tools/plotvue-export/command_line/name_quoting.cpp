#include "command_line/name_quoting.h"

#include <plotvue_platform/utf8_character.h>

#include <cstdio>

namespace plotvue_export {

namespace {

using kernel::window_text::Character;
using kernel::window_text::CharacterAt;

// Characters a terminal does not show as themselves: C0 and C1 controls,
// DEL, the line and paragraph separators, and the marks that turn the
// direction of the text after them.
bool printable(uint32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return false;
    if (c == 0x2028 || c == 0x2029 || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return false;
    return true;
}

// The bytes [at, at + length) as one $'...' piece.
void append_escaped(std::string &out, std::string_view bytes)
{
    out += "$'";
    for (char c : bytes) {
        switch (c) {
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\v': out += "\\v"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default: {
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            out += octal;
        }
        }
    }
    out += '\'';
}

// Splits text into printable runs and the bytes between them; each run
// goes to plain(), each stretch of other bytes to escaped().
template <typename Plain, typename Escaped>
void split(std::string_view text, Plain plain, Escaped escaped)
{
    size_t at = 0;
    while (at < text.size()) {
        size_t start = at;
        for (Character c; at < text.size() && (c = CharacterAt(text, at)).valid && printable(c.codePoint);)
            at += c.length;
        if (at > start)
            plain(text.substr(start, at - start));
        start = at;
        for (Character c; at < text.size() && !((c = CharacterAt(text, at)).valid && printable(c.codePoint));)
            at += c.length;
        if (at > start)
            escaped(text.substr(start, at - start));
    }
}

bool needs_quoting(std::string_view text)
{
    bool needed = false;
    split(
        text, [](std::string_view) {}, [&](std::string_view) { needed = true; });
    return needed;
}

} // namespace

std::string quoted_name(std::string_view name)
{
    if (!needs_quoting(name))
        return std::string(name);
    std::string out;
    split(
        name,
        [&](std::string_view run) {
            out += '\'';
            for (char c : run)
                out += c == '\'' ? std::string("'\\''") : std::string(1, c);
            out += '\'';
        },
        [&](std::string_view bytes) { append_escaped(out, bytes); });
    return out;
}

std::string one_line(std::string_view text)
{
    if (!needs_quoting(text))
        return std::string(text);
    std::string out;
    split(
        text, [&](std::string_view run) { out += run; }, [&](std::string_view bytes) { append_escaped(out, bytes); });
    return out;
}

} // namespace plotvue_export
