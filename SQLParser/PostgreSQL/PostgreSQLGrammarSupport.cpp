#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "SQLParser/PostgreSQL/PostgreSQLParser.h"

namespace {

// From this server version on a backslash in a plain string is an ordinary character.
constexpr int kLiteralBackslashVersion = 90100;

// clang-format off
constexpr int kIdentifiers[] = {
    IDENT, KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_IF, KEY_ELSEIF, KEY_WHILE, KEY_DECLARE, KEY_WITH,
    KEY_INSERT, KEY_BY, KEY_EXISTS, KEY_DO, KEY_UNTIL};
constexpr int kFlowStarts[] = {KEY_IF, KEY_CASE, LSHIFT, KEY_LOOP, KEY_WHILE, KEY_FOR};
constexpr int kQueryStarts[] = {KEY_WITH, LPAREN, KEY_SELECT};
// clang-format on

template <size_t Count> bool member(const int (&list)[Count], ANTLR3_UINT32 type)
{
    return std::find(std::begin(list), std::end(list), static_cast<int>(type)) != std::end(list);
}

KParser *engineOf(pANTLR3_LEXER lexer)
{
    return static_cast<KParser *>(lexer->rec->state->userp);
}

KParser *engineOf(pANTLR3_PARSER parser)
{
    return static_cast<KParser *>(parser->rec->state->userp);
}

bool isAsciiWordChar(ANTLR3_UINT8 c)
{
    return c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isTagChar(ANTLR3_UINT8 c)
{
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// After a backslash in a plain string: whether it escapes the quote that follows.
bool escapedQuoteAhead(pANTLR3_LEXER lexer)
{
    const KParser *engine = engineOf(lexer);
    if (engine && engine->getVersion() >= kLiteralBackslashVersion)
        return false;
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    const ANTLR3_UINT8 *q = p;
    while (q < end && *q == '\'')
        ++q;
    const auto quotes = q - p;
    if (quotes == 0)
        return false;
    // Text after the run: an odd run escapes its first quote; at the end of the text an even one does.
    return q < end ? quotes % 2 == 1 : quotes % 2 == 0;
}

ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->istream->_LA(parser->tstream->istream, i);
}

pANTLR3_COMMON_TOKEN lt(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->_LT(parser->tstream, i);
}

// Builds a stop set with the engine's helper, for one use.
pANTLR3_BITSET stopSet(enum PgStopSet set)
{
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    switch (set) {
    case PG_STOP_STATEMENT:
        addKeywordsToSet(bits, SEMICOLON, KEY_LOOP, -1);
        break;
    case PG_STOP_COUNT:
        break;
    }
    return bits;
}

} // namespace

bool is_reserved_word_pg(KParser *engine, const char *word)
{
    return engine && isWordInSortedList(engine->getReservedWordsForFunc(), word);
}

extern "C" {

ANTLR3_UINT32 pgWordType(pANTLR3_LEXER lexer)
{
    const auto *start = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    const std::string word(start, reinterpret_cast<const char *>(kgsLexNext(lexer)));
    if (kgsWordGoesOn(lexer))
        return IDENT;
    return is_reserved_word_pg(engineOf(lexer), word.c_str()) ? RESERVED : IDENT;
}

int pgDollarQuoteAhead(pANTLR3_LEXER lexer)
{
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    if (end - p < 2 || *p != '$')
        return 0;
    const ANTLR3_UINT8 c = p[1];
    if (c >= 0x80)
        return 1;
    if (c != '$') {
        if (!isTagChar(c) || (c >= '0' && c <= '9'))
            return 0;
        const ANTLR3_UINT8 *q = p + 2;
        while (q < end && isTagChar(*q))
            ++q;
        if (q < end && *q >= 0x80)
            return 1;
        if (q == end || *q != '$')
            return 0;
    }
    // A whole tag: a quote unless the text from the first dollar sign on is one run of word characters.
    return std::find_if_not(p, end, isAsciiWordChar) != end;
}

void pgOpenDollarTag(pANTLR3_LEXER lexer)
{
    KParser *engine = engineOf(lexer);
    if (!engine)
        return;
    const auto *start = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    const std::string tag(start, reinterpret_cast<const char *>(kgsLexNext(lexer)));
    engine->setDollarTag(tag.c_str());
}

void pgCloseDollarTag(pANTLR3_LEXER lexer)
{
    if (KParser *engine = engineOf(lexer))
        engine->setDollarTag(nullptr);
}

int dollartagcmp(pANTLR3_LEXER lexer, const char *tag)
{
    if (!tag)
        return 0;
    const size_t length = std::strlen(tag);
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    return static_cast<size_t>(kgsLexEnd(lexer) - p) >= length && std::memcmp(p, tag, length) == 0;
}

void pgReadDollarBody(pANTLR3_LEXER lexer)
{
    KParser *engine = engineOf(lexer);
    const char *tag = engine ? engine->getDollarTag() : nullptr;
    while (kgsLexNext(lexer) < kgsLexEnd(lexer) && !dollartagcmp(lexer, tag))
        kgsLexConsume(lexer);
}

void pgTakeEscapedQuote(pANTLR3_LEXER lexer)
{
    if (escapedQuoteAhead(lexer))
        kgsLexConsume(lexer);
}

int pgIs(enum PgTokenClass tokenClass, ANTLR3_UINT32 type)
{
    switch (tokenClass) {
    case PG_IDENTIFIER:
        return member(kIdentifiers, type);
    case PG_FLOW_START:
        return member(kFlowStarts, type);
    case PG_QUERY_START:
        return member(kQueryStarts, type);
    case PG_CLASS_COUNT:
        break;
    }
    return 0;
}

int pgVersionAtLeast(pANTLR3_PARSER parser, int version)
{
    const KParser *engine = engineOf(parser);
    return engine && engine->getVersion() >= version;
}

int pgWordAt(pANTLR3_PARSER parser, int k, const char *word)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, k);
    return token && token->getType(token) == IDENT && strcasecmpLT(token, word);
}

enum PgCreateKind pgCreateKind(pANTLR3_PARSER parser)
{
    ANTLR3_INT32 k = 2;
    if (la(parser, 2) == KEY_OR) {
        if (la(parser, 3) != IDENT)
            return PG_CREATE_NONE;
        k = 4;
    }
    switch (la(parser, k)) {
    case KEY_FUNCTION:
        return PG_CREATE_FUNCTION;
    case IDENT:
        return PG_CREATE_VIEW;
    default:
        return PG_CREATE_NONE;
    }
}

void pgSkipTo(pANTLR3_PARSER parser, enum PgStopSet set)
{
    if (parser->rec->state->backtracking > 0 || parser->rec->state->error)
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

void pgRecoverPass(pANTLR3_PARSER parser, enum PgStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPass(parser, stop);
    stop->free(stop);
}

void pgSkipAliasList(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0 || la(parser, 1) != LPAREN)
        return;
    pANTLR3_INT_STREAM tokens = parser->tstream->istream;
    tokens->consume(tokens);
    for (int depth = 1; depth > 0;) {
        pANTLR3_BITSET stop = antlr3BitsetNew(0);
        addKeywordsToSet(stop, LPAREN, RPAREN, SEMICOLON, -1);
        kgsSkipUntil(parser, stop);
        stop->free(stop);
        switch (la(parser, 1)) {
        case LPAREN:
            ++depth;
            tokens->consume(tokens);
            break;
        case RPAREN:
            --depth;
            tokens->consume(tokens);
            break;
        default: // a semicolon or the end of the input
            depth = 0;
        }
    }
}

} // extern "C"
