/* The scanner skeleton every dialect's tokenizer runs: the first byte of a token decides, through the
 * dialect's table of character classes, what is cut there.
 *
 *   DPARSER_LEX_WORD (every byte the table leaves out): an identifier when the byte is an identifier byte
 *       of the dialect (the run of them, looked up as a keyword), else a one-byte illegal token;
 *   DPARSER_LEX_SPACE: a run of white space;
 *   DPARSER_LEX_SINGLE: a one-byte token of the entry's kind;
 *   DPARSER_LEX_OPERATOR: = == < <= <> << > >= >> != | || cut alike in every dialect (DParserCutOperator);
 *   DPARSER_LEX_DIALECT: the dialect's own scan (comments, quotes, numbers, variables, prefixes), which
 *       returns the token's length, or 0 to read the byte as a word after all.
 *
 * The skeleton is inline so that each dialect's tokenizer gets it with its own constant table and direct
 * calls of its scan and keyword lookup. Nothing reads past the terminating NUL. */
#pragma once

#include "DParser/src/common/dparser_grammar.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
    DPARSER_LEX_WORD = 0,
    DPARSER_LEX_SPACE,
    DPARSER_LEX_SINGLE,
    DPARSER_LEX_OPERATOR,
    DPARSER_LEX_DIALECT
};

typedef struct DParserLexClass
{
    unsigned char action;
    int kind; /* of a DPARSER_LEX_SINGLE byte */
} DParserLexClass;

typedef struct DParserLexer
{
    DParserLexClass first[256];
    const unsigned char *idChars; /* 256 entries, nonzero for the bytes of an identifier */
    int spaceKind;
    int illegalKind;
    DParserOperatorCodes operators;
    int (*scan)(const unsigned char *z, int *kind, int *isParam, void *context);
    int (*keyword)(const char *z, int n);
} DParserLexer;

/* "$", digits, letters, "_" and every byte from 0x80 up (DParserIsDollarIdChar as a table). */
extern const unsigned char DParserDollarIdChars[256];

/* Table entries. */
#define DPARSER_LEX_ONE(kind_)                                                                               \
    {                                                                                                        \
        DPARSER_LEX_SINGLE, (kind_)                                                                          \
    }
#define DPARSER_LEX_OWN                                                                                      \
    {                                                                                                        \
        DPARSER_LEX_DIALECT, 0                                                                               \
    }
#define DPARSER_LEX_OP                                                                                       \
    {                                                                                                        \
        DPARSER_LEX_OPERATOR, 0                                                                              \
    }
#define DPARSER_LEX_SPACES                                                                                   \
    [' '] = {DPARSER_LEX_SPACE, 0}, ['\t'] = {DPARSER_LEX_SPACE, 0}, ['\n'] = {DPARSER_LEX_SPACE, 0},        \
    ['\f'] = {DPARSER_LEX_SPACE, 0}, ['\r'] = {DPARSER_LEX_SPACE, 0}
#define DPARSER_LEX_OPERATORS                                                                                \
    ['='] = DPARSER_LEX_OP, ['<'] = DPARSER_LEX_OP, ['>'] = DPARSER_LEX_OP, ['!'] = DPARSER_LEX_OP,          \
    ['|'] = DPARSER_LEX_OP
#define DPARSER_LEX_DIGITS_OWN ['0' ... '9'] = DPARSER_LEX_OWN
/* The one-byte tokens ( ) , + % & ~ that every dialect cuts alike, and its operator codes: the generated
 * token constants differ by their prefix only (MYSQL_TK_LP, PG_TK_LP, ...). */
#define DPARSER_LEX_PUNCTUATION(prefix_)                                                                     \
    ['('] = DPARSER_LEX_ONE(prefix_##LP), [')'] = DPARSER_LEX_ONE(prefix_##RP),                              \
    [','] = DPARSER_LEX_ONE(prefix_##COMMA), ['+'] = DPARSER_LEX_ONE(prefix_##PLUS),                         \
    ['%'] = DPARSER_LEX_ONE(prefix_##REM), ['&'] = DPARSER_LEX_ONE(prefix_##BITAND),                         \
    ['~'] = DPARSER_LEX_ONE(prefix_##BITNOT)
#define DPARSER_LEX_OPERATOR_CODES(prefix_)                                                                  \
    {                                                                                                        \
        prefix_##EQ, prefix_##NE, prefix_##LT, prefix_##LE, prefix_##GT, prefix_##GE, prefix_##LSHIFT,       \
            prefix_##RSHIFT, prefix_##BITOR, prefix_##CONCAT, prefix_##ILLEGAL                               \
    }

static inline int DParserLexToken(const DParserLexer *lexer, const unsigned char *z, int *kind, int *isParam,
                                  void *context)
{
    const DParserLexClass *c = &lexer->first[z[0]];
    int i;
    switch (c->action) {
    case DPARSER_LEX_SPACE: /* DParserScanSpace, without a call for every blank */
        *kind = lexer->spaceKind;
        for (i = 1; DParserIsSpace(z[i]); i++) {
        }
        return i;
    case DPARSER_LEX_SINGLE:
        *kind = c->kind;
        return 1;
    case DPARSER_LEX_OPERATOR:
        return DParserCutOperator(z, &lexer->operators, kind);
    case DPARSER_LEX_DIALECT: {
        int n = lexer->scan(z, kind, isParam, context);
        if (n > 0)
            return n;
        break;
    }
    default:
        break;
    }
    if (!lexer->idChars[z[0]]) {
        *kind = lexer->illegalKind;
        return 1;
    }
    for (i = 1; lexer->idChars[z[i]]; i++) {
    }
    *kind = lexer->keyword((const char *)z, i);
    return i;
}

#ifdef __cplusplus
}
#endif
