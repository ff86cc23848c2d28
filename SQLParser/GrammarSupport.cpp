/*
 * Gives the C grammar actions what they need around the ANTLR 3 runtime: look-ahead over the token
 * buffer, ranges kept on tokens, trial parses, recovery passes and shared tree nodes. The
 * functions keep no state of their own: it lives in the recognizer's shared state and in the
 * records callers pass in. The backtracking count ties much of it together: kgsTry raises it, and
 * while it is above zero the recovery helpers just mark the attempt failed and the adaptor hands
 * out one shared root. kgsShareTrialRoots has to run before kgsShareMarkerTokens, which stores its
 * table in the record the first one hangs on the adaptor.
 */
#include "SQLParser/GrammarSupport.h"

#include "Common/AntlrTextRange.h"
#include "Common/CustomAntlrApiFuncs.h"
#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr ANTLR3_UINT32 kEof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);

pANTLR3_INT_STREAM tokens(pANTLR3_PARSER parser)
{
    return parser->tstream->istream;
}

ANTLR3_UINT32 la1(pANTLR3_PARSER parser)
{
    return tokens(parser)->_LA(tokens(parser), 1);
}

pANTLR3_COMMON_TOKEN lt(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->_LT(parser->tstream, i);
}

void consume(pANTLR3_PARSER parser)
{
    tokens(parser)->consume(tokens(parser));
}

bool atEnd(pANTLR3_PARSER parser)
{
    return la1(parser) == kEof;
}

// Goes from the token stream to its token source, taken to be the lexer, and on to the characters
// that lexer reads. The casts are unchecked, so the parser must sit on a common token stream fed
// directly by a lexer.
pANTLR3_INPUT_STREAM charInput(pANTLR3_PARSER parser)
{
    auto *stream = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    return static_cast<pANTLR3_LEXER>(stream->tstream->tokenSource->super)->input;
}

// A marker alone does not tell where the text begins, so the input stream goes along with it.
ANTLR3_UINT32 offset(pANTLR3_PARSER parser, ANTLR3_MARKER marker)
{
    return static_cast<ANTLR3_UINT32>(korvane::antlr::offsetOf(charInput(parser), marker));
}

bool inSet(pANTLR3_BITSET set, ANTLR3_UINT32 type)
{
    // The end of input is ruled out first, so it counts as no member whatever the set holds; loops
    // that skip to a set need their own end test.
    return type != kEof && set->isMember(set, type);
}

// What may go on with a word: an ASCII word character or any non-ASCII byte.
bool isIdentifierChar(ANTLR3_UINT8 c)
{
    // All bytes of a multi-byte UTF-8 character are 0x80 or above, so a byte-by-byte scan does not
    // stop in the middle of one.
    return c >= 0x80 || c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

void consumeIdentifierChars(pANTLR3_LEXER lexer)
{
    // The end is compared first, so that the byte past the text is not read.
    while (kgsLexNext(lexer) < kgsLexEnd(lexer) && isIdentifierChar(*kgsLexNext(lexer)))
        kgsLexConsume(lexer);
}

} // namespace

extern "C" {

void kgsNoDisplayError(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_UINT8 *tokenNames)
{
    CustomNoDisplayError(recognizer, tokenNames);
}

ANTLR3_UINT32 kgsNextStart(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN next = lt(parser, 1);
    if (!next || next->getType(next) == kEof)
        return static_cast<ANTLR3_UINT32>(charInput(parser)->sizeBuf);
    return offset(parser, next->getStartIndex(next));
}

ANTLR3_UINT32 kgsStartOf(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN token)
{
    return offset(parser, token->getStartIndex(token));
}

ANTLR3_UINT32 kgsLastStop(pANTLR3_PARSER parser)
{
    // Looking back gives null before anything is consumed. A one-character token at the start of
    // the text also stops at 0, so 0 alone does not tell the two apart.
    pANTLR3_COMMON_TOKEN last = lt(parser, -1);
    return last ? offset(parser, last->getStopIndex(last)) : 0;
}

ANTLR3_UINT32 kgsBeforeNext(pANTLR3_PARSER parser)
{
    // At the end of a 10-character text this gives 9. The subtraction is unsigned, so callers need
    // a next start above 0.
    return kgsNextStart(parser) - 1;
}

pANTLR3_BASE_TREE kgsScopeNode(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor,
                               ANTLR3_UINT32 scopeType, ANTLR3_UINT32 begin)
{
    auto *scope = static_cast<pANTLR3_BASE_TREE>(
        adaptor->createTypeText(adaptor, scopeType, reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>(""))));
    // The range and flag are written on the node's own token. scopeType must therefore stay out of
    // the table given to kgsShareMarkerTokens, or all nodes sharing that token would take the
    // range stored last.
    pANTLR3_COMMON_TOKEN token = scope->getToken(scope);
    korvane::antlr::storeRange(token, begin, kgsLastStop(parser));
    korvane::antlr::storeFlag(token, 0);
    return scope;
}

void kgsSetRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start, ANTLR3_UINT32 end)
{
    korvane::antlr::storeRange(token, start, end);
}

void kgsSetOpenRange(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 start)
{
    korvane::antlr::storeRange(token, start, korvane::antlr::kOpenEnd);
}

void kgsSetRangeEnd(pANTLR3_COMMON_TOKEN token, ANTLR3_UINT32 end)
{
    // The start is read back from user1, so a range, usually an open one, must have been stored on
    // the token before.
    korvane::antlr::storeRange(token, token->user1, end);
}

void kgsSetFlag(pANTLR3_BASE_TREE scope, int flag)
{
    if (scope)
        korvane::antlr::storeFlag(scope->getToken(scope), static_cast<uint32_t>(flag));
}

int kgsHasNodes(pANTLR3_BASE_TREE tree)
{
    // A nil root counts through its children alone; a real node counts even without any.
    return tree && (!tree->isNilNode(tree) || tree->getChildCount(tree) > 0);
}

ANTLR3_INT32 kgsAfterQualifiers(pANTLR3_PARSER parser, ANTLR3_INT32 k, int (*isQualifier)(ANTLR3_UINT32 type),
                                ANTLR3_UINT32 period)
{
    pANTLR3_INT_STREAM in = tokens(parser);
    // For a.b.c from k = 1, k goes 1, 3, 5: c has no period after it, so 5 is returned and the
    // last name is left for the caller to test.
    while (isQualifier(in->_LA(in, k)) && in->_LA(in, k + 1) == period)
        k += 2;
    return k;
}

int kgsCallHeadAhead(pANTLR3_PARSER parser, int (*isQualifier)(ANTLR3_UINT32 type),
                     int (*isName)(ANTLR3_UINT32 type), ANTLR3_UINT32 reserved, ANTLR3_UINT32 lparen,
                     ANTLR3_UINT32 period, int blanksBefore)
{
    pANTLR3_INT_STREAM in = tokens(parser);
    ANTLR3_INT32 k = 1;
    // The reserved word takes no qualifiers, so k stays 1 and the parenthesis is expected at
    // LA(2).
    if (in->_LA(in, 1) != reserved) {
        k = kgsAfterQualifiers(parser, 1, isQualifier, period);
        if (!isName(in->_LA(in, k)))
            return 0;
    }
    if (in->_LA(in, k + 1) != lparen)
        return 0;
    if (blanksBefore)
        return 1;
    pANTLR3_COMMON_TOKEN name = lt(parser, k);
    pANTLR3_COMMON_TOKEN paren = lt(parser, k + 1);
    // Token indexes count hidden tokens too: a name at 7 and a parenthesis at 8 touch, while 7 and
    // 9 have a blank or comment between them.
    return paren->getTokenIndex(paren) == name->getTokenIndex(name) + 1;
}

int kgsAnyOrSome(pANTLR3_COMMON_TOKEN token)
{
    return token && (strcasecmpLT(token, "ANY") || strcasecmpLT(token, "SOME"));
}

int kgsFromInCallArguments(pANTLR3_PARSER parser, ANTLR3_UINT32 lparen, ANTLR3_UINT32 rparen,
                           ANTLR3_UINT32 from, const char *const *calls, int count)
{
    la1(parser); // fills the buffer
    auto *stream = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    const auto at = [stream](ANTLR3_INT64 i) {
        return static_cast<pANTLR3_COMMON_TOKEN>(
            stream->tokens->get(stream->tokens, static_cast<ANTLR3_UINT32>(i)));
    };
    // The tokens before LA(1) on the parser's channel, the last first.
    const auto before = [&](ANTLR3_INT64 i) {
        while (--i >= 0 && at(i)->getChannel(at(i)) != ANTLR3_TOKEN_DEFAULT_CHANNEL) {
        }
        return i;
    };
    // Walking backwards, a closing parenthesis enters a nested list and an opening one leaves it.
    // In trim(f(a) FROM the depth goes to 1 at the ) and back to 0 at f's parenthesis; the next (
    // is met at depth 0, so it opens the list itself and trim is the name compared. A FROM inside
    // a nested list is passed over, its depth being above 0.
    int depth = 0;
    for (ANTLR3_INT64 i = before(static_cast<ANTLR3_INT64>(stream->p)); i >= 0; i = before(i)) {
        const ANTLR3_UINT32 type = at(i)->getType(at(i));
        if (type == rparen) {
            ++depth;
        } else if (type == lparen && depth-- == 0) {
            const ANTLR3_INT64 name = before(i);
            return name >= 0 && std::any_of(calls, calls + count,
                                            [&](const char *call) { return strcasecmpLT(at(name), call); });
        } else if (type == from && depth == 0) {
            return 0;
        }
    }
    return 0;
}

int kgsTooDeep(const char *base, const char *here)
{
    // The budget is 3 * 1048576 = 3145728 bytes. Both differences are tested, so the direction in
    // which the stack grows does not matter; a null base turns the check off.
    constexpr std::ptrdiff_t kBudget = std::ptrdiff_t{3} << 20;
    return base && (base - here > kBudget || here - base > kBudget);
}

struct KgsLevel kgsEnterLevel(struct KgsNesting *nesting)
{
    // Each entry needs its kgsLeaveLevel: one left out keeps the count above 0, and pastGuard,
    // once set, would then stay set.
    ++nesting->levels;
    return KgsLevel{nesting};
}

void kgsLeaveLevel(struct KgsLevel *level)
{
    if (--level->nesting->levels == 0)
        level->nesting->pastGuard = 0;
}

int kgsPastGuard(const struct KgsLevel *level, int trial)
{
    KgsNesting *nesting = level->nesting;
    // Level 600 still goes on and 601 stops. Once a trial has set pastGuard, a rule at level 5
    // stops as well; outside a trial the flag is left alone and the depth alone decides.
    if (nesting->levels > kgsMaxLevels && trial)
        nesting->pastGuard = 1;
    return nesting->levels > kgsMaxLevels || nesting->pastGuard;
}

void kgsSkipToEnd(pANTLR3_PARSER parser)
{
    while (!atEnd(parser))
        consume(parser);
}

ANTLR3_BOOLEAN kgsTry(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx)
{
    pANTLR3_RECOGNIZER_SHARED_STATE state = parser->rec->state;
    state->backtracking++;
    const ANTLR3_MARKER start = tokens(parser)->mark(tokens(parser));
    attempt(ctx);
    // The outcome is read before the flags are cleared below. Either flag counts as failure, so
    // one still set from before the call would be taken for the trial's own.
    const ANTLR3_BOOLEAN success = !state->failed && !state->error;
    state->error = ANTLR3_FALSE;
    // The input goes back after a success too, so the caller still has to parse the same tokens
    // for real.
    tokens(parser)->rewind(tokens(parser), start);
    state->backtracking--;
    state->failed = ANTLR3_FALSE;
    return success;
}

ANTLR3_BOOLEAN kgsTryKept(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial,
                          const struct KgsNesting *nesting)
{
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    pANTLR3_INT_STREAM input = parser->tstream->istream;
    const ANTLR3_MARKER start = input->index(input);
    if (rec->state->ruleMemo != NULL && !nesting->pastGuard) {
        // The memo is keyed by trial number and start token, so two different attempts must not
        // share a number: one would get the other's outcome.
        const ANTLR3_MARKER known = rec->getRuleMemoization(rec, trial, start);
        if (known != static_cast<ANTLR3_MARKER>(MEMO_RULE_UNKNOWN))
            return known != static_cast<ANTLR3_MARKER>(MEMO_RULE_FAILED) ? ANTLR3_TRUE : ANTLR3_FALSE;
    }
    const ANTLR3_BOOLEAN passed = kgsTry(parser, attempt, ctx);
    // pastGuard is tested again because the trial just run may have set it, and its failure would
    // then say nothing about the input.
    if (rec->state->ruleMemo != NULL && !nesting->pastGuard) {
        // The memo records failure from the failed flag, which the trial has cleared again.
        const ANTLR3_BOOLEAN failed = rec->state->failed;
        rec->state->failed = passed ? ANTLR3_FALSE : ANTLR3_TRUE;
        // kgsTry has already rewound the input, so the stop position kept with a pass is the start
        // itself. The entry answers pass or fail and cannot serve to skip tokens.
        rec->memoize(rec, trial, start);
        rec->state->failed = failed;
    }
    return passed;
}

namespace {

KgsTrialRoots *trialRootsOf(pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    // Valid only after kgsShareTrialRoots has hung the record on the common adaptor; the cast does
    // not check it.
    return static_cast<KgsTrialRoots *>(static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(adaptor->super)->super);
}

void *trialNil(pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    KgsTrialRoots *roots = trialRootsOf(adaptor);
    if (roots->state->backtracking == 0)
        return roots->nilNode(adaptor);
    // Made at the first trial that asks and kept for the later ones, which all get the same node:
    // nothing may be added to it.
    if (!roots->shared)
        roots->shared = roots->nilNode(adaptor);
    return roots->shared;
}

bool isMarkerType(const KgsTrialRoots *roots, ANTLR3_UINT32 type)
{
    return std::find(roots->markerTypes, roots->markerTypes + roots->markerTypeCount, type) !=
           roots->markerTypes + roots->markerTypeCount;
}

void *markerNode(pANTLR3_BASE_TREE_ADAPTOR adaptor, ANTLR3_UINT32 type, pANTLR3_UINT8 text)
{
    KgsTrialRoots *roots = trialRootsOf(adaptor);
    // A null text cannot go through strcmp, so it takes the saved function, as other types do.
    if (!text || !isMarkerType(roots, type))
        return roots->createTypeText(adaptor, type, text);
    KgsMarkerToken *const end = roots->markers + roots->markerCount;
    KgsMarkerToken *marker = std::find_if(roots->markers, end, [&](const KgsMarkerToken &m) {
        return m.type == type &&
               std::strcmp(reinterpret_cast<const char *>(m.text), reinterpret_cast<const char *>(text)) == 0;
    });
    // When nothing matches, find_if returns the first free slot, so the full table must be ruled
    // out before writing there: with 24 entries held, a further pair gets a token of its own. The
    // entry keeps the text pointer, not a copy, so the text must live as long as the record.
    if (marker == end) {
        if (roots->markerCount == kgsMaxMarkerTokens)
            return roots->createTypeText(adaptor, type, text);
        *marker = {type, text, adaptor->createToken(adaptor, type, text)};
        ++roots->markerCount;
    }
    // Each call still makes a node of its own, with its own place in the tree; the token alone is
    // shared.
    return adaptor->create(adaptor, marker->token);
}

} // namespace

void kgsShareMarkerTokens(pANTLR3_BASE_TREE_ADAPTOR adaptor, const ANTLR3_UINT32 *types, int count)
{
    auto *common = static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(adaptor->super);
    if (!common || !common->super)
        return;
    KgsTrialRoots *roots = trialRootsOf(adaptor);
    // The adaptor's function is saved before it is replaced. This must run once per adaptor: a
    // second run would save markerNode itself, whose fallback would then call itself without end.
    roots->createTypeText = adaptor->createTypeText;
    // Kept by pointer, so the caller's table must outlive the adaptor's use.
    roots->markerTypes = types;
    roots->markerTypeCount = count;
    roots->markerCount = 0;
    adaptor->createTypeText = markerNode;
}

void kgsShareTrialRoots(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_RECOGNIZER_SHARED_STATE state,
                        struct KgsTrialRoots *roots)
{
    // The runtime neither sets nor reads the common adaptor's own enclosing pointer: it leads to the
    // record.
    auto *common = static_cast<pANTLR3_COMMON_TREE_ADAPTOR>(adaptor->super);
    if (!common)
        return;
    roots->state = state;
    // As with createTypeText, the original is saved first and installing twice would make trialNil
    // call itself.
    roots->nilNode = adaptor->nilNode;
    roots->shared = nullptr;
    common->super = roots;
    adaptor->nilNode = trialNil;
}

void kgsSkipUntil(pANTLR3_PARSER parser, pANTLR3_BITSET stop)
{
    // The end test cannot be dropped: inSet is false at the end of the input, so the loop would
    // not stop there.
    while (!atEnd(parser) && !inSet(stop, la1(parser)))
        consume(parser);
}

void kgsPassOverStatement(pANTLR3_PARSER parser, ANTLR3_MARKER mark, ANTLR3_UINT32 semicolon,
                          ANTLR3_UINT32 alsoStop)
{
    pANTLR3_COMMON_TOKEN matched = lt(parser, -1);
    // If the token already consumed was the semicolon, skipping from here would swallow the next
    // statement up to its own semicolon.
    if (matched && matched->getType(matched) == semicolon) {
        tokens(parser)->rewind(tokens(parser), mark);
        return;
    }
    while (!atEnd(parser) && la1(parser) != semicolon && (alsoStop == 0 || la1(parser) != alsoStop))
        consume(parser);
}

int kgsFailWhileTrying(pANTLR3_PARSER parser)
{
    pANTLR3_RECOGNIZER_SHARED_STATE state = parser->rec->state;
    if (state->backtracking == 0)
        return 0;
    // kgsTry takes either flag as failure, but a pending error could still reach a rule's handler,
    // so it is turned into a plain failure. The recovery helpers call this first, which keeps a
    // trial from reporting anything or skipping tokens.
    state->failed = ANTLR3_TRUE;
    state->error = ANTLR3_FALSE;
    return 1;
}

void kgsRecoverPass(pANTLR3_PARSER parser, pANTLR3_BITSET stop)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    // Reported before the skip, while the input still stands where the handler found it.
    rec->reportError(rec);
    kgsSkipUntil(parser, stop);
    // The runtime consumes one token when the last error was recorded at this same index, so that
    // a repeated error cannot hold the parser in one place.
    rec->recover(rec);
}

void kgsRecoverPassBefore(pANTLR3_PARSER parser, pANTLR3_BITSET stop, ANTLR3_UINT32 end)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    kgsSkipUntil(parser, stop);
    kgsRecoverBefore(parser, end);
}

void kgsRecoverLaterPassBefore(pANTLR3_PARSER parser, pANTLR3_BITSET stop, pANTLR3_BITSET earlier,
                               ANTLR3_UINT32 end)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_RECOGNIZER_SHARED_STATE state = parser->rec->state;
    // The indexes agree only while nothing has been consumed since the last recovery recorded its
    // position. Stopped on a comma at 40 that is in the earlier set, this pass does nothing; with
    // the input moved on to 42 it runs in full.
    if (state->lastErrorIndex == tokens(parser)->index(tokens(parser)) && inSet(earlier, la1(parser))) {
        state->error = ANTLR3_FALSE;
        state->failed = ANTLR3_FALSE;
        return;
    }
    kgsRecoverPassBefore(parser, stop, end);
}

void kgsRecoverBefore(pANTLR3_PARSER parser, ANTLR3_UINT32 end)
{
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    if (la1(parser) != end) {
        rec->recover(rec);
        return;
    }
    // Recording the index without consuming the token lets kgsRecoverLaterPassBefore see that the
    // input has not moved. It also means that a plain recover at this token would consume it.
    rec->state->lastErrorIndex = tokens(parser)->index(tokens(parser));
    rec->state->error = ANTLR3_FALSE;
    rec->state->failed = ANTLR3_FALSE;
}

void kgsReportOnly(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    parser->rec->reportError(parser->rec);
}

int kgsLexVersionAtLeast(pANTLR3_LEXER lexer, int version)
{
    // userp must hold the KParser or null, as the cast is unchecked; kgsReservedWordRead reads the
    // same pointer.
    const auto *engine = static_cast<KParser *>(lexer->rec->state->userp);
    return engine && engine->getVersion() >= version;
}

int kgsWordGoesOn(pANTLR3_LEXER lexer)
{
    if (kgsLexNext(lexer) >= kgsLexEnd(lexer) || !isIdentifierChar(*kgsLexNext(lexer)))
        return 0;
    consumeIdentifierChars(lexer);
    return 1;
}

int kgsNonAsciiWord(pANTLR3_LEXER lexer)
{
    // The character already taken lies just before the look-ahead, so the lexer must have consumed
    // at least one.
    const ANTLR3_UINT8 *taken = kgsLexNext(lexer) - 1;
    if (*taken < 0x80)
        return 0;
    consumeIdentifierChars(lexer);
    return 1;
}

// With first 0 and last -1 no token index lies in the run, so the next question scans afresh.
void kgsForgetQueryRun(struct KgsQueryRun *run)
{
    *run = {0, -1, 0};
}

int kgsQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k, ANTLR3_UINT32 lparen,
                  ANTLR3_UINT32 open1, ANTLR3_UINT32 open2)
{
    if (tokens(parser)->_LA(tokens(parser), k) != lparen)
        return 0;
    auto *stream = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    pANTLR3_VECTOR all = stream->tokens;
    const ANTLR3_INT64 count = static_cast<ANTLR3_INT64>(all->count);
    auto token = [&](ANTLR3_INT64 i) {
        return static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, static_cast<ANTLR3_UINT32>(i)));
    };
    // The k-th token ahead on the parser's channel (la() above has filled the buffer).
    ANTLR3_INT64 at = lt(parser, k)->getTokenIndex(lt(parser, k));
    // With parentheses at 10, 12 and 13 and a blank at 11, the first question stores 10 to 13; one
    // asked later at 12 is answered from here without a scan.
    if (at >= run->first && at <= run->last)
        return run->query;
    const ANTLR3_INT64 first = at;
    ANTLR3_INT64 lastParen = at;
    while (at < count) {
        pANTLR3_COMMON_TOKEN t = token(at);
        // Hidden tokens are stepped over; the first other token on the channel ends the run.
        if (t->getChannel(t) == stream->channel) {
            if (t->getType(t) != lparen)
                break;
            lastParen = at;
        }
        ++at;
    }
    const ANTLR3_UINT32 opening = at < count ? token(at)->getType(token(at)) : 0;
    // The run may reach the end of the buffer, where no token follows and the answer is no. The
    // test on open2 keeps its 0 from being matched as a token type.
    const bool query = at < count && (opening == open1 || (open2 != 0 && opening == open2));
    *run = {first, lastParen, query};
    return query;
}

int kgsQueryItemAhead(pANTLR3_PARSER parser, ANTLR3_UINT32 lparen, ANTLR3_UINT32 rparen,
                      int (*itemEnds)(pANTLR3_PARSER parser))
{
    if (la1(parser) != lparen)
        return 0;
    auto *stream = static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super);
    pANTLR3_VECTOR all = stream->tokens;
    const auto count = static_cast<ANTLR3_INT64>(all->count);
    auto onChannel = [&](ANTLR3_INT64 i, ANTLR3_UINT32 *type) {
        auto *t = static_cast<pANTLR3_COMMON_TOKEN>(all->get(all, static_cast<ANTLR3_UINT32>(i)));
        *type = t->getType(t);
        return t->getChannel(t) == stream->channel;
    };
    ANTLR3_INT64 at = lt(parser, 1)->getTokenIndex(lt(parser, 1));
    int depth = 0;
    ANTLR3_UINT32 type = 0;
    for (; at < count; ++at) {
        if (!onChannel(at, &type))
            continue;
        // For ( a ( b ) ) the depth goes 1, 1, 2, 2, 1, 0, so the loop stops on the parenthesis
        // that closes the first one.
        depth += type == lparen ? 1 : type == rparen ? -1 : 0;
        if (depth == 0)
            break;
    }
    if (at >= count)
        return 1;
    // The stream's position is always a token of its channel.
    ANTLR3_INT64 next = at + 1;
    while (next < count && !onChannel(next, &type))
        ++next;
    pANTLR3_INT_STREAM in = tokens(parser);
    // The position is saved because itemEnds looks ahead from the stream's own position; it is put
    // back before the answer is returned.
    const ANTLR3_MARKER back = in->index(in);
    in->seek(in, static_cast<ANTLR3_MARKER>(next));
    const int ends = itemEnds(parser);
    in->seek(in, back);
    return ends;
}

const ANTLR3_UINT8 *kgsLexNext(pANTLR3_LEXER lexer)
{
    return static_cast<const ANTLR3_UINT8 *>(lexer->input->nextChar);
}

const ANTLR3_UINT8 *kgsLexEnd(pANTLR3_LEXER lexer)
{
    // Points one past the last byte: a bound to compare with, not to read through.
    return static_cast<const ANTLR3_UINT8 *>(lexer->input->data) + lexer->input->sizeBuf;
}

void kgsLexConsume(pANTLR3_LEXER lexer)
{
    // Goes through the stream and not just the pointer, so that its line and column counts keep
    // up.
    lexer->input->istream->consume(lexer->input->istream);
}

} // extern "C"

bool kgsReservedWordRead(pANTLR3_LEXER lexer, bool (*isReserved)(KParser *engine, const char *word))
{
    const auto *start = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    // The text has no terminator after the word, so the bytes up to the look-ahead, which is left
    // out, are copied to give isReserved a C string. That string lives only until the call
    // returns.
    const std::string word(start, reinterpret_cast<const char *>(kgsLexNext(lexer)));
    return isReserved(static_cast<KParser *>(lexer->rec->state->userp), word.c_str());
}
