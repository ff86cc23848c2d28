// Reals as the stand-in writes them (fetched as text, and read back into NUMBER bytes): what printf's
// "%.15g" writes, for every real.

#include "standins/wire/Wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string printed(double d)
{
    char buf[64];
    snprintf(buf, sizeof buf, "%.15g", d);
    return buf;
}

std::string written(double d)
{
    char buf[64];
    return std::string(buf, standin::realText(d, buf));
}

} // namespace

TEST(StandinRealText, WritesWhatPrintfWrites)
{
    const double cases[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 12.5, 100.0, 0.1, 0.01, 0.001, 1e-4, 1e-5, 0.1 + 0.2, 1.0 / 3, 2.0 / 3,
        // around the switch to the exponent form and the bounds of the quick path
        1e14, 1e15, 999999999999999.0, 999999999999999.5, 9999999999999995.0, 1e-13, 9.99999999999999e-14,
        1e-14, 123456789012345.0, 1234567890123456.0, 0.000123456789012345,
        // ties at the 16th digit, exactly representable
        1.0000000000000005, 4503599627370496.5, 0.125, 1125899906842624.125,
        // far out, tiny and special
        1e300, -1e-300, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(), 5e-320, INFINITY, -INFINITY, NAN};
    for (double d : cases)
        EXPECT_EQ(written(d), printed(d)) << std::hexfloat << d;
}

TEST(StandinRealText, WritesWhatPrintfWritesForGeneratedReals)
{
    // Money-like amounts, binary fractions, and reals spread over every exponent of the quick path and
    // beyond it.
    std::mt19937_64 random(16);
    std::uniform_real_distribution<double> mantissa(1, 10);
    int mismatches = 0;
    for (int i = 0; i < 50000 && mismatches < 10; ++i) {
        const int64_t k = static_cast<int64_t>(random() % 2000000000000000ULL) - 1000000000000000LL;
        uint64_t bits = random();
        double any;
        memcpy(&any, &bits, sizeof any);
        const double reals[] = {static_cast<double>(k % 10000000) / 100.0, static_cast<double>(k) / 1024.0,
                                static_cast<double>(k) * 1e-13,
                                mantissa(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20), any};
        for (double d : reals)
            if (written(d) != printed(d)) {
                ++mismatches;
                ADD_FAILURE() << std::hexfloat << d << ": " << written(d) << " printed " << printed(d);
            }
    }
}

TEST(StandinRealText, DigitsAreTheWrittenOnes)
{
    const struct
    {
        double value;
        bool quick;
        const char *digits;
        int exponent;
    } cases[] = {
        {12.5, true, "125", 1},
        {-0.001, true, "1", -3},
        {0.1 + 0.2, true, "3", -1},
        {1e20, true, "1", 20},
        {2.0 / 3, true, "666666666666667", -1},
        {999999999999999.75, true, "1", 15}, // rounds up into the next power of ten
        {999999999999999.5, false, "", 0},   // a tie: the library rounds it
        // amounts of a few decimals, and just past what their shortcut takes
        {100.0, true, "1", 2},
        {0.0001, true, "1", -4},
        {-123.4567, true, "1234567", 2},
        {0.00001234, true, "1234", -5},
        {1e14 + 0.5, false, "", 0},
        {0.0, false, "", 0},
        {INFINITY, false, "", 0},
    };
    for (const auto &c : cases) {
        bool negative = false;
        char digits[16];
        int count = 0, exponent = 0;
        ASSERT_EQ(standin::realDigits15(c.value, negative, digits, count, exponent), c.quick) << c.value;
        if (!c.quick)
            continue;
        EXPECT_EQ(std::string(digits, static_cast<size_t>(count)), c.digits) << c.value;
        EXPECT_EQ(exponent, c.exponent) << c.value;
        EXPECT_EQ(negative, c.value < 0) << c.value;
    }
}
