#include "SQLParser/MSSQL/MSSQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "SQLParser/MSSQL/MSSQLParser.h"

namespace {

// clang-format off
constexpr int kIdentifiers[] = {
    IDENT, KEY_APPLY, KEY_TRY, KEY_CATCH, KEY_RETURNS, KEY_AFTER, KEY_INSTEAD, KEY_USING, KEY_TIES,
    KEY_SYSTEM, KEY_REPEATABLE, KEY_EXTERNAL};
constexpr int kOperators[] = {
    ASTERISK, EQUAL, PLUS, MINUS, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, LESS, GREATER, LESS_EQUAL,
    GREATER_EQUAL, NOT_EQUAL, PLUS_EQUAL, MINUS_EQUAL, MULTIPLY_EQUAL, DIVIDE_EQUAL, MODULO_EQUAL,
    BIT_AND_EQUAL, BIT_OR_EQUAL, BIT_XOR_EQUAL, RIGHT_OUTER_JOIN_OP};
// The non-name tokens that begin an element; the identifiers begin one too.
constexpr int kElementStarts[] = {
    KEY_ON, KEY_BY, KEY_ALL, KEY_NOT, KEY_AND, KEY_OR, KEY_IN, KEY_NULL, KEY_EXISTS, KEY_BETWEEN, KEY_CASE,
    KEY_IS, KEY_OF, KEY_DEFAULT, KEY_CURSOR, INTEGER, LPAREN, RESERVED, ASTERISK, STRING, PLUS, MINUS,
    BIT_NOT, VARIABLE, FLOAT, MONEY, HEX_STRING};
// Words that are plain elements inside parentheses only (CAST(x AS int), COUNT(ALL x)).
constexpr int kInParenWords[] = {
    KEY_AS, KEY_BY, KEY_ASC, KEY_DESC, KEY_ORDER, KEY_ALL, KEY_FROM, KEY_GROUP, KEY_UNION, KEY_JOIN,
    KEY_TABLE, KEY_INDEX, KEY_FOR, KEY_PERCENT, KEY_MERGE, SEMICOLON};
// Besides the identifiers.
constexpr int kParamStarts[] = {
    KEY_FROM, KEY_AS, KEY_ON, KEY_ORDER, KEY_GROUP, KEY_BY, KEY_ALL, KEY_PERCENT, KEY_ASC, KEY_DESC,
    KEY_JOIN, KEY_UNION, KEY_NOT, KEY_AND, KEY_OR, KEY_IN, KEY_NULL, KEY_EXISTS, KEY_BETWEEN, KEY_CASE,
    KEY_IS, KEY_TABLE, KEY_INDEX, KEY_FOR, KEY_OF, KEY_DEFAULT, KEY_CURSOR, SEMICOLON, INTEGER, LPAREN,
    RESERVED, KEY_MERGE, ASTERISK, STRING, PLUS, MINUS, BIT_NOT, VARIABLE, FLOAT, MONEY, HEX_STRING};
// Besides the identifiers.
constexpr int kCaseStarts[] = {
    PLUS, MINUS, BIT_NOT, LPAREN, KEY_NOT, KEY_EXISTS, KEY_ALL, KEY_IN, KEY_CASE, RESERVED, VARIABLE,
    STRING, INTEGER, FLOAT, MONEY, HEX_STRING, KEY_AND, KEY_OR, KEY_BETWEEN, KEY_IS, KEY_NULL, KEY_BY,
    KEY_DEFAULT, KEY_CURSOR, KEY_OF, KEY_ON, ASTERISK};
// The elements that are their token alone.
constexpr int kTokenElements[] = {
    INTEGER, FLOAT, MONEY, HEX_STRING, KEY_AND, KEY_OR, KEY_BETWEEN, KEY_IS, KEY_NULL, KEY_BY, KEY_DEFAULT,
    KEY_CURSOR, KEY_OF, KEY_ON, ASTERISK};
// Where a failed element skips to: the 22 operators first (only they clear the error), then clause words.
constexpr int kElementStop[] = {
    PLUS, MINUS, ASTERISK, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, EQUAL, LESS, GREATER, LESS_EQUAL,
    GREATER_EQUAL, NOT_EQUAL, PLUS_EQUAL, MINUS_EQUAL, MULTIPLY_EQUAL, DIVIDE_EQUAL, MODULO_EQUAL,
    BIT_AND_EQUAL, BIT_OR_EQUAL, BIT_XOR_EQUAL, KEY_FROM, KEY_FULL, KEY_CROSS, KEY_INNER, KEY_RIGHT,
    KEY_LEFT, KEY_OUTER, KEY_JOIN, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, KEY_EXISTS, KEY_ALL, COMMA, SEMICOLON};
constexpr size_t kClearingOperators = 22;
// The tokens after which a name ends a column reference (its alias included).
constexpr int kColumnFollow[] = {
    KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_AS, KEY_ORDER, KEY_WITH, KEY_APPLY, KEY_UNION, KEY_EXCEPT, KEY_INTERSECT, KEY_WHEN,
    KEY_ELSE, KEY_INTO, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_OUTPUT, SEMICOLON, KEY_TRY, KEY_CATCH, COMMA,
    RPAREN, KEY_RETURNS, KEY_AFTER, KEY_INSTEAD, KEY_USING, KEY_TIES, STRING, KEY_SYSTEM, KEY_REPEATABLE,
    IDENT, KEY_EXTERNAL};
// Besides the identifiers.
constexpr int kSelectExprStarts[] = {
    KEY_AS, STRING, KEY_ON, KEY_BY, KEY_ALL, KEY_NOT, KEY_AND, KEY_OR, KEY_IN, KEY_NULL, KEY_EXISTS,
    KEY_BETWEEN, KEY_CASE, KEY_IS, KEY_OF, KEY_DEFAULT, KEY_CURSOR, INTEGER, LPAREN, RESERVED, ASTERISK,
    PLUS, MINUS, BIT_NOT, VARIABLE, FLOAT, MONEY, HEX_STRING};
// The first words of the statements that may follow without a semicolon end an item too.
constexpr int kSelectExprFollow[] = {
    COMMA, KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_INTO, KEY_ELSE, KEY_END, RPAREN, SEMICOLON, KEY_SELECT, KEY_INSERT, KEY_UPDATE, KEY_DELETE, KEY_MERGE,
    KEY_CREATE, KEY_ALTER, KEY_BEGIN, KEY_IF, KEY_WHILE, KEY_DECLARE, KEY_SET, KEY_EXEC, KEY_EXECUTE_,
    KEY_OPEN};
// What may begin a table source besides the identifiers.
constexpr int kTableSourceStarts[] = {RESERVED, VARIABLE, KEY_OPENXML, LPAREN};
// What may follow a TOP clause besides a select item.
constexpr int kTopFollow[] = {
    KEY_SELECT, KEY_FROM, KEY_INTO, KEY_VALUES, KEY_OUTPUT, KEY_EXEC, KEY_EXECUTE_};
constexpr int kCteFollow[] = {
    KEY_SELECT, KEY_INSERT, KEY_UPDATE, KEY_DELETE, KEY_MERGE, LPAREN, RPAREN, COMMA, SEMICOLON};
// After an UPDATE or DELETE target's name: what reads it as a table (LPAREN reads it as a call).
constexpr int kUpdateTargetFollow[] = {KEY_AS, KEY_WITH, KEY_SET, KEY_TABLESAMPLE};
constexpr int kDeleteTargetFollow[] = {
    KEY_FROM, KEY_AS, KEY_WITH, KEY_WHERE, KEY_ELSE, KEY_OUTPUT, SEMICOLON, RPAREN, KEY_TABLESAMPLE};
// What may follow the names of a variable declaration (DECLARE @a INT ...): the base of the four sets
// the declaration's look-ahead tests, then the operators after EQUAL.
constexpr int kVariableFollow[] = {
    KEY_ON, KEY_BY, KEY_ALL, KEY_NOT, KEY_AND, KEY_OR, KEY_IN, KEY_NULL, KEY_EXISTS, KEY_BETWEEN, KEY_CASE,
    KEY_ELSE, KEY_IS, KEY_OF, KEY_DEFAULT, SEMICOLON, COMMA, INTEGER, LPAREN, RESERVED, ASTERISK, STRING, PLUS,
    MINUS, BIT_NOT, VARIABLE, FLOAT, MONEY, HEX_STRING};
constexpr int kDeclareOperators[] = {
    EQUAL, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, LESS, GREATER, LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL,
    PLUS_EQUAL, MINUS_EQUAL, MULTIPLY_EQUAL, DIVIDE_EQUAL, MODULO_EQUAL, BIT_AND_EQUAL, BIT_OR_EQUAL,
    BIT_XOR_EQUAL, RIGHT_OUTER_JOIN_OP};
// The first words of a statement: with a block's END, where a declaration ends once its type has begun,
// when no semicolon follows it (BEGIN DECLARE @x INT END, DECLARE @x INT SELECT @x).
constexpr int kStatementStarts[] = {
    KEY_SELECT, KEY_INSERT, KEY_UPDATE, KEY_DELETE, KEY_MERGE, KEY_WITH, KEY_CREATE, KEY_ALTER, KEY_BEGIN,
    KEY_IF, KEY_WHILE, KEY_RETURN, KEY_DECLARE, KEY_SET, KEY_EXEC, KEY_EXECUTE_, KEY_OPEN};
// The first words of the statements no rule builds that end plainly without a semicolon: they run up to
// the next statement's first word (EXEC p 1 SELECT 2, a GOTO in an IF before the next IF).
constexpr const char *kShortStatementWords[] = {
    "PRINT", "CLOSE", "FETCH", "DEALLOCATE", "GOTO", "USE", "COMMIT", "ROLLBACK", "RAISERROR", "BREAK",
    "CONTINUE", "THROW"};
// Other statements' first words, which no expression holds: such a statement follows the one before it
// without a semicolon (IF EXISTS (...) DROP TABLE t) but runs up to its own semicolon.
constexpr const char *kStatementWords[] = {
    "DROP", "TRUNCATE", "GRANT", "REVOKE", "DENY", "BACKUP", "RESTORE", "DBCC", "KILL", "CHECKPOINT",
    "RECONFIGURE", "SHUTDOWN", "WAITFOR", "SAVE"};
// clang-format on

struct StopList
{
    const int *types;
    size_t count;
};
template <size_t Count> constexpr StopList stopList(const int (&types)[Count])
{
    return {types, Count};
}
// clang-format off
constexpr int kStopCase[] = {COMMA, KEY_FROM, KEY_ORDER, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, RPAREN, SEMICOLON};
constexpr int kStopCase2[] = {
    LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, RPAREN, SEMICOLON};
constexpr int kStopBlock[] = {KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON};
constexpr int kStopTop[] = {
    COMMA, KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_INTO, RPAREN, SEMICOLON};
constexpr int kStopItem2[] = {
    LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, KEY_INTO, KEY_ELSE, RPAREN, SEMICOLON};
constexpr int kStopCteColumns[] = {KEY_AS, LPAREN, SEMICOLON};
// From FROM on, a query's clauses end before ELSE too, which an IF around the query takes.
constexpr int kStopJoin[] = {
    KEY_FULL, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_OUTER, KEY_JOIN, KEY_WHERE, KEY_GROUP,
    KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE,
    COMMA, RPAREN, SEMICOLON};
constexpr int kStopElem[] = {
    KEY_FULL, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_OUTER, KEY_JOIN, KEY_WHERE, KEY_GROUP,
    KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_ELSE, COMMA, RPAREN, SEMICOLON};
constexpr int kStopWhere[] = {
    KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, RPAREN, SEMICOLON};
constexpr int kStopGroup[] = {
    KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_ELSE, RPAREN, SEMICOLON};
constexpr int kStopGroup2[] = {
    KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_ELSE, SEMICOLON};
constexpr int kStopHaving[] = {
    KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
    KEY_ELSE, SEMICOLON};
constexpr int kStopOrder[] = {
    KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE, RPAREN,
    SEMICOLON};
constexpr int kStopInto[] = {
    KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE,
    RPAREN, SEMICOLON};
constexpr int kStopCompute[] = {
    KEY_FOR, KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE, RPAREN, SEMICOLON};
constexpr int kStopFor[] = {
    KEY_OPTION, KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE, RPAREN, SEMICOLON};
constexpr int kStopOption[] = {KEY_WITH, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ELSE, RPAREN, SEMICOLON};
constexpr int kStopSemicolon[] = {SEMICOLON};
// What may follow a table source (the column-alias-list decision after a function's alias).
constexpr int kTableSourceFollow[] = {
    SEMICOLON, COMMA, RPAREN, KEY_SELECT, KEY_FROM, KEY_ON, KEY_WITH, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER,
    KEY_COMPUTE, KEY_FOR, KEY_OPTION, KEY_UNION, KEY_EXCEPT, KEY_INTERSECT, KEY_JOIN, KEY_CROSS, KEY_INNER,
    KEY_FULL, KEY_LEFT, KEY_RIGHT, KEY_PIVOT, KEY_UNPIVOT, KEY_WHEN, KEY_ELSE, KEY_VALUES, KEY_OUTPUT, KEY_EXEC,
    KEY_EXECUTE_, KEY_DEFAULT, KEY_SET};
// The operators a parenthesised list after a name may go on with.
constexpr int kListOperators[] = {
    EQUAL, SCOPE_RES, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, LESS, GREATER, LESS_EQUAL, GREATER_EQUAL,
    NOT_EQUAL, PLUS_EQUAL, MINUS_EQUAL, MULTIPLY_EQUAL, DIVIDE_EQUAL, MODULO_EQUAL, BIT_AND_EQUAL, BIT_OR_EQUAL,
    BIT_XOR_EQUAL, RIGHT_OUTER_JOIN_OP, PERIOD};
constexpr int kStopAfterCte[] = {
    KEY_SELECT, KEY_INSERT, KEY_UPDATE, KEY_DELETE, KEY_MERGE, KEY_FROM, LPAREN, COMMA, SEMICOLON};
// clang-format on
constexpr StopList kStopLists[MS_STOP_COUNT] = {
    stopList(kStopCase),         stopList(kStopCase2),   stopList(kStopBlock),  stopList(kStopTop),
    stopList(kSelectExprFollow), stopList(kStopItem2),   stopList(kCteFollow),  stopList(kStopCteColumns),
    stopList(kStopAfterCte),     stopList(kStopJoin),    stopList(kStopElem),   stopList(kStopWhere),
    stopList(kStopGroup),        stopList(kStopGroup2),  stopList(kStopHaving), stopList(kStopOrder),
    stopList(kStopInto),         stopList(kStopCompute), stopList(kStopFor),    stopList(kStopOption),
    stopList(kStopSemicolon)};
// One list per set, in the order of the enumeration: a missing one would leave the last empty.
static_assert(kStopLists[MS_STOP_COUNT - 1].count > 0);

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

// The position after the qualifiers that begin at LA(1): a name and a period, then names with periods or
// periods alone (an empty qualifier); 1 when none begin there.
ANTLR3_INT32 afterQualifiers(pANTLR3_PARSER parser)
{
    if (!kgsMember(kIdentifiers, la(parser, 1)) || la(parser, 2) != PERIOD)
        return 1;
    ANTLR3_INT32 k = 3;
    for (;;) {
        if (la(parser, k) == PERIOD)
            ++k;
        else if (kgsMember(kIdentifiers, la(parser, k)) && la(parser, k + 1) == PERIOD)
            k += 2;
        else
            return k;
    }
}

// A call's head ahead: "(" after the name (or reserved word) at LA(k), and a token after it that is
// neither SELECT nor the end (f(SELECT 1) is a name and a sub-query, f( at the end a name).
bool callAt(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    const ANTLR3_UINT32 after = la(parser, k + 2);
    return la(parser, k + 1) == LPAREN && after != KEY_SELECT &&
           after != static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
}

bool wordAt(pANTLR3_PARSER parser, ANTLR3_INT32 k, const char *word)
{
    return strcasecmpLT(parser->tstream->_LT(parser->tstream, k), word);
}

// Whether a word is one of words (upper case): its text read once from the input, folded to upper case,
// then compared with each (these tests run at every step of an expression).
template <size_t Count> bool wordIn(pANTLR3_COMMON_TOKEN token, const char *const (&words)[Count])
{
    if (token->textState != ANTLR3_TEXT_NONE || !token->input)
        return std::any_of(std::begin(words), std::end(words),
                           [token](const char *word) { return strcasecmpLT(token, word); });
    const auto *start = reinterpret_cast<const char *>(token->getStartIndex(token));
    const auto *stop = reinterpret_cast<const char *>(token->getStopIndex(token));
    char upper[16];
    if (!start || stop < start || stop - start + 1 >= static_cast<long>(sizeof upper))
        return false;
    const size_t length = static_cast<size_t>(stop - start) + 1;
    for (size_t i = 0; i < length; ++i)
        upper[i] = start[i] >= 'a' && start[i] <= 'z' ? static_cast<char>(start[i] - ('a' - 'A')) : start[i];
    upper[length] = 0;
    return std::any_of(std::begin(words), std::end(words),
                       [&upper](const char *word) { return std::strcmp(upper, word) == 0; });
}

bool shortStatementHead(pANTLR3_COMMON_TOKEN token)
{
    if (!token)
        return false;
    const ANTLR3_UINT32 type = token->getType(token);
    if (type == KEY_EXEC || type == KEY_EXECUTE_ || type == KEY_OPEN)
        return true;
    // All but THROW are reserved words.
    if (type == IDENT)
        return strcasecmpLT(token, "THROW");
    return type == RESERVED && wordIn(token, kShortStatementWords);
}

// A GOTO target: a plain word with a colon right after it (the lexer drops the colon).
bool labelToken(pANTLR3_COMMON_TOKEN token)
{
    if (!token || token->getType(token) != IDENT || !token->input)
        return false;
    const auto *stop = reinterpret_cast<const ANTLR3_UINT8 *>(token->getStopIndex(token));
    const auto *end = static_cast<const ANTLR3_UINT8 *>(token->input->data) + token->input->sizeBuf;
    return stop + 1 < end && stop[1] == ':' && (stop + 2 >= end || stop[2] != ':');
}

// BEGIN DIALOG, BEGIN CONVERSATION TIMER and END CONVERSATION are statements, not a block's bounds: the
// word after the one at LA(k).
bool conversationAfter(pANTLR3_PARSER parser, ANTLR3_INT32 k = 1)
{
    return wordAt(parser, k + 1, "CONVERSATION") || wordAt(parser, k + 1, "DIALOG");
}

// A statement's first word at LA(k).
bool statementStartAt(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    const ANTLR3_UINT32 type = la(parser, k);
    if (kgsMember(kStatementStarts, type))
        return true;
    if (type == KEY_END)
        return conversationAfter(parser, k);
    if (type != RESERVED && type != IDENT)
        return false;
    pANTLR3_COMMON_TOKEN first = parser->tstream->_LT(parser->tstream, k);
    return shortStatementHead(first) || labelToken(first) ||
           (type == RESERVED && wordIn(first, kStatementWords));
}

// Whether a word's first character is letter (upper case): a cheap test before the look-ahead.
bool beginsWith(pANTLR3_COMMON_TOKEN token, char letter)
{
    if (token->textState != ANTLR3_TEXT_NONE || !token->input)
        return true;
    const auto *start = reinterpret_cast<const char *>(token->getStartIndex(token));
    return start && (*start == letter || *start == letter + ('a' - 'A'));
}

bool sequenceValueAhead(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN first = parser->tstream->_LT(parser->tstream, 1);
    return first && beginsWith(first, 'N') && strcasecmpLT(first, "NEXT") && wordAt(parser, 2, "VALUE") &&
           la(parser, 3) == KEY_FOR;
}

bool withinGroupAhead(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN first = parser->tstream->_LT(parser->tstream, 1);
    return first && beginsWith(first, 'W') && strcasecmpLT(first, "WITHIN") && la(parser, 2) == KEY_GROUP &&
           la(parser, 3) == LPAREN;
}

enum MsElemForm nameForm(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = afterQualifiers(parser);
    const bool named = kgsMember(kIdentifiers, la(parser, k));
    if (named && callAt(parser, k))
        return MS_ELEM_CALL;
    if (la(parser, 2) == SCOPE_RES && kgsMember(kIdentifiers, la(parser, 3)))
        return MS_ELEM_SCOPED_NAME;
    return named ? MS_ELEM_NAME : MS_ELEM_QUALIFIERS;
}

pANTLR3_BITSET bitsetOf(const int *types, size_t count)
{
    pANTLR3_BITSET set = antlr3BitsetNew(0);
    for (size_t i = 0; i < count; ++i)
        set->add(set, types[i]);
    return set;
}

// At an LPAREN: consumes it and the balanced group it opens, never past a semicolon.
void skipGroupAt(pANTLR3_PARSER parser)
{
    pANTLR3_BITSET nestedStop = antlr3BitsetNew(0);
    addKeywordsToSet(nestedStop, LPAREN, RPAREN, SEMICOLON, -1);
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
    nestedStop->free(nestedStop);
}

// Up to a closing parenthesis of the level (or a comma, when atComma), stepping over balanced parentheses
// and never past a semicolon.
void skipBalanced(pANTLR3_PARSER parser, bool atComma)
{
    pANTLR3_BITSET clauseStop = antlr3BitsetNew(0);
    addKeywordsToSet(clauseStop, RPAREN, LPAREN, SEMICOLON, -1);
    if (atComma)
        clauseStop->add(clauseStop, COMMA);
    while (!atEnd(parser) && (!atComma || la(parser, 1) != COMMA) && la(parser, 1) != RPAREN &&
           la(parser, 1) != SEMICOLON) {
        kgsSkipUntil(parser, clauseStop);
        if (la(parser, 1) == LPAREN)
            skipGroupAt(parser);
    }
    clauseStop->free(clauseStop);
}

using UnwantedTokenTest = ANTLR3_BOOLEAN (*)(pANTLR3_BASE_RECOGNIZER, pANTLR3_INT_STREAM, ANTLR3_UINT32);

// The runtime's own test, kept from the first parser (the same function for every recognizer).
UnwantedTokenTest runtimeUnwantedTokenTest(UnwantedTokenTest first = nullptr)
{
    static const UnwantedTokenTest runtime = first;
    return runtime;
}

ANTLR3_BOOLEAN endIsNoStrayToken(pANTLR3_BASE_RECOGNIZER recognizer, pANTLR3_INT_STREAM input,
                                 ANTLR3_UINT32 expected)
{
    if (expected == SEMICOLON && input->_LA(input, 1) == KEY_END)
        return ANTLR3_FALSE;
    return runtimeUnwantedTokenTest()(recognizer, input, expected);
}

using MismatchRecovery = void *(*)(pANTLR3_BASE_RECOGNIZER, ANTLR3_UINT32, pANTLR3_BITSET_LIST);

MismatchRecovery runtimeMismatchRecovery(MismatchRecovery first = nullptr)
{
    static const MismatchRecovery runtime = first;
    return runtime;
}

// The server needs no semicolon after a block's last statement: the one the match conjures before END
// counts no error.
void *semicolonBeforeEndIsNoError(pANTLR3_BASE_RECOGNIZER recognizer, ANTLR3_UINT32 expected,
                                  pANTLR3_BITSET_LIST follow)
{
    pANTLR3_INT_STREAM input = static_cast<pANTLR3_PARSER>(recognizer->super)->tstream->istream;
    if (expected != SEMICOLON || input->_LA(input, 1) != KEY_END || recognizer->state->errorRecovery)
        return runtimeMismatchRecovery()(recognizer, expected, follow);
    recognizer->state->errorRecovery = ANTLR3_TRUE; // the report of the insertion is then passed over
    void *conjured = runtimeMismatchRecovery()(recognizer, expected, follow);
    recognizer->state->errorRecovery = ANTLR3_FALSE;
    return conjured;
}

pANTLR3_BITSET stopSet(enum MsStopSet set)
{
    return bitsetOf(kStopLists[set].types, kStopLists[set].count);
}

// clang-format off
constexpr int kRoutineHeaderStop[] = {KEY_AS, KEY_RETURN, KEY_BEGIN, KEY_EXTERNAL, SEMICOLON};
constexpr int kRoutineHeaderJump[] = {LPAREN, KEY_AS, KEY_RETURN, KEY_BEGIN, KEY_EXTERNAL, SEMICOLON};
constexpr int kParameterStop[] = {
    COMMA, RPAREN, KEY_RETURNS, KEY_WITH, KEY_FOR, KEY_ORDER, KEY_RETURN, KEY_BEGIN, KEY_EXTERNAL, SEMICOLON};
constexpr int kParameterJump[] = {
    COMMA, RPAREN, LPAREN, KEY_RETURNS, KEY_WITH, KEY_FOR, KEY_ORDER, KEY_AS, KEY_RETURN, KEY_BEGIN,
    KEY_EXTERNAL, SEMICOLON};
constexpr int kReturnTypeStop[] = {
    COMMA, KEY_WITH, KEY_FOR, KEY_ORDER, KEY_AS, KEY_RETURN, KEY_BEGIN, KEY_EXTERNAL, SEMICOLON};
constexpr int kReturnTypeJump[] = {
    COMMA, LPAREN, KEY_WITH, KEY_FOR, KEY_ORDER, KEY_AS, KEY_RETURN, KEY_BEGIN, KEY_EXTERNAL, SEMICOLON};
constexpr int kViewHeaderStop[] = {KEY_AS, SEMICOLON};
constexpr int kViewHeaderJump[] = {LPAREN, KEY_AS, SEMICOLON};
// clang-format on

// One skip loop: passes while the next token is outside the stop set (and the input goes on), each pass
// skipping to the jump set, over a group found there, then the caller's own step. Returns the passes.
template <size_t StopCount, size_t JumpCount, typename Step>
int skipLoop(pANTLR3_PARSER parser, const int (&stop)[StopCount], const int (&jump)[JumpCount], Step step)
{
    pANTLR3_BITSET jumpSet = bitsetOf(jump, JumpCount);
    int passes = 0;
    while (!atEnd(parser) && !kgsMember(stop, la(parser, 1)) && step(false)) {
        kgsSkipUntil(parser, jumpSet);
        if (la(parser, 1) == LPAREN)
            skipGroupAt(parser);
        step(true);
        ++passes;
    }
    jumpSet->free(jumpSet);
    return passes;
}

// Consumes WITH EXECUTE AS when those three tokens come next.
void passExecuteAs(pANTLR3_PARSER parser)
{
    if (la(parser, 1) == KEY_WITH && la(parser, 2) == KEY_EXECUTE_ && la(parser, 3) == KEY_AS)
        for (int i = 0; i < 3; ++i)
            consume(parser);
}

ANTLR3_UINT32 typeOfToken(pANTLR3_COMMON_TOKEN token)
{
    return token ? token->getType(token) : 0;
}

pANTLR3_COMMON_TOKEN previousToken(pANTLR3_PARSER parser)
{
    return parser->tstream->_LT(parser->tstream, -1);
}

} // namespace

extern "C" {

ANTLR3_BOOLEAN msTry(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial)
{
    int cut = 0;
    return msTryCut(parser, attempt, ctx, trial, &cut);
}

ANTLR3_BOOLEAN msTryCut(pANTLR3_PARSER parser, void (*attempt)(void *ctx), void *ctx, int trial, int *cut)
{
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    const int cutBefore = *cut;
    *cut = 0;
    pANTLR3_INT_STREAM input = parser->tstream->istream;
    const ANTLR3_MARKER start = input->index(input);
    if (rec->state->ruleMemo != NULL) {
        const ANTLR3_MARKER known = rec->getRuleMemoization(rec, trial, start);
        if (known != static_cast<ANTLR3_MARKER>(MEMO_RULE_UNKNOWN)) {
            *cut = cutBefore;
            return known != static_cast<ANTLR3_MARKER>(MEMO_RULE_FAILED) ? ANTLR3_TRUE : ANTLR3_FALSE;
        }
    }
    ANTLR3_BOOLEAN passed = kgsTry(parser, attempt, ctx);
    if (*cut) {
        // Cut by the nesting guard: the outcome depends on the stack, not the input. A real parse is
        // as deep as the guard allows and passes over the rest, so the enclosing rules keep their trees.
        if (rec->state->backtracking == 0) {
            kgsSkipToEnd(parser);
            *cut = 0;
        }
        *cut = *cut || cutBefore;
        return ANTLR3_FALSE;
    }
    *cut = cutBefore;
    if (rec->state->ruleMemo != NULL) {
        // The memo records failure from the failed flag, which the trial has cleared again.
        const ANTLR3_BOOLEAN failed = rec->state->failed;
        rec->state->failed = passed ? ANTLR3_FALSE : ANTLR3_TRUE;
        rec->memoize(rec, trial, start);
        rec->state->failed = failed;
    }
    return passed;
}

int msQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k)
{
    return kgsQueryAhead(parser, run, k, LPAREN, KEY_SELECT, KEY_WITH);
}

int msQueryItemAhead(pANTLR3_PARSER parser)
{
    return kgsQueryItemAhead(parser, LPAREN, RPAREN, [](pANTLR3_PARSER p) {
        const ANTLR3_UINT32 next = la(p, 1);
        return msIs(MS_SELECT_EXPR_FOLLOW, next) || msIs(MS_ALIAS_START, next) || next == LPAREN ||
                       msNextStatementAhead(p)
                   ? 1
                   : 0;
    });
}

enum MsElemForm msElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    const ANTLR3_UINT32 next = la(parser, 1);
    // ANY and SOME, reserved words with the engine's list and names without it, quantify the query after.
    if ((next == IDENT || next == RESERVED) && kgsAnyOrSome(parser->tstream->_LT(parser->tstream, 1)) &&
        msQueryAhead(parser, run, 2))
        return MS_ELEM_SUBQUERY;
    switch (next) {
    case PLUS:
    case MINUS:
    case BIT_NOT:
        return MS_ELEM_SIGN;
    case LPAREN:
        return msQueryAhead(parser, run, 1) ? MS_ELEM_QUERY : MS_ELEM_PAREN;
    case KEY_NOT:
        if (la(parser, 2) == KEY_EXISTS && msQueryAhead(parser, run, 3))
            return MS_ELEM_SUBQUERY;
        if (la(parser, 2) == KEY_IN && la(parser, 3) == LPAREN)
            return msQueryAhead(parser, run, 3) ? MS_ELEM_IN_QUERY : MS_ELEM_IN_LIST;
        return MS_ELEM_TOKEN;
    case KEY_EXISTS:
    case KEY_ALL:
        return msQueryAhead(parser, run, 2) ? MS_ELEM_SUBQUERY : MS_ELEM_NONE;
    case KEY_IN:
        if (la(parser, 2) != LPAREN)
            return MS_ELEM_NONE;
        return msQueryAhead(parser, run, 2) ? MS_ELEM_IN_QUERY : MS_ELEM_IN_LIST;
    case IDENT:
        if (sequenceValueAhead(parser))
            return MS_ELEM_SEQUENCE_VALUE;
        if (withinGroupAhead(parser))
            return MS_ELEM_WITHIN_GROUP;
        return nameForm(parser);
    case RESERVED:
        return callAt(parser, 1) ? MS_ELEM_CALL : MS_ELEM_RESERVED;
    case VARIABLE:
        return MS_ELEM_VARIABLE;
    case KEY_CASE:
        return MS_ELEM_CASE;
    case PERIOD:
        return msMethodCallAhead(parser) ? MS_ELEM_METHOD : MS_ELEM_NONE;
    case STRING:
        return MS_ELEM_STRINGS;
    default:
        if (kgsMember(kIdentifiers, next))
            return nameForm(parser);
        return kgsMember(kTokenElements, next) ? MS_ELEM_TOKEN : MS_ELEM_NONE;
    }
}

int msSubqueryElement(enum MsElemForm form)
{
    return form == MS_ELEM_QUERY || form == MS_ELEM_SUBQUERY || form == MS_ELEM_IN_QUERY;
}

int msQualifiersAhead(pANTLR3_PARSER parser)
{
    return afterQualifiers(parser) > 1;
}

void msRecoverPass(pANTLR3_PARSER parser, enum MsStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPassBefore(parser, stop, SEMICOLON);
    stop->free(stop);
}

void msRecoverItemPass(pANTLR3_PARSER parser, enum MsStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = stopSet(set);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    // The next statement's first word and a block's END end the item as a semicolon does: the runtime's
    // recovery would skip them and what follows to the query's next clause word (SELECT a b c SELECT d FROM
    // t, BEGIN SELECT a b c END SELECT 1 FROM u).
    const bool ends = msNextStatementAhead(parser) || msBlockEndAhead(parser);
    kgsRecoverBefore(parser, ends ? la(parser, 1) : static_cast<ANTLR3_UINT32>(SEMICOLON));
}

void msRecoverLaterPass(pANTLR3_PARSER parser, enum MsStopSet set, enum MsStopSet earlier)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    // Still where the earlier pass stopped, on a token it stops at: the runtime's recovery would consume
    // that token (FROM, WHERE, the next statement's first word) and skip on over the clause it begins.
    if (rec->state->lastErrorIndex == parser->tstream->istream->index(parser->tstream->istream) &&
        msFollows(earlier, la(parser, 1))) {
        rec->state->error = ANTLR3_FALSE;
        rec->state->failed = ANTLR3_FALSE;
        return;
    }
    msRecoverPass(parser, set);
}

// The next statement's first word and a block's END end a clause too, statements following without a
// semicolon; RETURN only where the caller allows it.
int msFollows(enum MsStopSet set, ANTLR3_UINT32 type)
{
    const StopList &list = kStopLists[set];
    return type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || type == KEY_END ||
           (type != KEY_RETURN && kgsMember(kStatementStarts, type)) ||
           std::find(list.types, list.types + list.count, static_cast<int>(type)) != list.types + list.count;
}

int msWhereEnds(ANTLR3_UINT32 type, ANTLR3_UINT32 extra)
{
    return msFollows(MS_STOP_WHERE, type) || type == extra ||
           (extra == KEY_RETURN && (type == KEY_ELSE || type == KEY_END));
}

void msRecoverPassWith(pANTLR3_PARSER parser, enum MsStopSet set, ANTLR3_UINT32 extra)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    stop->add(stop, static_cast<ANTLR3_INT32>(extra));
    kgsRecoverPass(parser, stop);
    stop->free(stop);
}

int msVersionAtLeast(pANTLR3_PARSER parser, int version)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    return engine && engine->getVersion() >= version;
}

enum MsJoinForm msJoinForm(pANTLR3_PARSER parser)
{
    switch (la(parser, 1)) {
    case KEY_JOIN:
    case KEY_INNER:
    case KEY_FULL:
    case KEY_LEFT:
    case KEY_RIGHT:
        return MS_JOIN_PLAIN;
    case KEY_OUTER:
        return msVersionAtLeast(parser, 90000) ? MS_JOIN_APPLY : MS_JOIN_NONE;
    case KEY_CROSS: {
        const ANTLR3_UINT32 second = la(parser, 2);
        if (second == KEY_APPLY) {
            const ANTLR3_UINT32 third = la(parser, 3);
            if (msVersionAtLeast(parser, 90000) &&
                (kgsMember(kTableSourceStarts, third) || kgsMember(kIdentifiers, third)))
                return MS_JOIN_APPLY;
            return third == KEY_JOIN ? MS_JOIN_PLAIN : MS_JOIN_NONE;
        }
        return second == KEY_JOIN || msIs(MS_JOIN_HINT_START, second) ? MS_JOIN_PLAIN : MS_JOIN_NONE;
    }
    default:
        return MS_JOIN_NONE;
    }
}

int msJoinHintMatched(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN hint = parser->tstream->_LT(parser->tstream, -1);
    return hint && (strcasecmpLT(hint, "LOOP") || strcasecmpLT(hint, "HASH") || strcasecmpLT(hint, "MERGE") ||
                    strcasecmpLT(hint, "REMOTE"));
}

enum MsAliasListForm msAliasListForm(pANTLR3_PARSER parser)
{
    const auto eof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    const ANTLR3_UINT32 first = la(parser, 1);
    if (first != LPAREN) {
        if (first == eof || kgsMember(kTableSourceFollow, first) ||
            (first == KEY_OUTER && msVersionAtLeast(parser, 90000)))
            return MS_ALIAS_LIST_ABSENT;
        return MS_ALIAS_LIST_NONE;
    }
    // After "(": names separated by commas up to ")" read as a list; an element or a query as no list.
    auto element = [](ANTLR3_UINT32 t) { return kgsMember(kParamStarts, t); };
    ANTLR3_INT32 k = 2;
    ANTLR3_UINT32 t = la(parser, k);
    if (!kgsMember(kIdentifiers, t))
        return t == KEY_SELECT || t == KEY_WITH || t == RPAREN || element(t) ? MS_ALIAS_LIST_ABSENT
                                                                             : MS_ALIAS_LIST_NONE;
    for (;;) {
        t = la(parser, ++k);
        if (t == RPAREN)
            return MS_ALIAS_LIST_AHEAD;
        if (t != COMMA)
            return kgsMember(kIdentifiers, t) || element(t) || kgsMember(kListOperators, t)
                       ? MS_ALIAS_LIST_ABSENT
                       : MS_ALIAS_LIST_NONE;
        t = la(parser, ++k);
        if (!kgsMember(kIdentifiers, t))
            return element(t) ? MS_ALIAS_LIST_ABSENT : MS_ALIAS_LIST_NONE;
    }
}

void msSkipTo(pANTLR3_PARSER parser, enum MsStopSet set)
{
    pANTLR3_BITSET stop = stopSet(set);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

enum MsColumnForm msColumnForm(pANTLR3_PARSER parser)
{
    ANTLR3_INT32 k = 1;
    if (la(parser, 1) == ASTERISK)
        return MS_COLUMN_STAR;
    if (!kgsMember(kIdentifiers, la(parser, 1)) || sequenceValueAhead(parser))
        return MS_COLUMN_NONE;
    for (;;) {
        // LA(k) is an identifier: a period goes on, a follower ends a named column.
        const ANTLR3_UINT32 after = la(parser, k + 1);
        if (after != PERIOD)
            return kgsMember(kColumnFollow, after) || after == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF)
                       ? MS_COLUMN_NAME
                       : MS_COLUMN_NONE;
        k += 2;
        while (la(parser, k) == PERIOD)
            ++k;
        if (la(parser, k) == ASTERISK)
            return MS_COLUMN_STAR;
        if (!kgsMember(kIdentifiers, la(parser, k)))
            return MS_COLUMN_NONE;
    }
}

enum MsTiesForm msTiesForm(pANTLR3_PARSER parser)
{
    const auto eof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    auto follows = [&](ANTLR3_INT32 k) {
        const ANTLR3_UINT32 t = la(parser, k);
        return t == eof || kgsMember(kTopFollow, t) || msIs(MS_SELECT_EXPR_START, t);
    };
    // After AS: LPAREN reads as a common table expression, a name or a string as an alias.
    auto afterAs = [&](ANTLR3_INT32 k) {
        const ANTLR3_UINT32 t = la(parser, k);
        if (t == LPAREN)
            return MS_TIES_ABSENT;
        return t == STRING || kgsMember(kIdentifiers, t) ? MS_TIES_PRESENT : MS_TIES_NONE;
    };
    if (la(parser, 1) != KEY_WITH)
        return follows(1) ? MS_TIES_ABSENT : MS_TIES_NONE;
    const ANTLR3_UINT32 second = la(parser, 2);
    if (second != KEY_TIES)
        return kgsMember(kIdentifiers, second) ? MS_TIES_ABSENT : MS_TIES_NONE;
    const ANTLR3_UINT32 third = la(parser, 3);
    if (third == eof)
        return MS_TIES_PRESENT;
    if (third == KEY_AS)
        return afterAs(4);
    if (third == LPAREN) {
        // ( name {, name} ) AS ( is the head of a common table expression named TIES.
        ANTLR3_INT32 k = 4;
        while (kgsMember(kIdentifiers, la(parser, k)) && la(parser, k + 1) == COMMA)
            k += 2;
        if (!kgsMember(kIdentifiers, la(parser, k)) || la(parser, k + 1) != RPAREN)
            return MS_TIES_PRESENT;
        k += 2;
        if (la(parser, k) == KEY_AS)
            return afterAs(k + 1);
        const ANTLR3_UINT32 t = la(parser, k);
        return t == eof || kgsMember(kSelectExprFollow, t) || kgsMember(kOperators, t) ||
                       msIs(MS_ALIAS_START, t)
                   ? MS_TIES_PRESENT
                   : MS_TIES_NONE;
    }
    return follows(3) ? MS_TIES_PRESENT : MS_TIES_NONE;
}

void msRecoverElement(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = bitsetOf(kElementStop, std::size(kElementStop));
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    const ANTLR3_UINT32 next = la(parser, 1);
    if (std::find(std::begin(kElementStop), std::begin(kElementStop) + kClearingOperators,
                  static_cast<int>(next)) != std::begin(kElementStop) + kClearingOperators)
        rec->recover(rec);
}

const char *msGrammarFileName(void)
{
    return "MSSQL.g";
}

ANTLR3_UINT32 msWordType(pANTLR3_LEXER lexer)
{
    if (takeIdentifierChars(lexer))
        return IDENT;
    return kgsReservedWordRead(lexer, is_reserved_word) ? RESERVED : IDENT;
}

int msWordFollows(pANTLR3_LEXER lexer)
{
    return takeIdentifierChars(lexer);
}

int msCallFollows(pANTLR3_LEXER lexer)
{
    const ANTLR3_UINT8 *p = kgsLexNext(lexer);
    const ANTLR3_UINT8 *end = kgsLexEnd(lexer);
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n'))
        ++p;
    return p < end && *p == '(';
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
        return kgsMember(kIdentifiers, type);
    case MS_OPERATOR:
        return kgsMember(kOperators, type);
    case MS_EXPR_START:
        return kgsMember(kElementStarts, type) || kgsMember(kIdentifiers, type);
    case MS_IN_PAREN:
        return kgsMember(kOperators, type) || kgsMember(kElementStarts, type) ||
               kgsMember(kIdentifiers, type) || kgsMember(kInParenWords, type);
    case MS_PARAM_START:
        return kgsMember(kParamStarts, type) || kgsMember(kIdentifiers, type);
    case MS_CASE_START:
        return kgsMember(kCaseStarts, type) || kgsMember(kIdentifiers, type);
    case MS_SELECT_EXPR_START:
        return kgsMember(kSelectExprStarts, type) || kgsMember(kIdentifiers, type);
    case MS_SELECT_EXPR_FOLLOW:
        return kgsMember(kSelectExprFollow, type) || type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    case MS_COLUMN_START:
        return type == ASTERISK || kgsMember(kIdentifiers, type);
    case MS_ALIAS_START:
        return type == KEY_AS || type == STRING || kgsMember(kIdentifiers, type);
    case MS_CTE_FOLLOW:
        return kgsMember(kCteFollow, type) || type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    case MS_FUNC_REF_START:
        return type == RESERVED || type == VARIABLE || kgsMember(kIdentifiers, type);
    case MS_JOIN_HINT_START:
        return type == KEY_MERGE || type == RESERVED || kgsMember(kIdentifiers, type);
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
    // A statement of one word (BREAK, CONTINUE, a label) stays read before END or ELSE.
    const bool oneWord = shortStatementHead(matched) || labelToken(matched);
    if (wasSemicolon || (!oneWord && ((endWithEnd && la(parser, 1) == KEY_END) ||
                                      (endWithElse && la(parser, 1) == KEY_ELSE)))) {
        parser->tstream->istream->rewind(parser->tstream->istream, mark);
        return;
    }
    if (labelToken(matched))
        return;
    pANTLR3_BITSET stop = msStatementStop(endWithEnd, endWithElse);
    // A BEGIN no block opens (BEGIN TRAN, BEGIN DIALOG) ends there too, as COMMIT does; a WITH in it is its
    // own (WITH MARK), no statement's.
    const bool transaction = matched && matched->getType(matched) == KEY_BEGIN;
    if (shortStatementHead(matched) || transaction) {
        int depth = 0;
        while (
            !atEnd(parser) && !stop->isMember(stop, la(parser, 1)) &&
            !(depth == 0 && (transaction ? msNextStatementAhead(parser) : msStatementStartAhead(parser)))) {
            depth += la(parser, 1) == LPAREN ? 1 : la(parser, 1) == RPAREN ? -1 : 0;
            consume(parser);
        }
    } else {
        kgsSkipUntil(parser, stop);
    }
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
    skipBalanced(parser, true);
}

void msSkipToClosing(pANTLR3_PARSER parser)
{
    skipBalanced(parser, false);
}

void msInstallRecovery(pANTLR3_BASE_RECOGNIZER recognizer)
{
    runtimeUnwantedTokenTest(recognizer->mismatchIsUnwantedToken);
    recognizer->mismatchIsUnwantedToken = endIsNoStrayToken;
    runtimeMismatchRecovery(recognizer->recoverFromMismatchedToken);
    recognizer->recoverFromMismatchedToken = semicolonBeforeEndIsNoError;
}

void msStatementTail(pANTLR3_PARSER parser)
{
    // ELSE and END outside a CASE of the tail end the statement: an IF's branch or a block's last statement
    // written without a semicolon.
    int caseDepth = 0;
    for (ANTLR3_UINT32 next = la(parser, 1); !atEnd(parser); next = la(parser, 1)) {
        // The next statement's first word ends it too (a WHEN of MERGE after its INSERT action, another
        // statement without a semicolon, a RETURN and its query), WITH aside: there it is a clause's.
        if (next == LPAREN || next == RPAREN || next == SEMICOLON ||
            (caseDepth == 0 &&
             (next == KEY_ELSE || next == KEY_END || next == KEY_WHEN || msNextStatementAhead(parser))))
            break;
        if (next == KEY_CASE)
            ++caseDepth;
        else if (next == KEY_END)
            --caseDepth;
        consume(parser);
    }
    msSkipGroup(parser);
}

void msSkipGroup(pANTLR3_PARSER parser)
{
    if (la(parser, 1) == LPAREN)
        skipGroupAt(parser);
}

enum MsTargetForm msTargetForm(pANTLR3_PARSER parser, ANTLR3_UINT32 statement)
{
    const ANTLR3_UINT32 first = la(parser, 1);
    if (first == RESERVED || first == VARIABLE)
        return MS_TARGET_CALL;
    ANTLR3_INT32 k = 1;
    for (;;) {
        if (!kgsMember(kIdentifiers, la(parser, k)))
            return MS_TARGET_NONE;
        if (la(parser, k + 1) != PERIOD)
            break;
        k += 2;
        while (la(parser, k) == PERIOD)
            ++k;
    }
    const ANTLR3_UINT32 after = la(parser, k + 1);
    if (after == LPAREN)
        return MS_TARGET_CALL;
    // A DELETE may end at its target: the next statement's first word ends it as a semicolon would.
    const bool table = kgsMember(kIdentifiers, after) ||
                       (statement == KEY_DELETE ? kgsMember(kDeleteTargetFollow, after) ||
                                                      after == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) ||
                                                      statementStartAt(parser, k + 1)
                                                : kgsMember(kUpdateTargetFollow, after));
    return table ? MS_TARGET_TABLE : MS_TARGET_NONE;
}

enum MsDeclareForm msDeclareForm(pANTLR3_PARSER parser)
{
    // The look-ahead's four positions: one name, more names, CURSOR, CURSOR and names after it.
    enum Position { kOneName, kMoreNames, kCursor, kCursorNames };
    auto variableFollows = [](Position at, ANTLR3_UINT32 t) {
        if (t == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || kgsMember(kVariableFollow, t))
            return true;
        if (at == kOneName)
            return t == KEY_AS || t == KEY_TABLE;
        if ((at == kMoreNames || at == kCursorNames) && (t == SCOPE_RES || t == PERIOD))
            return true;
        return kgsMember(kDeclareOperators, t) || t == KEY_END || kgsMember(kStatementStarts, t) ||
               ((at == kCursor || at == kCursorNames) && t == KEY_CURSOR);
    };
    if (!kgsMember(kIdentifiers, la(parser, 1)))
        return MS_DECLARE_NONE;
    Position at = kOneName;
    for (ANTLR3_INT32 k = 2;; ++k) {
        const ANTLR3_UINT32 t = la(parser, k);
        const bool afterCursor = at == kCursor || at == kCursorNames;
        if (afterCursor && t == KEY_FOR)
            return MS_DECLARE_CURSOR;
        if (!afterCursor && t == KEY_CURSOR)
            at = kCursor;
        else if (kgsMember(kIdentifiers, t))
            at = afterCursor ? kCursorNames : kMoreNames;
        else
            return variableFollows(at, t) ? MS_DECLARE_VARIABLES : MS_DECLARE_NONE;
    }
}

int msStatementStartAhead(pANTLR3_PARSER parser)
{
    return statementStartAt(parser, 1);
}

int msStatementAfterElse(pANTLR3_PARSER parser)
{
    return statementStartAt(parser, 2);
}

int msBeginsTransaction(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_BEGIN && (wordAt(parser, 2, "TRAN") || wordAt(parser, 2, "TRANSACTION") ||
                                          wordAt(parser, 2, "DISTRIBUTED") || conversationAfter(parser));
}

int msNextStatementAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) != KEY_WITH && msStatementStartAhead(parser);
}

int msBlockEndAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_END && !conversationAfter(parser);
}

int msLegacyHintAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 word = la(parser, 2);
    const ANTLR3_UINT32 after = la(parser, 3);
    return la(parser, 1) == LPAREN && (word == IDENT || word == RESERVED) &&
           (after == RPAREN || after == COMMA);
}

int msMethodCallAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == PERIOD && kgsMember(kIdentifiers, la(parser, 2)) && la(parser, 3) == LPAREN;
}

int msWordAt(pANTLR3_PARSER parser, ANTLR3_INT32 k, const char *word)
{
    return wordAt(parser, k, word) ? 1 : 0;
}

enum MsTryForm msTryForm(pANTLR3_PARSER parser)
{
    const auto eof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    const ANTLR3_UINT32 first = la(parser, 1);
    if (first != KEY_TRY)
        return first == eof ? MS_TRY_NONE : MS_TRY_STATEMENT;
    ANTLR3_INT32 k = 2;
    while (la(parser, k) == SEMICOLON)
        ++k;
    if (la(parser, k) == eof)
        return MS_TRY_NONE;
    return (k - 2) % 2 == 0 ? MS_TRY_KEYWORD : MS_TRY_STATEMENT;
}

void msRoutineHeaderSkip(pANTLR3_PARSER parser)
{
    passExecuteAs(parser);
    skipLoop(parser, kRoutineHeaderStop, kRoutineHeaderJump, [parser](bool afterPass) {
        if (afterPass)
            passExecuteAs(parser);
        return true;
    });
}

void msViewHeaderSkip(pANTLR3_PARSER parser)
{
    skipLoop(parser, kViewHeaderStop, kViewHeaderJump, [](bool) { return true; });
}

pANTLR3_BASE_TREE msParameterScope(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    ANTLR3_UINT32 begin = kgsNextStart(parser);
    bool asSeen = false;
    // Before a pass: an AS ends the declaration once seen. After it: the AS between name and type is
    // taken, any other AS is seen (and ends the next pass).
    const int passes = skipLoop(parser, kParameterStop, kParameterJump, [&](bool afterPass) {
        if (!afterPass)
            return !(asSeen && la(parser, 1) == KEY_AS);
        if (la(parser, 1) == KEY_AS) {
            asSeen = true;
            if (typeOfToken(previousToken(parser)) == IDENT && la(parser, 2) == IDENT)
                consume(parser);
        }
        return true;
    });
    pANTLR3_COMMON_TOKEN previous = previousToken(parser);
    if (atEnd(parser) && previous)
        begin = kgsStartOf(parser, previous);
    if (passes == 0 || kgsLastStop(parser) < begin)
        return nullptr;
    return kgsScopeNode(parser, adaptor, SCOPE, begin);
}

pANTLR3_BASE_TREE msReturnTypeScope(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    const ANTLR3_UINT32 begin = kgsNextStart(parser);
    const int passes = skipLoop(parser, kReturnTypeStop, kReturnTypeJump, [](bool) { return true; });
    if (passes == 0 || kgsLastStop(parser) < begin)
        return nullptr;
    return kgsScopeNode(parser, adaptor, SCOPE, begin);
}

void msAddImaginary(pANTLR3_BASE_TREE_ADAPTOR adaptor, pANTLR3_BASE_TREE tree, ANTLR3_UINT32 type,
                    const char *text)
{
    auto *node = static_cast<pANTLR3_BASE_TREE>(
        adaptor->createTypeText(adaptor, type, reinterpret_cast<pANTLR3_UINT8>(const_cast<char *>(text))));
    adaptor->addChild(adaptor, tree, node);
}

int msWordWas(pANTLR3_PARSER parser, const char *word)
{
    pANTLR3_COMMON_TOKEN previous = previousToken(parser);
    return previous && strcasecmpLT(previous, word) ? 1 : 0;
}

enum MsBodyForm msBodyForm(pANTLR3_PARSER parser)
{
    ANTLR3_INT32 k = 1;
    while (la(parser, k) == KEY_ELSE)
        ++k;
    const ANTLR3_UINT32 after = la(parser, k);
    if (after == SEMICOLON)
        return MS_BODY_TRY;
    const bool odd = (k - 1) % 2 == 1;
    const bool atEndAfter = after == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
    return odd == atEndAfter ? MS_BODY_TAKE : MS_BODY_SKIP;
}

} // extern "C"
