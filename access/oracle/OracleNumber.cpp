/*
 * Turns the base-100 digits of a VARNUM into decimal text, writing the zeros and the point that
 * the exponent calls for.
 */
#include "access/oracle/OracleNumber.h"

size_t OracleVarnumToText(const uint8_t *v, char *out)
{
    size_t n = 0;
    unsigned L = v[0];
    if (L <= 1 || L > 21) {
        out[n++] = '0';
        out[n] = 0;
        return n;
    }
    bool positive = (v[1] & 0x80) != 0;
    int e = (positive ? v[1] : static_cast<uint8_t>(~v[1])) & 0x7F;
    int m = static_cast<int>(L) - 1;
    // A negative mantissa may close with the byte 102, which is a mark and not a digit.
    if (!positive && v[L] == 102)
        --m;
    // The number of digit pairs before the decimal point: bytes 4, 194, 2, 24, 46 give e = 66, d =
    // 2 and pairs 1, 23, 45, so the text is 123.45.
    int d = e - 64;
    bool atLeastOne = e >= 65;
    if (!positive)
        out[n++] = '-';
    if (e < 65) {
        for (int k = 0; k < 65 - e; ++k) {
            out[n++] = '0';
            out[n++] = k == 0 ? '.' : '0';
        }
    }
    for (int j = 0; j < m; ++j) {
        int pair = positive ? v[2 + j] - 1 : 101 - v[2 + j];
        if (pair == -1)
            break;
        if (atLeastOne && j == d)
            out[n++] = '.';
        if (!(atLeastOne && j == 0 && pair < 10))
            out[n++] = static_cast<char>('0' + pair / 10);
        if (!(pair % 10 == 0 && j == m - 1 && d < m))
            out[n++] = static_cast<char>('0' + pair % 10);
    }
    if (e >= 66 && d > m)
        for (int k = 0; k < d - m; ++k) {
            out[n++] = '0';
            out[n++] = '0';
        }
    out[n] = 0;
    return n;
}
