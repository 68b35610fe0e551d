/*
 * Builds the markup in one string, and each piece goes through append, which holds the body to its
 * limit. Elements come from calls in a fixed order: begin, then attributes or a beginList,
 * listNumber, endList group, then end or endWithText. Nothing checks that order, so the caller
 * must keep it. Once a piece is refused the writer stays full, even after take.
 */
#include "platform/gdi/svg/svg_element_writer.h"

#include "platform/gdi/page/page_number.h"

#include <cstdio>

namespace gdi {

void SvgElementWriter::append(std::string_view text)
{
    if (full_)
        return;
    // The body never exceeds the limit, so this subtraction cannot wrap, as a sum of the two sizes
    // could. A piece that does not fit is dropped whole.
    if (text.size() > limit_ - body_.size()) {
        full_ = true;
        return;
    }
    body_.append(text);
}

void SvgElementWriter::appendEscaped(std::string_view text)
{
    // Runs between special characters are copied in one piece: a&b goes out as a, the entity, then
    // b.
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char* entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"': entity = "&quot;"; break;
        default: continue;
        }
        append(text.substr(from, i - from));
        append(entity);
        from = i + 1;
    }
    append(text.substr(from));
}

void SvgElementWriter::appendNumber(std::string& out, double value)
{
    // Device coordinates stay far below the range where thousandths lose
    // whole units.
    AppendPageNumber(out, value, 3, PageRounding::ScaledHalfAway);
}

void SvgElementWriter::begin(std::string_view name)
{
    append("<");
    append(name);
}

void SvgElementWriter::attribute(std::string_view name, std::string_view value)
{
    append(" ");
    append(name);
    append("=\"");
    appendEscaped(value);
    append("\"");
}

void SvgElementWriter::attribute(std::string_view name, int64_t value)
{
    attribute(name, std::to_string(value));
}

void SvgElementWriter::attribute(std::string_view name, double value)
{
    std::string text;
    appendNumber(text, value);
    attribute(name, text);
}

void SvgElementWriter::beginList(std::string_view name)
{
    append(" ");
    append(name);
    append("=\"");
    listEmpty_ = true;
}

void SvgElementWriter::listNumber(double value, bool pairWithPrevious)
{
    std::string text;
    // The separator goes before each number but the first: 1, 2 paired, 3, 4 paired gives 1,2 3,4.
    if (!listEmpty_)
        text += pairWithPrevious ? ',' : ' ';
    appendNumber(text, value);
    append(text);
    listEmpty_ = false;
}

void SvgElementWriter::endList()
{
    append("\"");
}

void SvgElementWriter::end()
{
    append("/>\n");
}

void SvgElementWriter::endWithText(std::string_view name, std::string_view utf8)
{
    append(">");
    appendEscaped(utf8);
    append("</");
    append(name);
    append(">\n");
}

std::string SvgElementWriter::take()
{
    std::string body = std::move(body_);
    // A moved-from string has no guaranteed content, so it is emptied explicitly.
    body_.clear();
    return body;
}

std::string SvgElementWriter::color(uint32_t colorref)
{
    // Red is the lowest byte of a COLORREF: 0x00FF8000 becomes #0080ff, seven characters and the
    // terminator.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", colorref & 0xFF, (colorref >> 8) & 0xFF,
                  (colorref >> 16) & 0xFF);
    return buffer;
}

} // namespace gdi
