/*
 * Answers what a PostgreSQL lexer and parser ask while they match: the type of a word, the end of
 * a dollar-quoted body, the alternative that the tokens ahead select, and the place to go on after
 * an error. Token classes are constant tables read through pgIs, and the lookahead predicates
 * combine them with la and lt; some also retype a token, which later rules then see. The skip and
 * recover functions move the stream, with bitsets that stopSet builds for each call. The server
 * version, the word lists and the dollar tag come from the engine behind the recognizer's user
 * pointer.
 */
#include "SQLParser/PostgreSQL/PostgreSQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/KParserPostgreSQL.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "SQLParser/PostgreSQL/PostgreSQLParser.h"

namespace {

// The unsigned form, for comparing with what la() returns. The int tables below write the same end
// of input as kEndOfInput.
constexpr ANTLR3_UINT32 kEof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);

// From this server version on a backslash in a plain string is an ordinary character.
constexpr int kLiteralBackslashVersion = 90100;

// clang-format off
constexpr int kIdentifiers[] = {
    IDENT, KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_IF, KEY_ELSEIF, KEY_WHILE, KEY_DECLARE, KEY_WITH,
    KEY_INSERT, KEY_BY, KEY_EXISTS, KEY_DO, KEY_UNTIL};
// LSHIFT belongs here because a PL/pgSQL label, which may stand before a loop, opens with <<.
constexpr int kFlowStarts[] = {KEY_IF, KEY_CASE, LSHIFT, KEY_LOOP, KEY_WHILE, KEY_FOR};
constexpr int kQueryStarts[] = {KEY_WITH, LPAREN, KEY_SELECT};
constexpr int kEndOfInput = -1; // the end of input in the tables below, as kgsMember() compares
// What an element can begin with besides the identifier tokens.
constexpr int kElemStarts[] = {
    PLUS, MINUS, EXCLAMATION, BIT_NOT, LPAREN, KEY_NOT, KEY_ALL, KEY_IN, RESERVED, KEY_CASE, ASTERISK,
    KEY_CAST, STRING, INTEGER, FLOAT, KEY_DEFAULT, KEY_OR, BINARY_STRING, HEX_STRING};
// These are the tokens of PG_ELEM_START without KEY_WITH, and PG_EXPR_START adds that one back. A
// token that can newly begin an expression has to go into kElemStarts and into this list.
constexpr int kItemStarts[] = {
    KEY_ALL, KEY_IN, KEY_CASE, KEY_OR, KEY_NOT, KEY_DEFAULT, KEY_CAST, IDENT, KEY_FUNCTION, STRING, LPAREN,
    KEY_BEGIN, KEY_END, KEY_IF, KEY_ELSEIF, KEY_WHILE, KEY_DECLARE, RESERVED, KEY_INSERT, ASTERISK, KEY_BY,
    INTEGER, PLUS, MINUS, EXCLAMATION, BIT_NOT, KEY_EXISTS, FLOAT, KEY_DO, KEY_UNTIL, BINARY_STRING, HEX_STRING};
// The identifier tokens and ASTERISK, so a word added to kIdentifiers is needed here too.
constexpr int kColumnStarts[] = {
    IDENT, ASTERISK, KEY_EXISTS, KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_IF, KEY_ELSEIF, KEY_WHILE,
    KEY_DECLARE, KEY_WITH, KEY_INSERT, KEY_BY, KEY_DO, KEY_UNTIL};
// Besides the column starts and LPAREN.
constexpr int kExprRefStarts[] = {
    PLUS, MINUS, EXCLAMATION, BIT_NOT, KEY_NOT, KEY_ALL, KEY_IN, RESERVED, KEY_CASE, KEY_CAST, STRING,
    INTEGER, FLOAT, KEY_DEFAULT, KEY_OR, BINARY_STRING, HEX_STRING};
constexpr int kStepStarts[] = {
    KEY_END, KEY_WITH, IDENT, KEY_EXISTS, PLUS, MINUS, ASTERISK, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR,
    AND, OR, EQUAL, LESS, GREATER, LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT, COLON,
    EXCLAMATION, BIT_NOT, LPAREN, KEY_NOT, KEY_FUNCTION, KEY_BEGIN, KEY_IF, KEY_ELSEIF, KEY_WHILE,
    KEY_DECLARE, KEY_INSERT, KEY_BY, KEY_DO, KEY_UNTIL, KEY_ALL, KEY_IN, RESERVED, KEY_CASE, KEY_CAST, STRING,
    INTEGER, FLOAT, KEY_DEFAULT, KEY_OR, QUESTION, BINARY_STRING, HEX_STRING};
constexpr int kOperators[] = {
    PLUS, MINUS, ASTERISK, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, EQUAL, LESS, GREATER,
    LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT, COLON, QUESTION, BIT_NOT, EXCLAMATION};
// LOOP: a FOR loop's query ends there, also one without FROM; WITH: the WITH [NO] DATA of CREATE TABLE AS.
constexpr int kSelectExprFollow[] = {
    COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_OFFSET, KEY_FOR, RPAREN,
    SEMICOLON, KEY_RETURNING, KEY_INTO, KEY_LOOP, KEY_WITH, kEndOfInput};
constexpr int kColumnFollow[] = {
    kEndOfInput, KEY_FROM, KEY_INTO, KEY_AS, KEY_FOR, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, SEMICOLON, IDENT, KEY_FUNCTION, COMMA, RPAREN, KEY_BEGIN, KEY_END, KEY_IF, KEY_ELSEIF,
    KEY_LOOP, KEY_WHILE, KEY_DECLARE, KEY_WITH, KEY_INSERT, KEY_RETURNING, KEY_BY, KEY_EXISTS, ARRAY, KEY_DO,
    KEY_UNTIL};
constexpr int kSetOperators[] = {KEY_UNION, KEY_INTERSECT, KEY_EXCEPT};
// FULL is missing because it has no token type of its own. pgFullJoinAhead finds it by its text.
constexpr int kJoinWords[] = {KEY_NATURAL, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_JOIN};
constexpr int kJoinFollow[] = {
    KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT,
    KEY_OFFSET, KEY_FOR, COMMA, RPAREN, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, kEndOfInput};
// What may follow WHERE, GROUP BY and HAVING; their recovery sets are the same lists.
constexpr int kWhereFollow[] = {
    KEY_GROUP, KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN, KEY_UNION,
    KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, kEndOfInput};
// The follow lists narrow from clause to clause: GROUP is gone here, HAVING in kHavingFollow,
// WINDOW and ORDER in kOrderFollow, LIMIT and OFFSET in kLimitFollow. A new clause word has to go
// into every list whose clause can stand before it.
constexpr int kGroupFollow[] = {
    KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, kEndOfInput};
constexpr int kHavingFollow[] = {
    KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, kEndOfInput};
constexpr int kOrderFollow[] = {
    KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP,
    KEY_RETURNING, kEndOfInput};
// USING stands beside ASC and DESC because ORDER BY x USING < names the sort operator in place of
// a direction.
constexpr int kOrderDirections[] = {KEY_ASC, KEY_DESC, KEY_USING};
constexpr int kLimitFollow[] = {
    KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP, KEY_RETURNING, kEndOfInput};
constexpr int kWindowFollow[] = {
    KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH,
    KEY_LOOP, KEY_RETURNING, kEndOfInput};
constexpr int kWithQueryFollow[] = {KEY_SELECT, LPAREN, RPAREN, COMMA, SEMICOLON, kEndOfInput};
// What may follow a word inside the condition of UPDATE's or DELETE's WHERE, or end the statement.
constexpr int kWhereWordFollow[] = {
    kEndOfInput, SEMICOLON, KEY_LOOP, KEY_RETURNING, KEY_ALL, KEY_IN, KEY_CASE, KEY_OR, KEY_NOT, KEY_DEFAULT,
    KEY_CAST, STRING, LPAREN, LSHIFT, RSHIFT, RESERVED, EQUAL, ASTERISK, INTEGER, PLUS, MINUS, EXCLAMATION,
    BIT_NOT, FLOAT, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, LESS, GREATER, LESS_EQUAL,
    GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, COLON, ARRAY, PERIOD};
// Where UPDATE's and DELETE's clauses end: no WHERE part follows.
constexpr int kStatementEnds[] = {kEndOfInput, SEMICOLON, KEY_LOOP, KEY_RETURNING};
constexpr int kTableQueryStops[] = {KEY_SELECT, SEMICOLON};
constexpr int kAssignmentStops[] = {EQUAL, SEMICOLON};
// Some join words are function names as well, as in left('abc', 2).
constexpr int kFuncNameWords[] = {KEY_JOIN, KEY_LEFT, KEY_RIGHT, KEY_OUTER, KEY_INNER, KEY_CROSS, KEY_NATURAL, RESERVED};
constexpr int kBodies[] = {STRING, ESCAPE_STRING, STRING_DOLLAR};
constexpr int kParamEnds[] = {SEMICOLON, COMMA, RPAREN, kEndOfInput};
// The identifier tokens except KEY_BEGIN, which ends a declare section, and KEY_DECLARE.
constexpr int kDeclarationStarts[] = {
    IDENT, KEY_FUNCTION, KEY_END, KEY_IF, KEY_ELSEIF, KEY_WHILE, KEY_WITH, KEY_INSERT, KEY_BY, KEY_EXISTS,
    KEY_DO, KEY_UNTIL};
// A parameter type's words end at these; the parenthesised group at its own parentheses and SEMICOLON.
constexpr int kParameterTypeStops[] = {COMMA, LPAREN, RPAREN, SEMICOLON};
constexpr int kParenthesisStops[] = {LPAREN, RPAREN, SEMICOLON};
constexpr int kReturnTypeStops[] = {SEMICOLON, KEY_AS};
// The first words of a cursor's options and of the cursor word itself: no variable's type begins so.
constexpr const char *kCursorWords[] = {"INSENSITIVE", "NO", "SCROLL", "CURSOR"};
// The element rule's skip: the operators but COLON first, then clause and list tokens.
constexpr int kElementStops[] = {
    PLUS, MINUS, ASTERISK, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, EQUAL, LESS, GREATER,
    LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT, KEY_FROM, KEY_NATURAL, KEY_CROSS,
    KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_JOIN, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_FOR,
    KEY_EXISTS, KEY_ALL, COMMA, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP,
    KEY_RETURNING};
// The first 19 entries, PLUS to RSHIFT, are the operators. pgRecoverElement treats these
// differently from the clause tokens behind them, so an operator added to the front must raise
// this count.
constexpr size_t kElementStopOperators = 19;
// clang-format on

KParser *engineOf(pANTLR3_LEXER lexer)
{
    // The user pointer is untyped, so it must hold a KParser pointer exactly. It may be null,
    // which the users of this function allow for.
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

// Unlike isAsciiWordChar this leaves out the dollar sign, because a dollar sign is what closes a
// tag.
bool isTagChar(ANTLR3_UINT8 c)
{
    return c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// After a backslash in a plain string: whether it escapes the quote that follows.
bool escapedQuoteAhead(pANTLR3_LEXER lexer)
{
    // Without an engine the version is unknown, and a backslash is then treated as an escape, as
    // it is for the old servers.
    const KParser *engine = engineOf(lexer);
    if (engine && engine->getVersion() >= kLiteralBackslashVersion)
        return false;
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    const ANTLR3_UINT8 *q = p;
    while (q < end && *q == '\'')
        ++q;
    // In 'it\'s' one quote follows the backslash and text follows the quote: an odd run, so the
    // quote belongs to the string. A single quote that ends the text is the closing one, while two
    // there are an escaped quote and the closing one.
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

// A follow list as a stop set: the end of input is no member (skipping stops there anyway).
template <size_t Count> void addFollowList(pANTLR3_BITSET bits, const int (&list)[Count], int without)
{
    // The parameter without leaves out one more member. stopSet passes RPAREN for PG_STOP_GROUP2,
    // and kEndOfInput where nothing else is to be dropped.
    for (const int type : list) {
        if (type != kEndOfInput && type != without)
            bits->add(bits, type);
    }
}

// Builds a stop set with the engine's helper, for one use.
pANTLR3_BITSET stopSet(enum PgStopSet set)
{
    // The set belongs to the caller, who has to free it after the skip.
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    switch (set) {
    case PG_STOP_STATEMENT:
        // addKeywordsToSet takes a variable number of arguments, and the -1 ends them. A list
        // without it would be read past its last argument.
        addKeywordsToSet(bits, SEMICOLON, KEY_LOOP, -1);
        break;
    case PG_STOP_BLOCK:
        addKeywordsToSet(bits, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
        break;
    case PG_STOP_ITEM2:
        // The second item set is the first one and LPAREN, so a skip with it also halts at an
        // opening parenthesis.
        addKeywordsToSet(bits, LPAREN, -1);
        [[fallthrough]];
    case PG_STOP_ITEM:
        addKeywordsToSet(bits, COMMA, KEY_FROM, KEY_INTO, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, RPAREN,
                         KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_RETURNING, -1);
        break;
    case PG_STOP_CASE:
        addKeywordsToSet(bits, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, KEY_WITH, RPAREN,
                         KEY_UNION, SEMICOLON, -1);
        break;
    case PG_STOP_CASE2:
        // This is not PG_STOP_CASE with one token more: it adds LPAREN but has no KEY_WITH, so the
        // two cannot share a case by falling through as the item sets do.
        addKeywordsToSet(bits, LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN,
                         KEY_UNION, SEMICOLON, -1);
        break;
    case PG_STOP_FROM:
        addKeywordsToSet(bits, KEY_NATURAL, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_JOIN, KEY_WHERE,
                         KEY_GROUP, KEY_HAVING, KEY_WINDOW, KEY_ORDER, KEY_LIMIT, KEY_OFFSET, KEY_FOR, COMMA,
                         RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, KEY_WITH, KEY_LOOP,
                         KEY_RETURNING, -1);
        break;
    case PG_STOP_WHERE:
        addFollowList(bits, kWhereFollow, kEndOfInput);
        break;
    case PG_STOP_GROUP:
        addFollowList(bits, kGroupFollow, kEndOfInput);
        break;
    case PG_STOP_GROUP2:
        // Without RPAREN in the set, this skip passes a closing parenthesis at which PG_STOP_GROUP
        // halts.
        addFollowList(bits, kGroupFollow, RPAREN);
        break;
    case PG_STOP_HAVING:
        addFollowList(bits, kHavingFollow, kEndOfInput);
        break;
    case PG_STOP_ORDER:
        addFollowList(bits, kOrderFollow, kEndOfInput);
        break;
    case PG_STOP_LIMIT:
        addFollowList(bits, kLimitFollow, kEndOfInput);
        break;
    case PG_STOP_WINDOW:
        addFollowList(bits, kWindowFollow, kEndOfInput);
        break;
    case PG_STOP_FRAME:
        // A clause of the query is no frame word: the definition was left open before it.
        addKeywordsToSet(bits, RPAREN, SEMICOLON, KEY_FROM, KEY_WHERE, KEY_HAVING, KEY_WINDOW, KEY_LIMIT,
                         KEY_OFFSET, KEY_INTO, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, -1);
        break;
    case PG_STOP_WITH_SKIP:
        addKeywordsToSet(bits, KEY_SELECT, KEY_FROM, LPAREN, COMMA, SEMICOLON, -1);
        break;
    case PG_STOP_WITH:
        addKeywordsToSet(bits, KEY_SELECT, LPAREN, RPAREN, COMMA, SEMICOLON, -1);
        break;
    case PG_STOP_WITH_COLS:
        addKeywordsToSet(bits, KEY_AS, LPAREN, SEMICOLON, -1);
        break;
    case PG_STOP_TABLE:
        addFollowList(bits, kTableQueryStops, kEndOfInput);
        break;
    case PG_STOP_ASSIGN:
        addFollowList(bits, kAssignmentStops, kEndOfInput);
        break;
    case PG_STOP_BODY:
        addFollowList(bits, kBodies, kEndOfInput);
        addKeywordsToSet(bits, SEMICOLON, -1);
        break;
    case PG_STOP_SEMICOLON:
        addKeywordsToSet(bits, SEMICOLON, -1);
        break;
    case PG_STOP_LOOP_SOURCE:
        addKeywordsToSet(bits, KEY_LOOP, SEMICOLON, -1);
        break;
    case PG_STOP_COUNT:
        break;
    }
    return bits;
}

pANTLR3_INT_STREAM tokensOf(pANTLR3_PARSER parser)
{
    return parser->tstream->istream;
}

void consume(pANTLR3_PARSER parser)
{
    tokensOf(parser)->consume(tokensOf(parser));
}

int isIdentifier(ANTLR3_UINT32 type)
{
    return kgsMember(kIdentifiers, type);
}

// The position after the qualifiers (identifier PERIOD pairs) that begin at k.
ANTLR3_INT32 afterQualifiers(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    return kgsAfterQualifiers(parser, k, isIdentifier, PERIOD);
}

// The keywords, which name a column when written right after a qualifier's period (t.select).
constexpr int kKeywords[] = {
    KEY_SELECT, KEY_CREATE,    KEY_FROM,  KEY_AS,        KEY_JOIN,   KEY_ON,      KEY_USING, KEY_FOR,
    KEY_ORDER,  KEY_GROUP,     KEY_LEFT,  KEY_RIGHT,     KEY_OUTER,  KEY_INNER,   KEY_CROSS, KEY_NATURAL,
    KEY_ALL,    KEY_DISTINCT,  KEY_WHERE, KEY_ASC,       KEY_DESC,   KEY_HAVING,  KEY_LIMIT, KEY_OFFSET,
    KEY_INTO,   KEY_IN,        KEY_THEN,  KEY_ELSE,      KEY_CASE,   KEY_WHEN,    KEY_OR,    KEY_TABLE,
    KEY_NOT,    KEY_ONLY,      KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_DEFAULT, KEY_CAST,  KEY_LOOP,
    RESERVED,   KEY_RETURNING, KEY_WINDOW};

// The position after the qualifiers that begin at 1. A keyword there that touches the period before it
// is the name and becomes an identifier; one after a blank stays a keyword, as in t. FROM while the name
// is still being typed.
ANTLR3_INT32 afterQualifiedName(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = afterQualifiers(parser, 1);
    if (k > 1 && kgsMember(kKeywords, la(parser, k))) {
        // k above 1 means that at least one qualifier was read, so the token before k is its
        // period. In t.select a period at 101 and a word from 102 touch; in "t. FROM" the word
        // starts at 103 and stays a keyword.
        pANTLR3_COMMON_TOKEN period = lt(parser, k - 1);
        pANTLR3_COMMON_TOKEN word = lt(parser, k);
        // The change is made on the token in the stream, not on a copy. It lasts beyond this
        // lookahead, and rules that come to the token later see an identifier.
        if (word->getStartIndex(word) == period->getStopIndex(period) + 1)
            word->setType(word, IDENT);
    }
    return k;
}

// ( parent? name | RESERVED ) and an LPAREN right after it, with no hidden token between them.
bool callHeadAhead(pANTLR3_PARSER parser)
{
    return kgsCallHeadAhead(parser, isIdentifier, isIdentifier, RESERVED, LPAREN, PERIOD, 0);
}

// Consumes balanced parentheses up to a token of the list at their own level, SEMICOLON or the end.
template <size_t Count> void skipBalanced(pANTLR3_PARSER parser, const int (&stops)[Count])
{
    int depth = 0;
    for (ANTLR3_UINT32 type = la(parser, 1); type != kEof; type = la(parser, 1)) {
        // The stop test comes before the parentheses are counted. With RPAREN as the stop,
        // "numeric(10, 2))" loses its first RPAREN at depth 1, and the second one halts the skip
        // unread.
        if (depth == 0 && kgsMember(stops, type))
            return;
        // A semicolon ends the skip at any depth, so a parenthesis left open does not swallow the
        // next statement.
        if (type == SEMICOLON)
            return;
        if (type == LPAREN)
            ++depth;
        else if (type == RPAREN)
            --depth;
        consume(parser);
    }
}

// The parser's tokens from LA(k) on, one after another: LA(k) itself walks from the current token each time.
class TokensAhead
{
public:
    TokensAhead(pANTLR3_PARSER parser, ANTLR3_INT32 k)
        : stream(static_cast<pANTLR3_COMMON_TOKEN_STREAM>(parser->tstream->super))
    {
        pANTLR3_COMMON_TOKEN first = lt(parser, k); // fills the buffer
        // With no token at k, the position starts at the buffer's count, which type() reports as
        // the end of input. The index itself runs over the whole buffer, hidden tokens included.
        at = first && first->getType(first) != kEof ? first->getTokenIndex(first) : stream->tokens->count;
    }
    ANTLR3_UINT32 type() const { return at < stream->tokens->count ? token(at)->getType(token(at)) : kEof; }
    void next()
    {
        // Tokens on another channel than the stream's, such as hidden blanks, are stepped over, so
        // that one next() moves as far as one more step of la() would.
        for (++at; at < stream->tokens->count && token(at)->getChannel(token(at)) != stream->channel; ++at) {
        }
    }

private:
    pANTLR3_COMMON_TOKEN token(ANTLR3_MARKER i) const
    {
        return static_cast<pANTLR3_COMMON_TOKEN>(
            stream->tokens->get(stream->tokens, static_cast<ANTLR3_UINT32>(i)));
    }
    pANTLR3_COMMON_TOKEN_STREAM stream;
    // An index into the token buffer, not a distance from the current token. At or beyond the
    // count it stands for the end of input, and further calls of next() keep it there.
    ANTLR3_MARKER at;
};

// Consumes tokens while the next one is none of the list (nor the end of input).
template <size_t Count> void consumeUntil(pANTLR3_PARSER parser, const int (&stops)[Count])
{
    // Nesting plays no part here, in contrast to skipBalanced: the first listed token halts the
    // skip, even inside parentheses.
    pANTLR3_BITSET stop = antlr3BitsetNew(0);
    addFollowList(stop, stops, kEndOfInput);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

// After an LPAREN: the rest of a balanced group, an unbalanced one up to SEMICOLON or the end of input.
void consumeGroupRest(pANTLR3_PARSER parser)
{
    // The depth starts at 1 for the parenthesis that the caller consumed. Over "a, (b)) c" it goes
    // 1, 2, 1, 0, and c is the next token. The closing RPAREN is consumed, while a semicolon that
    // ends the group early is left in place.
    for (int depth = 1; depth > 0;) {
        consumeUntil(parser, kParenthesisStops);
        switch (la(parser, 1)) {
        case LPAREN:
            ++depth;
            consume(parser);
            break;
        case RPAREN:
            --depth;
            consume(parser);
            break;
        default: // a semicolon or the end of the input
            depth = 0;
        }
    }
}

// From the LPAREN ahead: the group (consumeGroupRest).
void consumeParenthesisedGroup(pANTLR3_PARSER parser)
{
    consume(parser);
    consumeGroupRest(parser);
}

// How the tokens after a list's first one must look for a row to hold.
enum class Follow {
    Any,
    ExprStart,      // t2 can begin the condition of a branch
    Closer,         // t2 is the list's closing word after END: IF, or CASE for a WHEN list
    NotSemicolon,   // t2 is a token other than SEMICOLON (not the end of input)
    OddSemicolons,  // a run of an odd number of SEMICOLON, then a token
    EvenSemicolons, // a run of an even number of SEMICOLON, then a token
    Semicolon,      // t2 is SEMICOLON
};
// A wildcard for the t1 of a row. It has to differ from every token type and from kEndOfInput.
constexpr int kAnyToken = -3;
struct ListRow
{
    int t1;
    Follow follow;
    // Indexed by the PgList value. The columns here, kListClosers, kListRules and kListLoopbacks
    // all have to keep the order of that enum.
    PgListStep step[4]; // in the IF, ELSIF, WHEN and END lists
};
constexpr PgListStep More = PG_STEP_MORE, Leave = PG_STEP_LEAVE, NoAlt = PG_STEP_NO_ALT;
// The lists' automatons, first row that holds: ELSE before an odd run of semicolons is a statement of the
// THEN list (ELSE then an empty statement), before an even one the ELSE part. A list up to END takes any
// token but END as the start of another statement.
constexpr ListRow kListRows[] = {
    {KEY_ELSEIF, Follow::ExprStart, {Leave, Leave, More, More}},
    {KEY_ELSEIF, Follow::Any, {NoAlt, NoAlt, More, More}},
    {KEY_END, Follow::Closer, {Leave, Leave, Leave, Leave}},
    {KEY_END, Follow::Any, {NoAlt, NoAlt, NoAlt, Leave}},
    {KEY_ELSE, Follow::NotSemicolon, {Leave, Leave, Leave, More}},
    {KEY_ELSE, Follow::OddSemicolons, {More, NoAlt, NoAlt, More}},
    {KEY_ELSE, Follow::EvenSemicolons, {Leave, Leave, Leave, More}},
    {KEY_ELSE, Follow::Any, {NoAlt, NoAlt, NoAlt, More}},
    {KEY_WHEN, Follow::ExprStart, {More, More, Leave, More}},
    {KEY_WHEN, Follow::Semicolon, {More, More, More, More}},
    {KEY_WHEN, Follow::Any, {More, More, NoAlt, More}},
    {kEndOfInput, Follow::Any, {NoAlt, Leave, Leave, Leave}},
    {kAnyToken, Follow::Any, {More, More, More, More}},
};
// The word that Follow::Closer expects after END, for each list. The last entry makes no
// difference to the result, since both KEY_END rows say Leave for the END list.
constexpr int kListClosers[] = {KEY_IF, KEY_IF, KEY_CASE, KEY_END};
constexpr const char *kListRules[] = {"if_block", "if_elseif_block", "case_when_block", "statement_list"};
constexpr const char *kListLoopbacks[] = {
    "()* loopback of 403:12: ( (~ ( KEY_ELSEIF | KEY_END ) )=> statement SEMICOLON )*",
    "()* loopback of 413:30: ( (~ ( KEY_ELSEIF | KEY_ELSE | KEY_END ) )=> statement SEMICOLON )*",
    "()* loopback of 427:29: ( (~ ( KEY_ELSE | KEY_END ) )=> statement SEMICOLON )*",
    "()* loopback of statement_list: ( (~ KEY_END)=> statement SEMICOLON )*"};

bool followHolds(pANTLR3_PARSER parser, Follow follow, PgList list)
{
    const ANTLR3_UINT32 t2 = la(parser, 2);
    switch (follow) {
    case Follow::Any:
        return true;
    case Follow::ExprStart:
        return pgIs(PG_EXPR_START, t2);
    case Follow::Closer:
        return t2 == static_cast<ANTLR3_UINT32>(kListClosers[list]);
    case Follow::NotSemicolon:
        return t2 != SEMICOLON && t2 != kEof;
    case Follow::Semicolon:
        return t2 == SEMICOLON;
    case Follow::OddSemicolons:
    case Follow::EvenSemicolons: {
        TokensAhead ahead(parser, 2);
        unsigned run = 0;
        for (; ahead.type() == SEMICOLON; ahead.next())
            ++run;
        // Both parity rows need a semicolon and a token behind the run. An ELSE whose semicolons
        // reach the end of input matches neither and falls to the ELSE row that takes anything.
        if (run == 0 || ahead.type() == kEof)
            return false;
        return (run % 2 == 1) == (follow == Follow::OddSemicolons);
    }
    }
    return false;
}

} // namespace

bool is_function_name(KParser *engine, const char *word)
{
    if (!engine || !word)
        return false;
    // Any word found in neither list counts as a function name, so unknown names are accepted.
    // Without an engine there are no lists, and the answer is no.
    return !isWordInSortedList(engine->getReservedWords(), word) &&
           !isWordInSortedList(engine->getNonReservedWordsNotForFunc(), word);
}

bool is_reserved_word_pg(KParser *engine, const char *word)
{
    // This reads another word list than is_function_name does, so the two answers need not be
    // opposites for the same word.
    return engine && isWordInSortedList(engine->getReservedWordsForFunc(), word);
}

extern "C" {

ANTLR3_UINT32 pgWordType(pANTLR3_LEXER lexer)
{
    // A word that goes on is an identifier whatever its part read so far spells, so this test has
    // to come before the reserved words are looked up.
    if (kgsWordGoesOn(lexer))
        return IDENT;
    return kgsReservedWordRead(lexer, is_reserved_word_pg) ? RESERVED : IDENT;
}

int pgDollarQuoteAhead(pANTLR3_LEXER lexer)
{
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    // The shortest opening is $$, so fewer than two characters left cannot be one.
    if (end - p < 2 || *p != '$')
        return 0;
    const ANTLR3_UINT8 c = p[1];
    // A byte outside ASCII right after the dollar sign, or right after the tag characters read
    // below, is accepted at once without looking for the closing dollar sign.
    if (c >= 0x80)
        return 1;
    if (c != '$') {
        // A tag cannot begin with a digit, which keeps a positional parameter such as $1 out.
        if (!isTagChar(c) || (c >= '0' && c <= '9'))
            return 0;
        const ANTLR3_UINT8 *q = p + 2;
        while (q < end && isTagChar(*q))
            ++q;
        if (q < end && *q >= 0x80)
            return 1;
        // Beyond this check the text opens with a whole tag. "$fn$ BEGIN" then counts as a quote,
        // because the blank ends the run of word characters, while "$a$b" as the last text is one
        // single run and does not.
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
    // The tag is the text from the token's start to the current character. This must therefore run
    // right after the opening tag is matched and before any of the body is consumed, and the
    // dollar signs are part of what is stored.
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
    // The answer is 1 for a match, the reverse of the strcmp convention. The length is tested
    // first so that memcmp does not read beyond the end of the text.
    return static_cast<size_t>(kgsLexEnd(lexer) - p) >= length && std::memcmp(p, tag, length) == 0;
}

void pgReadDollarBody(pANTLR3_LEXER lexer)
{
    KParser *engine = engineOf(lexer);
    const char *tag = engine ? engine->getDollarTag() : nullptr;
    // The loop halts in front of the closing tag and leaves it to be matched. A $a$ inside a body
    // opened by $b$ does not halt it. With no engine or no tag it reads on to the end of the text.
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
        return kgsMember(kIdentifiers, type);
    case PG_FLOW_START:
        return kgsMember(kFlowStarts, type);
    case PG_QUERY_START:
        return kgsMember(kQueryStarts, type);
    case PG_ELEM_START:
        return kgsMember(kIdentifiers, type) || kgsMember(kElemStarts, type);
    case PG_ITEM_START:
        return kgsMember(kItemStarts, type);
    case PG_COLUMN_START:
        return kgsMember(kColumnStarts, type);
    case PG_EXPR_REF_START:
        return kgsMember(kColumnStarts, type) || type == LPAREN || kgsMember(kExprRefStarts, type);
    case PG_STEP_START:
        return kgsMember(kStepStarts, type);
    case PG_OPERATOR:
        return kgsMember(kOperators, type);
    case PG_SELECT_EXPR_FOLLOW:
        return kgsMember(kSelectExprFollow, type);
    case PG_COLUMN_FOLLOW:
        return kgsMember(kColumnFollow, type);
    case PG_ALIAS_START:
        // WITH is an identifier token but no alias, since it can open the WITH DATA that follows a
        // query.
        return type == KEY_AS || (kgsMember(kIdentifiers, type) && type != KEY_WITH);
    case PG_SET_OPERATOR:
        return kgsMember(kSetOperators, type);
    case PG_JOIN_FOLLOW:
        return kgsMember(kJoinFollow, type);
    case PG_FROM_ELEM_FOLLOW:
        // Takes in the tokens after a whole join and adds the two words that open a join's
        // condition.
        return type == KEY_ON || type == KEY_USING || kgsMember(kJoinFollow, type);
    case PG_WHERE_FOLLOW:
        return kgsMember(kWhereFollow, type);
    case PG_GROUP_FOLLOW:
        return kgsMember(kGroupFollow, type);
    case PG_HAVING_FOLLOW:
        return kgsMember(kHavingFollow, type);
    case PG_ORDER_FOLLOW:
        return kgsMember(kOrderFollow, type);
    case PG_ORDER_DIRECTION:
        return kgsMember(kOrderDirections, type);
    case PG_LIMIT_FOLLOW:
        return kgsMember(kLimitFollow, type);
    case PG_WINDOW_FOLLOW:
        return kgsMember(kWindowFollow, type);
    case PG_WITH_QUERY_FOLLOW:
        return kgsMember(kWithQueryFollow, type);
    case PG_FUNC_NAME_WORD:
        return kgsMember(kFuncNameWords, type);
    case PG_BODY:
        return kgsMember(kBodies, type);
    case PG_PARAM_END:
        return kgsMember(kParamEnds, type);
    case PG_DECLARATION_START:
        return kgsMember(kDeclarationStarts, type);
    case PG_EXPR_START:
        return type == KEY_WITH || kgsMember(kItemStarts, type);
    case PG_CLASS_COUNT:
        break;
    }
    return 0;
}

int pgParameterNameAhead(pANTLR3_PARSER parser)
{
    // The types whose first word is followed by more of the type; null: any word.
    static constexpr const char *kTypeStarts[][2] = {
        {"DOUBLE", "PRECISION"},  {"CHARACTER", "VARYING"}, {"CHAR", "VARYING"},
        {"BIT", "VARYING"},       {"NATIONAL", nullptr},    {"TIMESTAMP", "WITH"},
        {"TIMESTAMP", "WITHOUT"}, {"TIME", "WITH"},         {"TIME", "WITHOUT"},
    };
    // A bracket right after the word shows an array type without a parameter name, as in
    // integer[].
    if (la(parser, 2) == LBRACKET)
        return 0;
    // "double precision" matches the first row, so its first word is a type and the answer is 0.
    // In "total double precision" the word total opens no row, and the answer is 1. NATIONAL needs
    // no second word to count as a type.
    for (const auto &start : kTypeStarts)
        if (pgTextAt(parser, 1, start[0]) && (!start[1] || pgTextAt(parser, 2, start[1])))
            return 0;
    return 1;
}

int pgTextAt(pANTLR3_PARSER parser, int k, const char *word)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, k);
    // The text is compared whatever the token's type, so a word lexed as RESERVED is found too,
    // where pgWordAt demands IDENT. strcasecmpLT is true for equal text, unlike strcasecmp.
    return token && token->getType(token) != kEof && strcasecmpLT(token, word);
}

int pgFunctionNameMatched(pANTLR3_PARSER parser)
{
    // The token at -1 is the one consumed last, so this has to be asked straight after the name is
    // matched.
    pANTLR3_COMMON_TOKEN token = lt(parser, -1);
    if (!token)
        return 0;
    pANTLR3_STRING text = token->getText(token);
    return text && is_function_name(engineOf(parser), reinterpret_cast<const char *>(text->chars));
}

enum PgListStep pgListStep(pANTLR3_PARSER parser, enum PgList list)
{
    const int t1 = static_cast<int>(la(parser, 1));
    // The order of the rows decides, with the narrow ones before those that take anything. In the
    // IF list, ELSE with one semicolon and then a token fails NotSemicolon, holds for
    // OddSemicolons and gives More. With two semicolons it reaches EvenSemicolons and gives Leave.
    for (const ListRow &row : kListRows) {
        if ((row.t1 == kAnyToken || row.t1 == t1) && followHolds(parser, row.follow, list))
            return row.step[list];
    }
    return PG_STEP_NO_ALT;
}

const char *pgListRule(enum PgList list)
{
    return kListRules[list];
}

const char *pgListLoopback(enum PgList list)
{
    return kListLoopbacks[list];
}

namespace {

// END CASE, then no token that goes on with a CASE inside an expression: the close of a CASE statement.
bool caseStatementEndAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_END || la(parser, 2) != KEY_CASE)
        return false;
    const ANTLR3_UINT32 third = la(parser, 3);
    // "END CASE ;" gives true. "END CASE WHEN" gives false, because a new CASE expression begins
    // behind that END.
    return !pgIs(PG_ELEM_START, third) && third != KEY_WHEN && third != KEY_ELSE;
}

} // namespace

int pgCaseSelectorAhead(pANTLR3_PARSER parser)
{
    // KEY_END is an identifier token and thus able to begin an element. Without the second test
    // the END CASE of a statement would be read as its selector.
    return pgIs(PG_ELEM_START, la(parser, 1)) && !caseStatementEndAhead(parser);
}

int pgVariableTypeStart(pANTLR3_PARSER parser)
{
    switch (la(parser, 1)) {
    case RESERVED:
        // BINARY is the cursor option that comes as a reserved word, so it is excluded here. The
        // other option words are looked for among the identifiers.
        return !pgTextAt(parser, 1, "BINARY");
    case IDENT:
        return std::none_of(std::begin(kCursorWords), std::end(kCursorWords),
                            [&](const char *word) { return pgWordAt(parser, 1, word); });
    default:
        return 0;
    }
}

enum PgCursorOptions pgCursorOptionsAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 t1 = la(parser, 1), t2 = la(parser, 2), t3 = la(parser, 3);
    if (t1 == RESERVED || (t1 == IDENT && t2 == RESERVED))
        return PG_OPTIONS_YES;
    // With these words read as IDENT, "CURSOR FOR" ends here with no, and "INSENSITIVE CURSOR FOR"
    // gives yes below. "INSENSITIVE SCROLL CURSOR" is three words in a row, which do not settle
    // it, and gives PG_OPTIONS_TRY.
    if (t1 != IDENT || t2 != IDENT)
        return PG_OPTIONS_NO;
    if (t3 == KEY_FOR || t3 == RESERVED || t3 == KEY_WITH)
        return PG_OPTIONS_YES;
    return t3 == IDENT ? PG_OPTIONS_TRY : PG_OPTIONS_NO;
}

int pgFullJoinAhead(pANTLR3_PARSER parser)
{
    // The engine's reserved words hold FULL, so it may come as either word type.
    pANTLR3_COMMON_TOKEN token = lt(parser, 1);
    const ANTLR3_UINT32 type = token ? token->getType(token) : kEof;
    // FULL can also be an ordinary name, so it counts only in front of JOIN or OUTER JOIN. A
    // missing token got the end-of-input type above and fails before its text is read.
    return (type == IDENT || type == RESERVED) && strcasecmpLT(token, "FULL") &&
           (la(parser, 2) == KEY_JOIN || (la(parser, 2) == KEY_OUTER && la(parser, 3) == KEY_JOIN));
}

int pgJoinAhead(pANTLR3_PARSER parser)
{
    return kgsMember(kJoinWords, la(parser, 1)) || pgFullJoinAhead(parser);
}

int pgCallAhead(pANTLR3_PARSER parser)
{
    return callHeadAhead(parser);
}

int pgValuesAt(pANTLR3_PARSER parser, int k)
{
    // VALUES comes as a plain identifier, so the parenthesis behind it is what tells the clause
    // from a column of that name.
    return la(parser, k + 1) == LPAREN && pgWordAt(parser, k, "VALUES");
}

int pgQueryItemAhead(pANTLR3_PARSER parser)
{
    // The callback tells which tokens may follow a query that is the whole item. A plus sign is
    // not among them, so in (SELECT 1) + 2 the query is only an operand. ON counts only as the
    // start of ON CONFLICT.
    return kgsQueryItemAhead(parser, LPAREN, RPAREN, [](pANTLR3_PARSER p) {
        const ANTLR3_UINT32 next = la(p, 1);
        return pgIs(PG_SELECT_EXPR_FOLLOW, next) || pgIs(PG_ALIAS_START, next) || next == KEY_WITH ||
                       (next == KEY_ON && pgWordAt(p, 2, "CONFLICT"))
                   ? 1
                   : 0;
    });
}

int pgQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k)
{
    if (kgsQueryAhead(parser, run, k, LPAREN, KEY_SELECT, KEY_WITH))
        return 1;
    if (la(parser, k) != LPAREN)
        return 0;
    // VALUES is a word: the run of parentheses is read again for it, and remembered when it opens one.
    TokensAhead ahead(parser, k);
    // at follows the scan as a lookahead distance. For "((VALUES (1))" from k = 1 it ends at 3,
    // where pgValuesAt wants the word, with its parenthesis at 4.
    int at = k;
    while (ahead.type() == LPAREN) {
        ahead.next();
        ++at;
    }
    if (ahead.type() != IDENT || !pgValuesAt(parser, at))
        return 0;
    run->query = 1;
    return 1;
}

// Whether the parenthesis at k holds one expression: no comma outside inner parentheses, not empty.
static bool oneParenthesisedExpression(pANTLR3_PARSER parser, int k)
{
    TokensAhead ahead(parser, k + 1);
    if (ahead.type() == RPAREN)
        return false;
    // The scan starts behind the opening parenthesis, so the RPAREN met at depth 0 is its partner.
    // In "(f(a, b))" the comma lies at depth 1 and the answer is true; in "(a, b)" it lies at
    // depth 0 and the answer is false.
    for (int depth = 0;; ahead.next()) {
        switch (ahead.type()) {
        case LPAREN:
            ++depth;
            break;
        case RPAREN:
            if (depth-- == 0)
                return true;
            break;
        case COMMA:
            if (depth == 0)
                return false;
            break;
        case SEMICOLON:
        case kEof:
            return false;
        default:
            break;
        }
    }
}

void pgPerformAsSelect(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN first = lt(parser, 1);
    // PERFORM runs a query and drops its result, so once its token is retyped the SELECT rules can
    // read it. The next token must be able to begin an item, or a variable named perform in an
    // assignment would be changed too. The token's text stays as it was.
    if (first && pgWordAt(parser, 1, "PERFORM") && pgIs(PG_ITEM_START, la(parser, 2)))
        first->setType(first, KEY_SELECT);
}

int pgReturnQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    if (!pgWordAt(parser, 1, "RETURN"))
        return 0;
    // RETURN QUERY takes a query with or without parentheses from the third token on. A plain
    // RETURN counts only when its parenthesis opens a query, as in RETURN (SELECT 1).
    if (pgWordAt(parser, 2, "QUERY"))
        return la(parser, 3) == KEY_SELECT || la(parser, 3) == KEY_WITH ||
               (la(parser, 3) == LPAREN && pgQueryAhead(parser, run, 3));
    return la(parser, 2) == LPAREN && pgQueryAhead(parser, run, 2);
}

int pgDoBodyAt(pANTLR3_PARSER parser)
{
    // Counted from DO at 1: in DO LANGUAGE plpgsql $$...$$ the body is the fourth token, in DO
    // $$...$$ the second.
    return pgWordAt(parser, 2, "LANGUAGE") && la(parser, 3) == IDENT ? 4 : 2;
}

enum PgElemForm pgElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run, int caseEnds)
{
    const ANTLR3_UINT32 t1 = la(parser, 1);
    switch (t1) {
    case PLUS:
    case MINUS:
    case EXCLAMATION:
    case BIT_NOT:
        return PG_ELEM_SIGN;
    case LPAREN:
        return pgQueryAhead(parser, run, 1) ? PG_ELEM_QUERY : PG_ELEM_PAREN;
    case KEY_NOT:
        // The longer forms are tried first. NOT EXISTS with a query and NOT IN with a parenthesis
        // are elements of their own, and only what is left is a plain NOT.
        if (la(parser, 2) == KEY_EXISTS && pgQueryAhead(parser, run, 3))
            return PG_ELEM_QUANTIFIED_QUERY;
        if (la(parser, 2) == KEY_IN && la(parser, 3) == LPAREN)
            return pgQueryAhead(parser, run, 3) ? PG_ELEM_IN_QUERY : PG_ELEM_IN_LIST;
        return PG_ELEM_NOT;
    case KEY_IN:
        if (la(parser, 2) != LPAREN)
            return PG_ELEM_NONE;
        return pgQueryAhead(parser, run, 2) ? PG_ELEM_IN_QUERY : PG_ELEM_IN_LIST;
    case KEY_ALL:
        if (pgQueryAhead(parser, run, 2))
            return PG_ELEM_QUANTIFIED_QUERY;
        // ALL (1, 2) has a comma at the outer level and is no element. ALL (ids) holds one
        // expression, which is taken as an array.
        return la(parser, 2) == LPAREN && oneParenthesisedExpression(parser, 2) ? PG_ELEM_QUANTIFIED_ARRAY
                                                                                : PG_ELEM_NONE;
    case RESERVED:
        return callHeadAhead(parser) ? PG_ELEM_CALL : PG_ELEM_RESERVED;
    case KEY_CASE:
        return PG_ELEM_CASE;
    case ASTERISK:
        return PG_ELEM_STAR;
    case KEY_CAST:
        return PG_ELEM_CAST;
    case STRING:
        return PG_ELEM_STRINGS;
    case INTEGER:
        return PG_ELEM_INTEGER;
    case FLOAT:
        return PG_ELEM_FLOAT;
    case BINARY_STRING:
    case HEX_STRING:
        return PG_ELEM_BITS;
    case KEY_DEFAULT:
        return PG_ELEM_DEFAULT;
    case KEY_OR:
        return PG_ELEM_OR;
    default:
        break;
    }
    if (!kgsMember(kIdentifiers, t1))
        return PG_ELEM_NONE;
    // This has to come before the call test: EXISTS or ANY with a parenthesis right behind it also
    // looks like the head of a function call.
    if ((t1 == KEY_EXISTS || (t1 == IDENT && kgsAnyOrSome(lt(parser, 1)))) && pgQueryAhead(parser, run, 2))
        return PG_ELEM_QUANTIFIED_QUERY;
    if (callHeadAhead(parser))
        return PG_ELEM_CALL;
    // Inside a CASE its END closes the expression; END CASE closes a CASE statement's selector.
    if ((caseEnds && t1 == KEY_END) || caseStatementEndAhead(parser))
        return PG_ELEM_NONE;
    // Asked last, because afterQualifiedName may retype the name it finds. For a.b.c the token is
    // c and the form a name, for a.* it is a star, and for "a. FROM" the qualifiers stand alone.
    const ANTLR3_UINT32 last = la(parser, afterQualifiedName(parser));
    if (kgsMember(kIdentifiers, last))
        return PG_ELEM_NAME;
    return last == ASTERISK ? PG_ELEM_STAR : PG_ELEM_QUALIFIERS;
}

enum PgColumnForm pgColumnForm(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = afterQualifiedName(parser);
    const ANTLR3_UINT32 last = la(parser, k);
    if (last == ASTERISK)
        return PG_COLUMN_STAR;
    if (!kgsMember(kIdentifiers, last))
        return PG_COLUMN_NONE;
    const ANTLR3_UINT32 next = la(parser, k + 1);
    // The name counts only when the token behind it can end a column. "a, b" passes, while "a + b"
    // and "f(x)" give PG_COLUMN_NONE and have to be read as expressions.
    return next == kEof || kgsMember(kColumnFollow, next) ? PG_COLUMN_NAME : PG_COLUMN_NONE;
}

int pgLimitAhead(pANTLR3_PARSER parser)
{
    return (la(parser, 1) == KEY_LIMIT || la(parser, 1) == KEY_OFFSET) && pgIs(PG_ELEM_START, la(parser, 2));
}

enum PgInsertForm pgInsertForm(pANTLR3_PARSER parser)
{
    switch (la(parser, 1)) {
    case IDENT:
        return PG_INSERT_VALUES;
    case KEY_SELECT:
    case KEY_WITH:
        return PG_INSERT_QUERY;
    case KEY_DEFAULT:
        return PG_INSERT_DEFAULT;
    case LPAREN:
        break;
    default:
        return PG_INSERT_NONE;
    }
    if (!pgInsertColumnsAhead(parser)) {
        // A parenthesis that opens no column list can only open the source query, so its second
        // token must begin one. WITH needs a name behind it as well.
        const ANTLR3_UINT32 second = la(parser, 2);
        const bool query =
            second == KEY_SELECT || second == LPAREN || (second == KEY_WITH && isIdentifier(la(parser, 3)));
        return query ? PG_INSERT_QUERY : PG_INSERT_NONE;
    }
    // The column list: names with their subscripts between commas, then what follows its parenthesis.
    TokensAhead ahead(parser, 2);
    for (;;) {
        // Each round takes one name, its subscripts, and a comma or the closing parenthesis. An
        // empty place, as in (a, , b), leaves the list without a form.
        if (!isIdentifier(ahead.type()))
            return PG_INSERT_NONE;
        ahead.next();
        while (ahead.type() == ARRAY)
            ahead.next();
        if (ahead.type() == RPAREN)
            break;
        if (ahead.type() != COMMA)
            return PG_INSERT_NONE;
        ahead.next();
    }
    ahead.next();
    // What stands behind the list picks the form. Any IDENT counts as VALUES here, since that word
    // has no token type of its own.
    switch (ahead.type()) {
    case IDENT:
        return PG_INSERT_VALUES;
    case KEY_SELECT:
    case LPAREN:
    case KEY_WITH:
        return PG_INSERT_QUERY;
    default:
        return PG_INSERT_NONE;
    }
}

int pgInsertColumnsAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != LPAREN)
        return 0;
    const ANTLR3_UINT32 second = la(parser, 2);
    // WITH is an identifier token and may name a column. The third token tells "(with, b)", a
    // column list, from "(WITH q AS", a query.
    if (second == KEY_WITH) {
        const ANTLR3_UINT32 third = la(parser, 3);
        return third == COMMA || third == RPAREN || third == ARRAY;
    }
    return isIdentifier(second);
}

int pgUpdateAliasAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 first = la(parser, 1);
    if (first == KEY_AS || (first != IDENT && isIdentifier(first)))
        return 1;
    // SET is a plain IDENT here, so it takes three tokens. In "UPDATE t x SET a = 1" they are x,
    // SET and a, and x is an alias. In "UPDATE t SET a = 1" they are SET, a and the equals sign,
    // and there is none.
    return first == IDENT && la(parser, 2) == IDENT &&
           (isIdentifier(la(parser, 3)) || la(parser, 3) == LPAREN);
}

int pgWithDataAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_WITH &&
           (pgWordAt(parser, 2, "DATA") || (pgWordAt(parser, 2, "NO") && pgWordAt(parser, 3, "DATA")));
}

enum PgWherePart pgWherePart(pANTLR3_PARSER parser)
{
    if (kgsMember(kStatementEnds, la(parser, 1)))
        return PG_WHERE_END;
    if (la(parser, 1) != KEY_WHERE)
        return PG_WHERE_NO_ALT;
    const ANTLR3_UINT32 second = la(parser, 2);
    // Only a plain identifier can be the word CURRENT, so for any other token this one look
    // decides.
    if (second != IDENT)
        return pgIs(PG_ELEM_START, second) ? PG_WHERE_CLAUSE : PG_WHERE_NO_ALT;
    const ANTLR3_UINT32 third = la(parser, 3);
    // WHERE a = 1 is settled here by its equals sign. CURRENT OF c goes on, as its third token is
    // an IDENT again.
    if (kgsMember(kWhereWordFollow, third) || (third != IDENT && isIdentifier(third)))
        return PG_WHERE_CLAUSE;
    if (third != IDENT)
        return PG_WHERE_NO_ALT;
    const ANTLR3_UINT32 fourth = la(parser, 4);
    if (kgsMember(kWhereWordFollow, fourth))
        return PG_WHERE_CLAUSE;
    if (!isIdentifier(fourth))
        return PG_WHERE_NO_ALT;
    // Three words: an expression takes words in a row, so the words themselves tell CURRENT OF a cursor.
    if (!pgWordAt(parser, 2, "CURRENT") || !pgWordAt(parser, 3, "OF"))
        return PG_WHERE_CLAUSE;
    // pgVersionAtLeast is also false without an engine, so the form then has no alternative, just
    // as below version 80300.
    return pgVersionAtLeast(parser, 80300) ? PG_WHERE_CURRENT_OF : PG_WHERE_NO_ALT;
}

struct PgFlagScope pgSetFlag(int *flag, int value)
{
    // The old value is saved before the next line overwrites it. Scopes over the same flag have to
    // be restored in reverse order, or an outer value would be replaced by an inner one.
    const PgFlagScope scope{flag, *flag};
    *flag = value;
    return scope;
}

void pgRestoreFlag(struct PgFlagScope *scope)
{
    *scope->flag = scope->saved;
}

int pgVersionAtLeast(pANTLR3_PARSER parser, int version)
{
    const KParser *engine = engineOf(parser);
    // A parser without an engine counts as older than every version asked for.
    return engine && engine->getVersion() >= version;
}

int pgParsesBody(pANTLR3_PARSER parser)
{
    // The cast gives null for a missing engine and for an engine of another class, and both answer
    // 0.
    const auto *engine = dynamic_cast<const KParserPostgreSQL *>(engineOf(parser));
    return engine && engine->parsesBody();
}

int pgBeginsTransaction(pANTLR3_PARSER parser)
{
    static const char *const kTransactionWords[] = {"WORK", "TRANSACTION", "ISOLATION", "READ", "DEFERRABLE"};
    if (la(parser, 1) != KEY_BEGIN)
        return 0;
    // BEGIN also opens a PL/pgSQL block, so the word behind it decides: "BEGIN WORK" and "BEGIN
    // NOT DEFERRABLE" start a transaction, "BEGIN x" does not. BEGIN at the end of input counts
    // only when no token stands before it.
    const ANTLR3_UINT32 next = la(parser, 2);
    // BEGIN alone as a statement's whole text: a statement cut from a script without its semicolon.
    if (next == SEMICOLON || next == KEY_NOT || (next == kEof && !lt(parser, -1)))
        return 1;
    for (const char *word : kTransactionWords)
        if (pgTextAt(parser, 2, word))
            return 1;
    return 0;
}

int pgWordAt(pANTLR3_PARSER parser, int k, const char *word)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, k);
    return token && token->getType(token) == IDENT && strcasecmpLT(token, word);
}

enum PgCreateKind pgCreateKind(pANTLR3_PARSER parser)
{
    // The kind is the second token after CREATE, but the fourth in CREATE OR REPLACE.
    ANTLR3_INT32 k = 2;
    if (la(parser, 2) == KEY_OR) {
        if (la(parser, 3) != IDENT)
            return PG_CREATE_NONE;
        k = 4;
    }
    // The kinds no rule models: passed over as ALTER and DROP are.
    static const char *const otherKinds[] = {
        "INDEX",     "UNIQUE",    "SEQUENCE",   "TRIGGER",   "CONSTRAINT", "TYPE",        "DOMAIN",
        "RULE",      "AGGREGATE", "LANGUAGE",   "TRUSTED",   "PROCEDURAL", "DATABASE",    "SCHEMA",
        "EXTENSION", "POLICY",    "OPERATOR",   "ROLE",      "USER",       "FOREIGN",     "STATISTICS",
        "TEXT",      "SERVER",    "EVENT",      "COLLATION", "CONVERSION", "PUBLICATION", "SUBSCRIPTION",
        "TRANSFORM", "ACCESS",    "TABLESPACE", "PROCEDURE", "DEFAULT"};
    switch (la(parser, k)) {
    case KEY_FUNCTION:
        return PG_CREATE_FUNCTION;
    case KEY_CAST:
    case KEY_GROUP:
        return PG_CREATE_OTHER;
    case RESERVED:
    case IDENT:
        // The kinds are compared by text because some of them may be lexed as RESERVED and others
        // as IDENT.
        for (const char *kind : otherKinds)
            if (pgTextAt(parser, k, kind))
                return PG_CREATE_OTHER;
        if (la(parser, k) == RESERVED)
            return PG_CREATE_NONE;
        // CREATE TEMPORARY SEQUENCE and the like.
        if ((pgWordAt(parser, k, "TEMP") || pgWordAt(parser, k, "TEMPORARY")) &&
            pgWordAt(parser, k + 1, "SEQUENCE"))
            return PG_CREATE_OTHER;
        // Whatever identifier is left goes to the view alternative. TEMP and TEMPORARY therefore
        // needed the look at the next word above, since they can begin a view as well as a
        // sequence.
        return PG_CREATE_VIEW;
    default:
        return PG_CREATE_NONE;
    }
}

void pgSkipTo(pANTLR3_PARSER parser, enum PgStopSet set)
{
    // While backtracking a rule is only being tried, and with an error pending the tokens are left
    // for the recovery, so nothing is consumed in either case.
    if (parser->rec->state->backtracking > 0 || parser->rec->state->error)
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

int pgChangeVerbAhead(pANTLR3_PARSER parser)
{
    // INSERT has a token type, whereas UPDATE and DELETE are known only by their text.
    return la(parser, 1) == KEY_INSERT || pgWordAt(parser, 1, "UPDATE") || pgWordAt(parser, 1, "DELETE");
}

void pgSkipWithQueryRest(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0 || parser->rec->state->error)
        return;
    pANTLR3_BITSET stop = stopSet(PG_STOP_WITH_SKIP);
    // The loop is written out because a bitset holds token types only, and UPDATE and DELETE must
    // be found by their words.
    while (la(parser, 1) != ANTLR3_TOKEN_EOF && !stop->isMember(stop, la(parser, 1)) &&
           !pgChangeVerbAhead(parser))
        consume(parser);
    stop->free(stop);
}

int pgSkipFrame(pANTLR3_PARSER parser)
{
    // Unlike pgSkipTo this also skips while backtracking. It answers 1 with or without a skip, so
    // it never makes the alternative that calls it fail.
    if (parser->rec->state->error)
        return 1;
    pANTLR3_BITSET stop = stopSet(PG_STOP_FRAME);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    return 1;
}

void pgSkipTail(pANTLR3_PARSER parser)
{
    // A pending error does not hold this skip back, in contrast to pgSkipTo. The semicolon itself
    // stays unread.
    if (parser->rec->state->backtracking > 0)
        return;
    constexpr int kSemicolon[] = {SEMICOLON};
    consumeUntil(parser, kSemicolon);
}

void pgSkipParameterType(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0 || parser->rec->state->error)
        return;
    // For "numeric(10, 2)[]" the first skip halts at the parenthesis, the group is consumed whole,
    // and the second skip takes the rest of the type. Without the middle step the comma inside the
    // group would be taken for the end of the parameter.
    consumeUntil(parser, kParameterTypeStops);
    if (la(parser, 1) == LPAREN)
        consumeParenthesisedGroup(parser);
    consumeUntil(parser, kParameterTypeStops);
}

int pgSkipReturnType(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0)
        return 0;
    // The result tells whether the type had at least one token. LANGUAGE ends it by its text,
    // since that word has no entry in the stop list.
    int consumed = 0;
    for (ANTLR3_UINT32 type = la(parser, 1);
         type != kEof && !kgsMember(kReturnTypeStops, type) && !pgTextAt(parser, 1, "LANGUAGE");
         type = la(parser, 1)) {
        consume(parser);
        consumed = 1;
    }
    return consumed;
}

void pgReportNow(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    // The report must come before the flag is cleared. The rule then goes on as if it had matched,
    // and no token is consumed here.
    parser->rec->reportError(parser->rec);
    parser->rec->state->error = ANTLR3_FALSE;
}

void pgRecoverPass(pANTLR3_PARSER parser, enum PgStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPassBefore(parser, stop, SEMICOLON);
    stop->free(stop);
}

void pgRecoverItem(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    pANTLR3_INT_STREAM input = parser->tstream->istream;
    const ANTLR3_MARKER from = input->index(input);
    int depth = 0;
    pgRecoverPass(parser, PG_STOP_ITEM);
    const ANTLR3_MARKER stopped = input->index(input);
    // Counts the parentheses that the first pass skipped. For "f(a" with a halt at the comma
    // behind it the depth is 1: the comma belongs to the arguments, not to the item list, so the
    // second pass runs.
    for (ANTLR3_MARKER i = from; i < stopped; ++i) {
        pANTLR3_COMMON_TOKEN token = parser->tstream->get(parser->tstream, static_cast<ANTLR3_UINT32>(i));
        const ANTLR3_UINT32 type = token->getType(token);
        depth += type == LPAREN ? 1 : type == RPAREN ? -1 : 0;
    }
    // Stopped where its recovery started, on a token of the set and outside a parenthesis it skipped into:
    // the second pass's runtime recovery would consume that token (FROM, ORDER, a comma) and skip on over
    // the clause or item it begins.
    pANTLR3_BITSET stop = stopSet(PG_STOP_ITEM);
    const bool held =
        depth <= 0 && rec->state->lastErrorIndex == stopped && stop->isMember(stop, la(parser, 1));
    stop->free(stop);
    if (!held)
        pgRecoverPass(parser, PG_STOP_ITEM2);
}

void pgReportAndSkip(pANTLR3_PARSER parser, enum PgStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    // Only a report and a skip, with no recovery by the runtime, so the token that halts the skip
    // is still there for the rule that follows.
    parser->rec->reportError(parser->rec);
    pANTLR3_BITSET stop = stopSet(set);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    parser->rec->state->error = ANTLR3_FALSE;
}

void pgRecoverElement(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = antlr3BitsetNew(0);
    // The types are added one at a time because an array cannot be passed as a variable argument
    // list.
    for (int type : kElementStops)
        addKeywordsToSet(stop, type, -1);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    // Only an operator at the halt is handed on to the runtime's recovery. At a clause word, a
    // comma or a semicolon this function stops without it, and that token stays for the rules
    // around the element.
    const ANTLR3_UINT32 next = la(parser, 1);
    if (std::find(std::begin(kElementStops), std::begin(kElementStops) + kElementStopOperators,
                  static_cast<int>(next)) != std::begin(kElementStops) + kElementStopOperators)
        rec->recover(rec);
}

void pgSkipToCastEnd(pANTLR3_PARSER parser)
{
    constexpr int kClose[] = {RPAREN};
    // The parenthesis that closes CAST is left for the rule to match, while those of a type such
    // as numeric(10, 2) are passed in pairs.
    skipBalanced(parser, kClose);
}

void pgSkipGroupRest(pANTLR3_PARSER parser)
{
    // The opening parenthesis must already be consumed here, whereas pgSkipAliasList starts on it.
    if (parser->rec->state->backtracking == 0)
        consumeGroupRest(parser);
}

void pgSkipAliasList(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0 || la(parser, 1) != LPAREN)
        return;
    consumeParenthesisedGroup(parser);
}

int pgSkipSubscripts(pANTLR3_PARSER parser)
{
    for (;;) {
        const ANTLR3_UINT32 t1 = la(parser, 1);
        if (t1 == ARRAY) {
            consume(parser);
        } else if (t1 == LBRACKET) {
            // Brackets are counted so that a[b[1]] is one subscript: the depth goes 1, 2, 1, 0. A
            // bracket left open ends at the semicolon or the end of input.
            int depth = 0;
            for (ANTLR3_UINT32 type = la(parser, 1); type != kEof && type != SEMICOLON;
                 type = la(parser, 1)) {
                depth += type == LBRACKET ? 1 : type == RBRACKET ? -1 : 0;
                consume(parser);
                if (depth == 0)
                    break;
            }
        } else if (t1 == PERIOD && la(parser, -1) == RPAREN &&
                   (isIdentifier(la(parser, 2)) || la(parser, 2) == ASTERISK)) {
            // The period and the field or star after it, as in (r).f or (r).*. This needs an
            // RPAREN before the period, so the period of a plain qualified name is not taken here.
            consume(parser);
            consume(parser);
        } else {
            return 1;
        }
    }
}

int pgSkipCallTail(pANTLR3_PARSER parser)
{
    for (;;) {
        // Each round passes one clause and its parentheses. In "WITHIN GROUP (ORDER BY x) FILTER
        // (WHERE y)" the first round takes the words WITHIN and GROUP, the second the word FILTER.
        // FILTER needs WHERE inside its parenthesis to count.
        if (pgWordAt(parser, 1, "WITHIN") && la(parser, 2) == KEY_GROUP && la(parser, 3) == LPAREN) {
            consume(parser);
            consume(parser);
        } else if (!(pgWordAt(parser, 1, "FILTER") && la(parser, 2) == LPAREN &&
                     la(parser, 3) == KEY_WHERE)) {
            return 1;
        } else {
            consume(parser);
        }
        consumeParenthesisedGroup(parser);
    }
}

int pgFromInCall(pANTLR3_PARSER parser)
{
    // In these calls FROM separates arguments, as in extract(year FROM d), and does not begin the
    // query's FROM clause.
    static constexpr const char *kCallsWithFrom[] = {"EXTRACT", "SUBSTRING", "TRIM", "OVERLAY"};
    return kgsFromInCallArguments(parser, LPAREN, RPAREN, KEY_FROM, kCallsWithFrom,
                                  static_cast<int>(std::size(kCallsWithFrom)));
}

int pgWindowLeftOpen(pANTLR3_PARSER parser)
{
    if (!pgWordAt(parser, 1, "OVER") || la(parser, 2) != LPAREN)
        return 0;
    int depth = 0;
    // The count starts on the parenthesis itself, so the depth is 1 before any RPAREN is met.
    // "OVER (ORDER BY f(x);" gets back to 1 only and reaches the semicolon, which means left open.
    for (ANTLR3_INT32 k = 2;; ++k) {
        const ANTLR3_UINT32 t = la(parser, k);
        if (t == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || t == SEMICOLON)
            return 1;
        if (t == LPAREN)
            ++depth;
        else if (t == RPAREN && --depth == 0)
            return 0;
    }
}

int pgDistinctFromAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_DISTINCT || la(parser, 2) != KEY_FROM)
        return 0;
    // The words before DISTINCT decide: IS DISTINCT FROM and IS NOT DISTINCT FROM are comparisons,
    // and their FROM must not be taken for a clause.
    return pgTextAt(parser, -1, "IS") || (la(parser, -1) == KEY_NOT && pgTextAt(parser, -2, "IS"));
}

int pgSkipConflict(pANTLR3_PARSER parser)
{
    // These words end the conflict clause only outside parentheses. A semicolon ends it at any
    // depth.
    constexpr int kStops[] = {KEY_RETURNING, KEY_LOOP};
    skipBalanced(parser, kStops);
    return 1;
}

void pgPassOperatorRun(pANTLR3_PARSER parser)
{
    static constexpr int kRunTokens[] = {PLUS,    MINUS,      ASTERISK,      SOLIDUS,   PERCENT,    BIT_AND,
                                         BIT_OR,  BIT_XOR,    AND,           OR,        EQUAL,      LESS,
                                         GREATER, LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT,
                                         RSHIFT,  BIT_NOT,    EXCLAMATION,   QUESTION};
    static constexpr int kSpecial[] = {BIT_NOT, EXCLAMATION, QUESTION, PERCENT, BIT_XOR,
                                       BIT_AND, BIT_OR,      AND,      OR};
    // The operator matched last, at which the run starts. Nothing is consumed until the whole run
    // has been measured.
    pANTLR3_COMMON_TOKEN first = lt(parser, -1);
    if (!first)
        return;
    bool special = kgsMember(kSpecial, first->getType(first));
    ANTLR3_INT32 run = 0;
    ANTLR3_INT32 kept = 0;
    for (pANTLR3_COMMON_TOKEN before = first;; ++run) {
        pANTLR3_COMMON_TOKEN next = lt(parser, run + 1);
        // The tokens must touch. In "a = - 1" the blank ends the run at once, and the minus stays
        // as a sign.
        if (!next || !kgsMember(kRunTokens, next->getType(next)) ||
            next->getStartIndex(next) != before->getStopIndex(before) + 1)
            break;
        special = special || kgsMember(kSpecial, next->getType(next));
        // kept is the length of the run up to its last token that is no plus or minus, so signs at
        // the end can be left out.
        if (next->getType(next) != PLUS && next->getType(next) != MINUS)
            kept = run + 1;
        before = next;
    }
    // PostgreSQL lets an operator of several characters end in plus or minus only if it holds one
    // of certain special characters. In "a=-1" nothing is special and kept is 0, so the minus
    // stays as the sign of 1. For "<->" kept is 2, and both tokens behind the less-than sign are
    // consumed.
    for (ANTLR3_INT32 i = 0; i < (special ? run : kept); ++i)
        parser->tstream->istream->consume(parser->tstream->istream);
}

} // extern "C"
