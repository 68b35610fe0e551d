// Appends SVG elements to a document body, one element at a time, with
// XML escaping of attribute values and text. Numbers are written in
// plain decimal (at most three decimals, no exponent: page_number.h), so
// any reader parses them.
//
// The body is bounded: once it would grow past its limit, nothing more is
// appended and full() says so; a document cut short is never handed out
// as whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace gdi {

class SvgElementWriter {
public:
    explicit SvgElementWriter(std::size_t limit) : limit_(limit) {}

    // Starts an element: "<name".
    void begin(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void attribute(std::string_view name, int64_t value);
    void attribute(std::string_view name, double value);
    // Starts a value of numbers separated by spaces, or by commas within a
    // pair ("x,y x,y"): begin it, add the numbers, end it.
    void beginList(std::string_view name);
    void listNumber(double value, bool pairWithPrevious = false);
    void endList();
    // Ends the element as empty ("/>").
    void end();
    // Ends the element with the UTF-8 text as its content ("...>text</name>").
    void endWithText(std::string_view name, std::string_view utf8);

    bool full() const { return full_; }
    const std::string& body() const { return body_; }
    // Hands the body over; the writer is empty afterwards.
    std::string take();

    // "#rrggbb".
    static std::string color(uint32_t colorref);
    static void appendNumber(std::string& out, double value);

private:
    void append(std::string_view text);
    void appendEscaped(std::string_view text);

    std::size_t limit_;
    std::string body_;
    bool full_ = false;
    bool listEmpty_ = true;
};

} // namespace gdi
