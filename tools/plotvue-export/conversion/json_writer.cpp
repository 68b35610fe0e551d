#include "conversion/json_writer.h"

#include "document/diagram.h"
#include "render/render.h"

#include <plotvue_platform/text_code_page.h>
#include <plotvue_platform/utf8_character.h>

#include <algorithm>
#include <cstring>

namespace plotvue_export {

namespace {

void append_hex_escape(std::string &out, unsigned char byte)
{
    static const char hex[] = "0123456789abcdef";
    out += "\\u00";
    out += hex[byte >> 4];
    out += hex[byte & 15];
}

void append_int(std::string &out, const char *key, int value, bool first = false)
{
    if (!first)
        out += ", ";
    out += '"';
    out += key;
    out += "\": ";
    out += std::to_string(value);
}

// The bytes of node i's text up to its NUL, and of its display line k,
// kept inside the text whatever the line tables hold.
std::string_view node_text(int i)
{
    return std::string_view(nodeText[i], strnlen(nodeText[i], NODE_TEXT_SIZE));
}

std::string_view node_line(int i, int k)
{
    int start = std::clamp<int>(lineStart[i][k], 0, NODE_TEXT_SIZE);
    int length = std::clamp<int>(lineLength[i][k], 0, NODE_TEXT_SIZE - start);
    return std::string_view(nodeText[i] + start, length);
}

// A display line as the characters drawn: the bytes read in the code page,
// in UTF-8, a byte without a character as U+FFFD (it draws the default
// glyph). No character of either code page is a control character.
void append_display_line(std::string &out, std::string_view bytes)
{
    out += '"';
    for (char c : bytes) {
        if (c == '"' || c == '\\')
            out += '\\';
        gdi::AppendTextCharacterUtf8(out, (unsigned char)c);
    }
    out += '"';
}

// What the last drawing measured of node i, and its frame rectangle
// (unscrolled), as the shape pass computes it.
void append_measured_node(std::string &out, int i, int lines)
{
    out += ", \"visible\": ";
    out += IsNodeVisible((int16_t)i) ? "true" : "false";
    append_int(out, "textWidth", nodeTextWidth[i]);
    append_int(out, "textHeight", nodeTextHeight[i]);
    out += ", \"lineWidths\": [";
    for (int k = 0; k < lines; k++) {
        if (k > 0)
            out += ", ";
        out += std::to_string(lineWidth[i][k]);
    }
    int16_t halfWidth = (int16_t)(nodeTextWidth[i] / 2);
    int16_t halfHeight = (int16_t)(nodeTextHeight[i] / 2);
    out += "], \"frame\": [";
    out += std::to_string((int16_t)(nodeX[i] - 4 - halfWidth)) + ", ";
    out += std::to_string((int16_t)(nodeY[i] - 2 - halfHeight)) + ", ";
    out += std::to_string((int16_t)(nodeX[i] + 4 + halfWidth)) + ", ";
    out += std::to_string((int16_t)(nodeY[i] + 2 + halfHeight)) + "]";
}

// One byte of append_json_string.
void append_json_string_byte(std::string &out, unsigned char byte)
{
    switch (byte) {
    case '"': out += "\\\""; break;
    case '\\': out += "\\\\"; break;
    case '\b': out += "\\b"; break;
    case '\f': out += "\\f"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
        if (byte < 0x20 || (byte >= 0x7F && byte < 0xA0)) {
            // Control characters, C1 included, stay readable as escapes.
            append_hex_escape(out, byte);
        } else if (byte < 0x80) {
            out += (char)byte;
        } else {
            // U+00A0 to U+00FF in UTF-8.
            out += (char)(0xC0 | (byte >> 6));
            out += (char)(0x80 | (byte & 0x3F));
        }
    }
}

} // namespace

void append_json_string(std::string &out, std::string_view bytes)
{
    out += '"';
    for (char c : bytes)
        append_json_string_byte(out, (unsigned char)c);
    out += '"';
}

void append_json_name(std::string &out, std::string_view name)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (size_t at = 0; at < name.size();) {
        kernel::window_text::Character c = kernel::window_text::CharacterAt(name, at);
        if (!c.valid) {
            // Each byte of a part that is not UTF-8: U+DC00 plus the byte,
            // as a lone low surrogate, which no character of a name can be.
            for (size_t k = at; k < at + c.length; k++) {
                unsigned char byte = (unsigned char)name[k];
                out += "\\udc";
                out += hex[byte >> 4];
                out += hex[byte & 15];
            }
        } else if (c.length == 1) {
            append_json_string_byte(out, (unsigned char)name[at]);
        } else {
            out.append(name.substr(at, c.length));
        }
        at += c.length;
    }
    out += '"';
}

std::string diagram_json(std::string_view file, bool measured)
{
    const int nodes = std::clamp<int>(nodeCount, 0, MAX_NODES);
    const int links = std::clamp<int>(linkCount, 0, MAX_LINKS);
    std::string out;
    out.reserve(512 + (size_t)nodes * 600 + (size_t)links * 32);

    out += "{\"file\": ";
    append_json_name(out, file);
    out += ",\n ";
    append_int(out, "nodeCount", nodeCount, true);
    append_int(out, "linkCount", linkCount);
    append_int(out, "codePage", gdi::TextCodePageNumber());
    out += ",\n \"nodes\": [";
    for (int i = 0; i < nodes; i++) {
        out += i == 0 ? "\n  " : ",\n  ";
        out += '{';
        append_int(out, "index", i + 1, true);
        out += ", \"text\": ";
        append_json_string(out, node_text(i));
        out += ", \"lines\": [";
        const int lines = std::clamp<int>(nodeLineCount[i], 0, MAX_NODE_LINES);
        for (int k = 0; k < lines; k++) {
            if (k > 0)
                out += ", ";
            append_json_string(out, node_line(i, k));
        }
        out += "], \"displayLines\": [";
        for (int k = 0; k < lines; k++) {
            if (k > 0)
                out += ", ";
            append_display_line(out, node_line(i, k));
        }
        out += "]";
        append_int(out, "shape", nodeShape[i]);
        append_int(out, "x", nodeX[i]);
        append_int(out, "y", nodeY[i]);
        if (measured)
            append_measured_node(out, i, lines);
        out += "}";
    }
    out += nodes > 0 ? "\n ],\n \"links\": [" : "],\n \"links\": [";
    for (int j = 0; j < links; j++) {
        out += j == 0 ? "\n  " : ",\n  ";
        out += '{';
        append_int(out, "first", linkFirst[j], true);
        append_int(out, "second", linkSecond[j]);
        out += "}";
    }
    out += links > 0 ? "\n ]" : "]";
    if (measured)
        out += ",\n \"lineHeight\": " + std::to_string(lineHeight);
    out += "}\n";
    return out;
}

} // namespace plotvue_export
