#pragma once

// What the actions of every dialect's grammar share: text offsets and ranges on tokens, range nodes,
// the nesting guard, trial parses, skips to a stop set and the rule recovery passes. The generated
// lexers and parsers are C; these helpers have C linkage. Ranges and flags go through
// Common/AntlrTextRange.h (offsets from the first character of the text, in the 32-bit user fields).

#include <antlr3.h>

#ifdef __cplusplus
extern "C" {
#endif

// The engine's silent error display, for the recognizers' error hook.
void kgsNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames);

// Text positions: offsets from the first character of the text. The next token's start is the text's
// length at the end of the input; the last stop is that of the token consumed last (0 before any).
ANTLR3_UINT32 kgsNextStart(pANTLR3_PARSER parser);
ANTLR3_UINT32 kgsStartOf(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN token);
ANTLR3_UINT32 kgsLastStop(pANTLR3_PARSER parser);
// The offset before the next token's start: at the end of the input the text's last character.
ANTLR3_UINT32 kgsBeforeNext(pANTLR3_PARSER parser);

// A range node (a node of scopeType with the empty text) from begin to the end of the token consumed
// last, its flag 0.
pANTLR3_BASE_TREE kgsScopeNode(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                               ANTLR3_UINT32 scopeType, ANTLR3_UINT32 begin);
void kgsSetRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start, ANTLR3_UINT32 end);
// A range whose end is not known yet: the open end that readers widen to all ones.
void kgsSetOpenRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start);
void kgsSetRangeEnd(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 end);
// The implicit-alias flag on a range node (none: nothing).
void kgsSetFlag(pANTLR3_BASE_TREE scope, int flag);
// Whether a rule's tree holds at least one node (a flat list added to a parent leaves its nil root
// empty: ask the parent).
int kgsHasNodes(pANTLR3_BASE_TREE tree);

// What the last look for a parenthesised query found: the token indexes of a run of LPAREN (none: first
// past last) and whether the query's first token follows it. Nested parentheses ask at every level; one
// scan answers for the whole run. Kept in the parser's context, for one parse.
struct KgsQueryRun
{
    ANTLR3_INT64 first;
    ANTLR3_INT64 last;
    int query;
};
void kgsForgetQueryRun(struct KgsQueryRun *run);
// Whether one or more LPAREN and then a token of type open1 or open2 (0: none) follow from LA(k).
int kgsQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k, ANTLR3_UINT32 lparen,
                  ANTLR3_UINT32 open1, ANTLR3_UINT32 open2);

// A parenthesised query at LA(1) read as a select item: whether the token after its closing parenthesis
// passes itemEnds (an item end or an alias: the caller's test, run with the input moved there and put
// back). True as well when the text ends before the parenthesis closes, where the user still types
// inside the query; otherwise (an operator follows) the item is an expression that holds the query.
int kgsQueryItemAhead(pANTLR3_PARSER parser, ANTLR3_UINT32 lparen, ANTLR3_UINT32 rparen,
                      int (*itemEnds)(pANTLR3_PARSER parser));

// Names ahead: the position after the qualifiers (a qualifier token then period, repeated) that begin at
// LA(k); and whether a call's head comes next: a reserved word, or a name after such qualifiers, with
// lparen after it (with blanksBefore 0, right after it with no hidden token between them).
ANTLR3_INT32 kgsAfterQualifiers(pANTLR3_PARSER parser, ANTLR3_INT32 k, int (*isQualifier)(ANTLR3_UINT32 type),
                                ANTLR3_UINT32 period);
int kgsCallHeadAhead(pANTLR3_PARSER parser, int (*isQualifier)(ANTLR3_UINT32 type),
                     int (*isName)(ANTLR3_UINT32 type), ANTLR3_UINT32 reserved, ANTLR3_UINT32 lparen,
                     ANTLR3_UINT32 period, int blanksBefore);
// Whether the token is the word ANY or SOME, in any letter case.
int kgsAnyOrSome(pANTLR3_COMMON_TOKEN token);
// Whether the FROM at LA(1) belongs to the parenthesised list it stands in: the list holds the arguments
// of one of the count calls named, whose syntax has a FROM, and none stands at its level before it. Any
// other FROM at a list's level is the query's own, the list left open before it. Consumes nothing.
int kgsFromInCallArguments(pANTLR3_PARSER parser, ANTLR3_UINT32 lparen, ANTLR3_UINT32 rparen,
                           ANTLR3_UINT32 from, const char *const *calls, int count);

// Whether the stack has grown from base to here past what a parse may use (3 MiB, well inside the
// 8 MiB of a thread's stack also in the sanitizer builds).
int kgsTooDeep(const char *base, const char *here);

// The nesting guard of the recursive rules. It counts levels, not stack bytes, so that every build stops
// at the same depth (a sanitizer's frames are several times those of an optimised build). A rule enters a
// level for its whole frame (the cleanup leaves it however the rule returns) and must not go on past
// kgsMaxLevels levels. Failed trials are not remembered, so a trial that meets the guard would be run
// again by every level above it: from then on, until the parse leaves its outermost guarded rule, the
// guard stops every rule at once (in a real parse the caller then passes over the rest of the text).
enum { kgsMaxLevels = 600 };
struct KgsNesting
{
    int levels;
    int pastGuard;
};
struct KgsLevel
{
    struct KgsNesting *nesting;
};
struct KgsLevel kgsEnterLevel(struct KgsNesting *nesting);
void kgsLeaveLevel(struct KgsLevel *level);
// Whether the rule must stop; trial: whether it runs inside a trial parse.
int kgsPastGuard(const struct KgsLevel *level, int trial);
// Consumes every token up to the end of the input.
void kgsSkipToEnd(pANTLR3_PARSER parser);

// A trial parse: runs attempt(ctx) one backtracking level up, so that actions, ranges and skips stay
// off, then rewinds the input; true when it went through without failing.
ANTLR3_BOOLEAN kgsTry(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx);
// The same, its outcome kept per trial number and start token in the parser's rule memo table (under a
// number no generated rule takes, below the table's 32768): the runtime remembers the rules that pass, not
// those that fail, so a failing trial under nested parentheses would run again at every level of every
// enclosing trial, twice as often per level. Nothing is kept once the nesting guard stops every rule
// (nesting->pastGuard): the outcome then depends on the stack, not on the input.
ANTLR3_BOOLEAN kgsTryKept(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial,
                          const struct KgsNesting *nesting);

// Every rule makes its root node on entry, trial parses too, where nothing is ever added to it and the
// runtime never takes it back: a long script's trials would keep tens of megabytes of roots. Once
// installed, the adaptor answers one root per parser while the recognizer backtracks. The record lives
// in the parser's context, as long as the adaptor.
//
// The imaginary nodes of the marker types (kgsShareMarkerTokens, after kgsShareTrialRoots) share one token
// per type and text: each node would otherwise get a token of its own that holds nothing but the type
// and the text. Only for types whose tokens nothing writes (no range, no flag): range nodes keep theirs.
enum { kgsMaxMarkerTokens = 24 };
struct KgsMarkerToken
{
    ANTLR3_UINT32 type;
    const ANTLR3_UINT8 *text;
    pANTLR3_COMMON_TOKEN token;
};
struct KgsTrialRoots
{
    pANTLR3_RECOGNIZER_SHARED_STATE state;
    void *(*nilNode)(pANTLR3_BASE_TREE_ADAPTOR adaptor);
    void *shared;
    void *(*createTypeText)(pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 type, pANTLR3_UINT8 text);
    const ANTLR3_UINT32 *markerTypes;
    int markerTypeCount;
    int markerCount;
    struct KgsMarkerToken markers[kgsMaxMarkerTokens];
};
void kgsShareTrialRoots(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_RECOGNIZER_SHARED_STATE state,
                        struct KgsTrialRoots *roots);
void kgsShareMarkerTokens(pANTLR3_BASE_TREE_ADAPTOR adaptor, const ANTLR3_UINT32 *types, int count);

// Skipping (outside trial parses only: the callers check). None consumes the token it stops at, and
// none goes past the end of the input.
void kgsSkipUntil(pANTLR3_PARSER parser, pANTLR3_BITSET stop);
// A statement no rule covers, after its first token was consumed from mark: back to the mark when that
// token was the semicolon, else up to the next semicolon (or the token of type alsoStop; 0: none).
void kgsPassOverStatement(pANTLR3_PARSER parser, ANTLR3_MARKER mark, ANTLR3_UINT32 semicolon,
                          ANTLR3_UINT32 alsoStop);

// While a trial parse runs, a raised error only marks the attempt failed: true then.
int kgsFailWhileTrying(pANTLR3_PARSER parser);
// One recovery pass of a rule's handler: report the pending error, skip to the stop set, then the
// runtime's recovery (which clears the error).
void kgsRecoverPass(pANTLR3_PARSER parser, pANTLR3_BITSET stop);
// The same, except that a pass standing on the statement end (end, the semicolon) ends there: the
// runtime's recovery would consume it when an earlier pass stopped on it, and then pass over every
// statement after it in the same text (a stored program's body, a trigger's).
void kgsRecoverPassBefore(pANTLR3_PARSER parser, pANTLR3_BITSET stop, ANTLR3_UINT32 end);
// A later pass of the same handler: none (the error cleared) while the input still stands where the
// earlier pass stopped, on a token of its set, since the runtime's recovery would consume that token (a
// clause word, a comma) and skip on over what it begins; else one pass as kgsRecoverPassBefore.
void kgsRecoverLaterPassBefore(pANTLR3_PARSER parser, pANTLR3_BITSET stop, pANTLR3_BITSET earlier,
                               ANTLR3_UINT32 end);
// The runtime's recovery, or on the statement end only the state it leaves (no error pending).
void kgsRecoverBefore(pANTLR3_PARSER parser, ANTLR3_UINT32 end);
// Reports the pending error and leaves it pending for the callers.
void kgsReportOnly(pANTLR3_PARSER parser);

// Lexer: whether the engine's server version is at least version (no engine: never).
int kgsLexVersionAtLeast(pANTLR3_LEXER lexer, int version);
// After a word of ASCII word characters: true when non-ASCII characters go on with it (then consumed).
int kgsWordGoesOn(pANTLR3_LEXER lexer);
// After a character no other rule takes: true when it began a non-ASCII word (then consumed).
int kgsNonAsciiWord(pANTLR3_LEXER lexer);

// Lexer: the character at the look-ahead position and the end of the text.
const ANTLR3_UINT8 *kgsLexNext(pANTLR3_LEXER lexer);
const ANTLR3_UINT8 *kgsLexEnd(pANTLR3_LEXER lexer);
void kgsLexConsume(pANTLR3_LEXER lexer);

#ifdef __cplusplus
}

// For the dialects' support code, which is C++.
#include <algorithm>
#include <cstddef>
#include <iterator>

class KParser;

// Whether type is in a dialect's table of token types (int, so that a table can hold the end of input, -1).
template <std::size_t Count> bool kgsMember(const int (&list)[Count], ANTLR3_UINT32 type)
{
    return std::find(std::begin(list), std::end(list), static_cast<int>(type)) != std::end(list);
}

// Lexer: whether the word read from the token's start up to the look-ahead is one isReserved finds for the
// lexer's engine (a word-type action asks once it knows the word ends there).
bool kgsReservedWordRead(pANTLR3_LEXER lexer, bool (*isReserved)(KParser *engine, const char *word));
#endif
