#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "SQLParser/MSSQL/MSSQLParser.h"

namespace {

KParser *engineOf(pANTLR3_LEXER lexer)
{
    return static_cast<KParser *>(lexer->rec->state->userp);
}

// clang-format off
constexpr int kIdentifiers[] = {
    IDENT, KEY_APPLY, KEY_TRY, KEY_CATCH, KEY_RETURNS, KEY_AFTER, KEY_INSTEAD, KEY_USING, KEY_TIES,
    KEY_SYSTEM, KEY_REPEATABLE, KEY_EXTERNAL};
// clang-format on

template <size_t Count> bool member(const int (&list)[Count], ANTLR3_UINT32 type)
{
    return std::find(std::begin(list), std::end(list), static_cast<int>(type)) != std::end(list);
}

// The ASCII word characters of SQL Server names ("#", "$", "@" among them).
bool asciiWordChar(ANTLR3_UINT8 c)
{
    return c == '#' || c == '$' || c == '@' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
           (c >= 'a' && c <= 'z');
}

bool identifierChar(ANTLR3_UINT8 c)
{
    return c >= 0x80 || asciiWordChar(c);
}

bool hexDigit(ANTLR3_UINT8 c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Consumes the identifier characters ahead; true when there was one.
bool takeIdentifierChars(pANTLR3_LEXER lexer)
{
    bool took = false;
    while (kgsLexNext(lexer) < kgsLexEnd(lexer) && identifierChar(*kgsLexNext(lexer))) {
        kgsLexConsume(lexer);
        took = true;
    }
    return took;
}

ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->istream->_LA(parser->tstream->istream, i);
}

bool atEnd(pANTLR3_PARSER parser)
{
    return la(parser, 1) == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
}

void consume(pANTLR3_PARSER parser)
{
    parser->tstream->istream->consume(parser->tstream->istream);
}

} // namespace

extern "C" {

const char *msGrammarFileName(void)
{
    return "MSSQL.g";
}

ANTLR3_UINT32 msWordType(pANTLR3_LEXER lexer)
{
    const auto *start = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    const std::string word(start, reinterpret_cast<const char *>(kgsLexNext(lexer)));
    if (takeIdentifierChars(lexer))
        return IDENT;
    return is_reserved_word(engineOf(lexer), word.c_str()) ? RESERVED : IDENT;
}

int msWordFollows(pANTLR3_LEXER lexer)
{
    return takeIdentifierChars(lexer);
}

int msHexStringAhead(pANTLR3_LEXER lexer)
{
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    if (end - p < 2 || p[0] != '0' || (p[1] != 'x' && p[1] != 'X'))
        return 0;
    const ANTLR3_UINT8 *digits = p + 2;
    const ANTLR3_UINT8 *q = digits;
    while (q < end && hexDigit(*q))
        ++q;
    return (q - digits) % 2 == 0 && (q == end || !asciiWordChar(*q));
}

int msIs(enum MsTokenClass tokenClass, ANTLR3_UINT32 type)
{
    switch (tokenClass) {
    case MS_IDENTIFIER:
        return member(kIdentifiers, type);
    case MS_CLASS_COUNT:
        break;
    }
    return 0;
}

pANTLR3_BITSET msStatementStop(ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse)
{
    pANTLR3_BITSET stop = antlr3BitsetNew(0);
    if (endWithEnd)
        addKeywordsToSet(stop, KEY_END, -1);
    if (endWithElse)
        addKeywordsToSet(stop, KEY_ELSE, -1);
    addKeywordsToSet(stop, SEMICOLON, -1);
    return stop;
}

void msPassOverStatement(pANTLR3_PARSER parser, ANTLR3_MARKER mark, ANTLR3_BOOLEAN endWithEnd,
                         ANTLR3_BOOLEAN endWithElse)
{
    pANTLR3_COMMON_TOKEN matched = parser->tstream->_LT(parser->tstream, -1);
    const bool wasSemicolon = matched && matched->getType(matched) == SEMICOLON;
    if (wasSemicolon || (endWithEnd && la(parser, 1) == KEY_END) ||
        (endWithElse && la(parser, 1) == KEY_ELSE)) {
        parser->tstream->istream->rewind(parser->tstream->istream, mark);
        return;
    }
    pANTLR3_BITSET stop = msStatementStop(endWithEnd, endWithElse);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

void msRecoverStatement(pANTLR3_PARSER parser, ANTLR3_BOOLEAN endWithEnd, ANTLR3_BOOLEAN endWithElse)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = msStatementStop(endWithEnd, endWithElse);
    kgsRecoverPass(parser, stop);
    stop->free(stop);
}

void msSkipClauseInParen(pANTLR3_PARSER parser)
{
    pANTLR3_BITSET clauseStop = antlr3BitsetNew(0);
    addKeywordsToSet(clauseStop, COMMA, RPAREN, LPAREN, SEMICOLON, -1);
    pANTLR3_BITSET nestedStop = antlr3BitsetNew(0);
    addKeywordsToSet(nestedStop, LPAREN, RPAREN, SEMICOLON, -1);
    while (!atEnd(parser) && la(parser, 1) != COMMA && la(parser, 1) != RPAREN &&
           la(parser, 1) != SEMICOLON) {
        kgsSkipUntil(parser, clauseStop);
        if (la(parser, 1) != LPAREN)
            continue;
        consume(parser);
        for (int depth = 1; depth > 0;) {
            kgsSkipUntil(parser, nestedStop);
            const ANTLR3_UINT32 next = la(parser, 1);
            if (next == LPAREN || next == RPAREN) {
                depth += next == LPAREN ? 1 : -1;
                consume(parser);
            } else {
                depth = 0;
            }
        }
    }
    clauseStop->free(clauseStop);
    nestedStop->free(nestedStop);
}

} // extern "C"
