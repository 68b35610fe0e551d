// Numbers on a page: with the nearest decimal (PDF content), the same
// digits as printf's "%.*f" with its trailing zeros dropped, on the fast
// path (exact products) and off it; with the scaled rounding (SVG), ties
// away from zero; neither writes an exponent, "-0" or a locale's comma.
#include "platform/gdi/page/page_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

using gdi::PageRounding;

std::string Number(double value, int decimals, PageRounding rounding = PageRounding::NearestDecimal)
{
    std::string out;
    gdi::AppendPageNumber(out, value, decimals, rounding);
    return out;
}

// printf's digits, trailing zeros and a bare point left out, "-0" as "0".
std::string Reference(double value, int decimals)
{
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.*f", decimals, value);
    std::string text = digits;
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    return text == "-0" ? "0" : text;
}

TEST(PageNumber, NearestDecimal)
{
    // clang-format off
    struct Case {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0, 3, "0"},
        {-0.0, 3, "0"},
        {-0.0001, 3, "0"},
        {12, 3, "12"},
        {0.75, 3, "0.75"},
        {-524.25, 6, "-524.25"},
        {0.0625, 3, "0.062"},  // a tie goes to the even digit
        {0.1875, 3, "0.188"},
        {1.0005, 3, "1"},      // the double's decimal is 1.000499...
        {200 / 255.0, 6, "0.784314"},
        {10.30872509, 6, "10.308725"},
        {1e12, 3, "0"},        // beyond any page
        {NAN, 3, "0"},
        {INFINITY, 3, "0"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}

// Every point of a path's grid (1/256 point) across a large page, and
// arbitrary doubles, as printf writes them.
TEST(PageNumber, NearestDecimalAsPrintfWritesIt)
{
    for (int k = -300000; k <= 300000; k += 7)
        ASSERT_EQ(Number(k / 256.0, 3), Reference(k / 256.0, 3)) << k;
    std::mt19937_64 random(14);
    std::uniform_real_distribution<double> values(-20000, 20000);
    for (int i = 0; i < 100000; ++i) {
        double value = values(random);
        for (int decimals : {3, 6, 9})
            ASSERT_EQ(Number(value, decimals), Reference(value, decimals)) << value;
    }
}

TEST(PageNumber, ScaledHalfAway)
{
    // clang-format off
    struct Case {
        double value;
        const char* expected;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {-0.0004, "0"},
        {12, "12"},
        {-5, "-5"},
        {13.745, "13.745"},
        {0.0625, "0.063"},     // a tie goes away from zero
        {-0.0625, "-0.063"},
        {1.0005, "1.001"},     // the scaled value, 1000.5, not the double's decimal, 1.000499...
        {0.5, "0.5"},
        {1e12, "1000000000000"}, // no limit: SVG coordinates are clipped before
        {NAN, "0"},
        {-INFINITY, "0"},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(Number(c.value, 3, PageRounding::ScaledHalfAway), c.expected) << c.value;
}

// Decimals outside what a page writes are held to 0 and 9.
TEST(PageNumber, DecimalsAreBounded)
{
    for (PageRounding rounding : {PageRounding::NearestDecimal, PageRounding::ScaledHalfAway}) {
        EXPECT_EQ(Number(2.5, -1, rounding), rounding == PageRounding::NearestDecimal ? "2" : "3");
        EXPECT_EQ(Number(0.1234567891234, 12, rounding), "0.123456789");
    }
}

} // namespace
