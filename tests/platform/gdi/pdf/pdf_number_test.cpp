// Numbers in a page's content: the same digits as printf's "%.*f" with its
// trailing zeros dropped, on the fast path (exact products) and off it.
#include "platform/gdi/pdf/pdf_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>

namespace {

std::string Number(double value, int decimals)
{
    std::string out;
    gdi::pdf::AppendNumber(out, value, decimals);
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

TEST(PdfNumber, Cases)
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
TEST(PdfNumber, AsPrintfWritesThem)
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

} // namespace
