#pragma once

#include <cstddef>
#include <cstdint>

// Decimal text of an Oracle NUMBER in VARNUM form (byte 0 the count of bytes that follow, then the
// exponent byte and the base-100 mantissa): no exponent, no trailing zeros, "0." before a fraction.
// out needs room for kOracleNumberTextMax bytes; answers the characters written (out is NUL-terminated).
constexpr size_t kOracleNumberTextMax = 176;
size_t OracleVarnumToText(const uint8_t *varnum, char *out);
