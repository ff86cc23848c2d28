/*
 * Holds two constant tables with one entry per byte value, so folding or classifying a byte is a
 * single lookup without locale. Both must be indexed with an unsigned byte, because a negative
 * char would read before the table. The class table spells out only its first 128 entries; the
 * rest are zero, so bytes from 0x80 up have no class.
 */
#include "DParser/src/common/dparser_util.h"

/* ASCII case map: only A-Z change. */
#define R16(b)                                                                                               \
    b + 0, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7, b + 8, b + 9, b + 10, b + 11, b + 12, b + 13,    \
        b + 14, b + 15
/* Rows must keep their order, since position is the byte value: four R16 blocks fill 0 to 63, then
   64 stands alone, so entry 65 ('A') holds 'a'. */
const unsigned char DParserUpperToLower[256] = {
    R16(0),   R16(16),  R16(32),  R16(48),  64,       'a',     'b',     'c',      'd',      'e',
    'f',      'g',      'h',      'i',      'j',      'k',     'l',     'm',      'n',      'o',
    'p',      'q',      'r',      's',      't',      'u',     'v',     'w',      'x',      'y',
    'z',      91,       92,       93,       94,       95,      R16(96), R16(112), R16(128), R16(144),
    R16(160), R16(176), R16(192), R16(208), R16(224), R16(240)};

/* 0x01 space, 0x02 letter, 0x04 digit, 0x08 hex digit, 0x20 lower-case letter. */
const unsigned char DParserCtypeMap[256] = {
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0x01, 0x01, 0x01, 0x01, 0x01, 0,    0,    /* 0x00 */
    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    /* 0x10 */
    0x01, 0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    /* 0x20 */
    0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0x0c, 0,    0,    0,    0,    0,    0,    /* 0x30 */
    0,    0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x0a, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, /* 0x40 */
    0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0,    0,    0,    0,    0,    /* 0x50 */
    0,    0x2a, 0x2a, 0x2a, 0x2a, 0x2a, 0x2a, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, /* 0x60 */
    0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0x22, 0,    0,    0,    0,    0,    /* 0x70 */
};
