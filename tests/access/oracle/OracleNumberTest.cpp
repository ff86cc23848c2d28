#include "access/oracle/OracleNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(OracleNumber, VarnumToText)
{
    struct Case
    {
        const char *expected;
        std::vector<uint8_t> varnum; // length byte, exponent byte, base-100 mantissa
    };
    const Case cases[] = {
        {"0", {1, 0x80}},
        {"0.5", {2, 0xC0, 51}},
        {"0.05", {2, 0xC0, 6}},
        {"0.0005", {2, 0xBF, 6}},
        {"12.5", {3, 0xC1, 13, 51}},
        {"5", {2, 0xC1, 6}},
        {"10", {2, 0xC1, 11}},
        {"100", {2, 0xC2, 2}},
        {"1000", {2, 0xC2, 11}},
        {"1000000", {2, 0xC4, 2}},
        {"10.01", {3, 0xC1, 11, 2}},
        {"123456.789", {5, 0xC3, 13, 35, 57, 79, 91}},
        {"-5", {3, 0x3E, 96, 102}},
        {"-12.5", {4, 0x3E, 89, 51, 102}},
        {"-0.5", {3, 0x3F, 51, 102}},
        {"-100", {3, 0x3D, 100, 102}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<uint8_t> bytes = c.varnum;
        bytes[0] = static_cast<uint8_t>(bytes.size() - 1);
        char out[kOracleNumberTextMax];
        size_t n = OracleVarnumToText(bytes.data(), out);
        EXPECT_EQ(std::string(out, n), c.expected);
        EXPECT_EQ(out[n], '\0');
    }
}
