/* Building blocks shared by the grammar actions and token loops of the dialects: small grammar values,
 * span helpers over model records, the expression shapes every dialect builds the same way, FROM items,
 * and the engine's two error messages. */
#pragma once

#include "DParser/src/common/dparser_build.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A token with a small code (DISTINCT kind, sort order). */
typedef struct DParserTokenCode
{
    DParserToken t;
    int code;
} DParserTokenCode;

/* FROM clause: its span and the join-tree root. */
typedef struct DParserFromValue
{
    DParserToken span;
    DParserTab *pTab;
} DParserFromValue;

/* USING (...) list: its span and the column names. */
typedef struct DParserUsingValue
{
    DParserToken span;
    DParserDToken *pList;
} DParserUsingValue;

/* Referential action with the bits it replaces. */
typedef struct DParserRefArg
{
    int value;
    int mask;
} DParserRefArg;

/* Model records begin with their span, so they can be read as tokens. */
#define DParserRec(r) ((const DParserToken *)(r))
#define DParserFirst2(a, b) DParserFirstPresent(2, (a), (b))
const DParserToken *DParserRecOrEmpty(const void *rec);
int DParserRecPresent(const void *rec);
/* From the start of a to the end of rec; a alone when rec's span is empty. */
DParserToken DParserSpanToRec(const DParserToken *a, const void *rec);
/* ORDER BY / GROUP BY span: from the first keyword to the end of the last non-empty item, or the second
 * keyword. */
DParserToken DParserClauseSpan(DParser *p, const DParserToken *kw, const DParserToken *kw2,
                               DParserColumn *list);

DParserExpr *DParserGrammarLeaf(DParser *p, const DParserToken *span);
DParserExpr *DParserGrammarInfix(DParser *p, DParserExpr *l, const DParserToken *op, DParserExpr *r);
DParserExpr *DParserGrammarPrefix(DParser *p, const DParserToken *op, DParserExpr *x);
DParserExpr *DParserGrammarLike(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *r,
                                const DParserToken *escape);
DParserExpr *DParserGrammarIs(DParser *p, DParserExpr *l, const DParserToken *is, const DParserToken *isNot,
                              DParserExpr *r);
DParserExpr *DParserGrammarBetween(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *lo,
                                   const DParserToken *andKw, DParserExpr *hi);
DParserExpr *DParserGrammarIn(DParser *p, DParserExpr *l, const DParserToken3 *op, DParserExpr *right,
                              const DParserToken *end);

/* FROM items: a pending join node, completing it with the next item, and an unfinished item. */
DParserTab *DParserGrammarJoinPrefix(DParser *p, DParserTab *left, const DParserToken3 *joinop);
DParserTab *DParserGrammarJoinItem(DParser *p, DParserTab *prefix, DParserTab *item, const DParserToken *last,
                                   DParserExpr *on, DParserDToken *usingList);
DParserTab *DParserGrammarJoinError(DParser *p, DParserTab *prefix);
DParserTab *DParserGrammarFromTable(DParser *p, DParserTab *prefix, const DParserToken *nm,
                                    const DParserToken *dbnm, const DParserToken *as,
                                    const DParserToken *indexed, DParserExpr *on,
                                    DParserUsingValue *usingOpt);
DParserTab *DParserGrammarFromSubquery(DParser *p, DParserTab *prefix, const DParserToken *lp,
                                       const DParserToken *rp, const DParserToken *as, DParserExpr *on,
                                       DParserUsingValue *usingOpt);
DParserTab *DParserGrammarFromParen(DParser *p, DParserTab *prefix, const DParserToken *lp, DParserTab *inner,
                                    const DParserToken *rp, const DParserToken *as, DParserExpr *on,
                                    DParserUsingValue *usingOpt);

DParserExpr *DParserGrammarInName(DParser *p, DParserExpr *l, const DParserToken3 *op, const DParserToken *nm,
                                  const DParserToken *dbnm);

void DParserGrammarSyntaxError(DParser *p, const DParserToken *token);
void DParserGrammarStackOverflow(DParser *p);

/* The comparison and bar operators every dialect cuts alike: = == < <= <> << > >= >> != | ||, and "!"
 * with the byte after it (or alone at the end) as one illegal token. */
typedef struct DParserOperatorCodes
{
    int eq, ne, lt, le, gt, ge, lshift, rshift, bitor_, concat, illegal;
} DParserOperatorCodes;
/* Returns the length of the operator at z, or 0 when z does not start with one of these bytes. */
int DParserCutOperator(const unsigned char *z, const DParserOperatorCodes *codes, int *kind);

/* Doubly linked record lists of the dialect states: append at the end, release from the first on. */
#define DPARSER_APPEND(head, rec)                                                                            \
    do {                                                                                                     \
        if (!(head)) {                                                                                       \
            (head) = (rec);                                                                                  \
        } else {                                                                                             \
            __typeof__(rec) last_ = (head);                                                                  \
            while (last_->next)                                                                              \
                last_ = last_->next;                                                                         \
            last_->next = (rec);                                                                             \
            (rec)->prev = last_;                                                                             \
        }                                                                                                    \
    } while (0)
#define DPARSER_DELETE_CHAIN(head, fn)                                                                       \
    do {                                                                                                     \
        __typeof__(head) cur_ = (head);                                                                      \
        while (cur_) {                                                                                       \
            __typeof__(head) next_ = cur_->next;                                                             \
            fn(cur_);                                                                                        \
            cur_ = next_;                                                                                    \
        }                                                                                                    \
    } while (0)

/* Returns the record at a zero-based index of a list, or null past its end. */
#define DPARSER_RETURN_NTH(head, index)                                                                      \
    do {                                                                                                     \
        __typeof__(head) cur_ = (head);                                                                      \
        unsigned int i_ = 0;                                                                                 \
        while (cur_ && i_ < (index)) {                                                                       \
            cur_ = cur_->next;                                                                               \
            i_++;                                                                                            \
        }                                                                                                    \
        return cur_;                                                                                         \
    } while (0)

/* Lexical scans the tokenizers share; each returns a byte length and never reads past the NUL. */
int DParserScanSpace(const unsigned char *z);
int DParserScanToLineEnd(const unsigned char *z, int from);
/* z starts with a slash, a star and one more byte: through the first star-slash from the third byte on. */
int DParserScanBlockComment(const unsigned char *z);
/* Through the closing quote (z[0]); a doubled quote stays inside. *closed is 0 when the text ends first. */
int DParserScanQuoted(const unsigned char *z, int *closed);
/* Digits, then a fraction, then an exponent (taken only with a digit after it); *isFloat for the last two. */
int DParserScanNumber(const unsigned char *z, int *isFloat);
/* "$", digits, letters, "_" and every byte from 0x80 up: the identifier bytes of most dialects. */
int DParserIsDollarIdChar(unsigned char c);
/* A quoted token (DParserScanQuoted): okKind when closed, illegalKind through the end without its quote. */
int DParserQuotedToken(const unsigned char *z, int *kind, int okKind, int illegalKind);
/* A number (DParserScanNumber); identifier bytes glued to it make the whole run illegalKind. */
int DParserNumberToken(const unsigned char *z, int *kind, int intKind, int floatKind, int illegalKind);
/* x'...': through the closing quote or to the end; *valid when closed over an even run of hex digits. */
int DParserScanHexBlob(const unsigned char *z, int *valid);

/* Keyword tables: upper-case texts in ascending byte order, looked up by halving without regard to
 * ASCII letter case. Words shorter than two bytes are never keywords. */
typedef struct DParserKeyword
{
    const char *text;
    int code;
} DParserKeyword;
int DParserKeywordLookup(const DParserKeyword *table, int count, const char *z, int n, int idCode);

#ifdef __cplusplus
}
#endif
