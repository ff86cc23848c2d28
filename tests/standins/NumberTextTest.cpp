// Numbers as the server writes them as text without a format.

#include "standins/wire/NumberText.h"

#include <gtest/gtest.h>

TEST(StandinNumberText, DecimalsWithoutLeadingZeroAndWideNumbersWithExponent)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {0.063, ".063"},
        {-0.5, "-.5"},
        {0, "0"},
        {7, "7"},
        {-12.25, "-12.25"},
        {1e20, "100000000000000000000"},
        {0.1 + 0.2, ".3"}, // the double's own 15 digits
        {1.0 / 3, ".333333333333333"},
        {123456789.125, "123456789.125"},
        {1e-5, ".00001"},
        // Past 40 characters the server writes a mantissa padded to the full width and an exponent.
        {1e50, "1.0000000000000000000000000000000000E+50"},
        {1.5e-50, "1.5000000000000000000000000000000000E-50"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(standin::numberText(c.value), c.text) << c.text;
}
