// FormatFixedPoint writes and returns what the C library's snprintf does for
// the formats cairo prints a page's numbers with, and takes no others.
#include "platform/gdi/vector/fixed_point_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

int Ours(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = gdi::FormatFixedPoint(buffer, size, format, args);
    va_end(args);
    return n;
}

int Libc(char* buffer, std::size_t size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

// The values cairo prints: coordinates in points (multiples of a device
// pixel's size, some tiny), random bit patterns, ties and limits.
std::vector<double> Values()
{
    std::vector<double> values = {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 0.125, 1e-7, -1e-7, 0.1, 0.09999999999999999,
                                  841.889764, 595.275591, 1e15, 1e300, -1.7976931348623157e308,
                                  std::numeric_limits<double>::denorm_min(), 123456.0000005,
                                  // exact halves of the last digit at 6 and 3 decimals, and at 0
                                  1.0 / 128, 3.0 / 128, -101.0 / 128, 0.0625, 0.1875, 1e6 + 0.5, 18446744073709.5};
    std::mt19937_64 random(14);
    for (int i = 0; i < 20000; ++i) {
        uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (std::isfinite(d))
            values.push_back(d);
        values.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000) - 1000000) * 0.24);
        values.push_back(std::ldexp(static_cast<double>(random() % 1000000), -static_cast<int>(random() % 70)));
    }
    return values;
}

TEST(FixedPointFormat, WritesWhatTheCLibraryWrites)
{
    char ours[512], libc[512];
    for (double value : Values()) {
        for (std::size_t size : {sizeof ours, std::size_t(8), std::size_t(1)}) {
            int n = Ours(ours, size, "%f", value);
            ASSERT_EQ(n, Libc(libc, size, "%f", value)) << value;
            ASSERT_STREQ(ours, libc) << value << " in " << size;
            n = Ours(ours, size, "%.18f", value);
            ASSERT_EQ(n, Libc(libc, size, "%.18f", value)) << value;
            ASSERT_STREQ(ours, libc) << value << " in " << size;
        }
        for (int precision : {0, 3, 7, 24, 40}) {
            int n = Ours(ours, sizeof ours, "%.*f", precision, value);
            ASSERT_EQ(n, Libc(libc, sizeof libc, "%.*f", precision, value)) << value;
            ASSERT_STREQ(ours, libc) << value << " at " << precision;
        }
    }
    // No room at all: only the length comes back.
    EXPECT_EQ(Ours(nullptr, 0, "%f", 3.25), 8);
}

TEST(FixedPointFormat, LeavesEverythingElseToTheCLibrary)
{
    char buffer[64] = "untouched";
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%g", 1.5), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%f ", 1.5), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%.3f", 1.5), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%d", 7), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%f", std::nan("")), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%f", -HUGE_VAL), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%.*f", 41, 1.5), -1);
    EXPECT_EQ(Ours(buffer, sizeof buffer, "%.*f", -1, 1.5), -1);
    EXPECT_STREQ(buffer, "untouched");
}

} // namespace

// The C library's fortified snprintf, as cairo calls it; this test program
// links the definition plotvue-export carries.
extern "C" int __snprintf_chk(char* s, std::size_t maxlen, int flag, std::size_t slen, const char* format,
                              ...) noexcept;

namespace {

TEST(CairoNumberPrinting, OurFormatsAndTheRestAsBefore)
{
    char buffer[32];
    EXPECT_EQ(__snprintf_chk(buffer, sizeof buffer, 1, sizeof buffer, "%.*f", 2, 0.125), 4);
    EXPECT_STREQ(buffer, "0.12");
    EXPECT_EQ(__snprintf_chk(buffer, 6, 1, sizeof buffer, "%f", -12.5), 10);
    EXPECT_STREQ(buffer, "-12.5");
    EXPECT_EQ(__snprintf_chk(buffer, sizeof buffer, 1, sizeof buffer, "%d %s %g", 42, "pt", 1.5), 9);
    EXPECT_STREQ(buffer, "42 pt 1.5");
    EXPECT_EQ(__snprintf_chk(buffer, sizeof buffer, 1, sizeof buffer, "%f", std::nan("")), 3);
    EXPECT_STREQ(buffer, "nan");
}

} // namespace
