#include "SQLParser/MySQL/MySQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "SQLParser/MySQL/MySQLParser.h"

namespace {

constexpr ANTLR3_UINT32 kEof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
constexpr int kEndOfInput = -1; // the end of input in the tables below, as member() compares

KParser *engineOf(pANTLR3_LEXER lexer)
{
    return static_cast<KParser *>(lexer->rec->state->userp);
}

// clang-format off
constexpr int kOperators[] = {
    EQUAL, ASTERISK, PLUS, MINUS, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, LESS, GREATER,
    LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT};
constexpr int kIdentifiers[] = {
    IDENT, KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_ELSEIF, KEY_REPEAT, KEY_UNTIL, KEY_WHILE, KEY_DO};
constexpr int kExprStarts[] = {
    KEY_ALL, KEY_IN, KEY_EXISTS, KEY_IF, KEY_CASE, KEY_OR, KEY_NOT, KEY_DEFAULT, KEY_FUNCTION, LPAREN,
    RESERVED, IDENT, KEY_BEGIN, KEY_END, KEY_ELSEIF, KEY_REPEAT, KEY_UNTIL, KEY_WHILE, KEY_DO, INTEGER,
    STRING, VARIABLE, ASTERISK, PLUS, MINUS, EXCLAMATION, BIT_NOT, FLOAT};
constexpr int kSelectOptions[] = {
    KEY_STRAIGHT_JOIN, KEY_ALL, KEY_DISTINCT, KEY_DISTINCTROW, KEY_HIGH_PRIORITY, KEY_SQL_SMALL_RESULT,
    KEY_SQL_BIG_RESULT, KEY_SQL_BUFFER_RESULT, KEY_SQL_CACHE, KEY_SQL_NO_CACHE, KEY_SQL_CALC_FOUND_ROWS};
constexpr int kSelectExprFollow[] = {
    COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_UNION, KEY_PROCEDURE, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_WITH,
    RPAREN, SEMICOLON, kEndOfInput};
// What may follow a plain column name in a select list.
constexpr int kColumnFollow[] = {
    kEndOfInput, KEY_FROM, KEY_AS, KEY_ON, KEY_FOR, KEY_ORDER, KEY_WITH, KEY_LIMIT, KEY_PROCEDURE,
    KEY_INTO, KEY_LOCK, KEY_UNION, SEMICOLON, COMMA, RPAREN, IDENT, STRING};
constexpr int kJoinWords[] = {
    KEY_NATURAL, KEY_STRAIGHT_JOIN, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_JOIN};
constexpr int kJoinFollow[] = {
    KEY_UNION, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_FOR,
    KEY_LOCK, KEY_SET, COMMA, RPAREN, SEMICOLON, kEndOfInput};
constexpr int kTableElemFollow[] = {
    KEY_UNION, KEY_ON, KEY_USING, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE,
    KEY_INTO, KEY_FOR, KEY_LOCK, KEY_WITH, KEY_SET, COMMA, RPAREN, SEMICOLON, kEndOfInput};
constexpr int kHintFollow[] = {
    KEY_USE, KEY_IGNORE, KEY_FORCE, KEY_UNION, KEY_WHERE, COMMA, RPAREN, SEMICOLON, kEndOfInput};
// The clauses that may follow one another in a query block, in their order, and what may end a block.
constexpr int kClauseTail[] = {
    KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION,
    RPAREN, SEMICOLON};
constexpr int kGroupSuffixFollow[] = {
    kEndOfInput, KEY_ON, KEY_FOR, KEY_ORDER, KEY_WITH, KEY_HAVING, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO,
    KEY_LOCK, KEY_UNION, SEMICOLON, RPAREN};
constexpr int kProcFollow[] = {kEndOfInput, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON};
constexpr int kIntoFollow[] = {kEndOfInput, KEY_FROM, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON};
constexpr int kLimitCountFollow[] = {
    kEndOfInput, KEY_ON, KEY_FOR, KEY_WITH, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_LOCK, KEY_UNION,
    SEMICOLON, RPAREN};
// clang-format on

template <size_t Count> bool member(const int (&list)[Count], ANTLR3_UINT32 type)
{
    return std::find(std::begin(list), std::end(list), static_cast<int>(type)) != std::end(list);
}

ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->istream->_LA(parser->tstream->istream, i);
}

pANTLR3_COMMON_TOKEN lt(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->_LT(parser->tstream, i);
}

int isIdent(ANTLR3_UINT32 type)
{
    return type == IDENT;
}

int isIdentifier(ANTLR3_UINT32 type)
{
    return member(kIdentifiers, type);
}

// The position after the qualifiers (IDENT PERIOD pairs) that begin at k.
ANTLR3_INT32 afterQualifiers(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    return kgsAfterQualifiers(parser, k, isIdent, PERIOD);
}

// ( parent? name | RESERVED ) and an LPAREN right after it, with no hidden token between them.
bool callHeadAhead(pANTLR3_PARSER parser)
{
    return kgsCallHeadAhead(parser, isIdent, isIdentifier, RESERVED, LPAREN, PERIOD);
}

// parent? name, the name neither END nor DO.
bool nameAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 last = la(parser, afterQualifiers(parser, 1));
    return member(kIdentifiers, last) && last != KEY_END && last != KEY_DO;
}

// Whether the type follows the clause that begins with keyword: a later clause's keyword or a block end.
bool followsClause(ANTLR3_UINT32 keyword, ANTLR3_UINT32 type)
{
    const int *own = std::find(std::begin(kClauseTail), std::end(kClauseTail), static_cast<int>(keyword));
    const int *from = own == std::end(kClauseTail) ? std::begin(kClauseTail) : own + 1;
    return type == kEof ||
           std::find(from, std::end(kClauseTail), static_cast<int>(type)) != std::end(kClauseTail);
}

// The stop set of a clause's handlers: what may follow the clause, the end of input aside.
void addClauseFollow(pANTLR3_BITSET bits, ANTLR3_UINT32 keyword, bool withParen)
{
    for (int type : kClauseTail)
        if (type != static_cast<int>(keyword) && followsClause(keyword, static_cast<ANTLR3_UINT32>(type)) &&
            (withParen || type != RPAREN))
            addKeywordsToSet(bits, type, -1);
}

// Builds a stop set with the engine's helper, for one use.
pANTLR3_BITSET stopSet(enum MyStopSet set)
{
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    switch (set) {
    case MY_STOP_STATEMENT:
        addKeywordsToSet(bits, SEMICOLON, -1);
        break;
    case MY_STOP_ITEM:
        addKeywordsToSet(bits, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_FOR,
                         KEY_LOCK, KEY_WITH, RPAREN, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_BLOCK:
        addKeywordsToSet(bits, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_TABLE_ELEM:
        addKeywordsToSet(bits, KEY_WITH, -1);
        [[fallthrough]];
    case MY_STOP_JOIN:
        for (int type : kJoinWords)
            addKeywordsToSet(bits, type, -1);
        addKeywordsToSet(bits, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE,
                         KEY_INTO, KEY_FOR, KEY_LOCK, KEY_SET, COMMA, RPAREN, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_WHERE:
        addClauseFollow(bits, KEY_WHERE, true);
        break;
    case MY_STOP_GROUP:
        addClauseFollow(bits, KEY_GROUP, true);
        break;
    case MY_STOP_GROUP2:
        addClauseFollow(bits, KEY_GROUP, false);
        break;
    case MY_STOP_HAVING:
        addClauseFollow(bits, KEY_HAVING, true);
        break;
    case MY_STOP_ORDER:
        addClauseFollow(bits, KEY_ORDER, true);
        break;
    case MY_STOP_LIMIT:
        addClauseFollow(bits, KEY_LIMIT, true);
        break;
    case MY_STOP_PROC:
        addKeywordsToSet(bits, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_INTO:
        addKeywordsToSet(bits, KEY_UNION, -1);
        [[fallthrough]];
    case MY_STOP_INTO2:
        addKeywordsToSet(bits, KEY_FROM, KEY_FOR, KEY_LOCK, SEMICOLON, -1);
        break;
    case MY_STOP_INTO_OPT:
        addKeywordsToSet(bits, KEY_FROM, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_HINT:
        for (int type : kJoinWords)
            addKeywordsToSet(bits, type, -1);
        addKeywordsToSet(bits, KEY_USE, KEY_IGNORE, KEY_FORCE, KEY_WHERE, COMMA, RPAREN, KEY_UNION, SEMICOLON,
                         -1);
        break;
    case MY_STOP_ITEM2:
        addKeywordsToSet(bits, LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO,
                         KEY_FOR, KEY_LOCK, RPAREN, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_COUNT:
        break;
    }
    return bits;
}

pANTLR3_BITSET elementStopSet()
{
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    for (int type : kOperators)
        addKeywordsToSet(bits, type, -1);
    addKeywordsToSet(bits, KEY_FROM, KEY_NATURAL, KEY_STRAIGHT_JOIN, KEY_CROSS, KEY_INNER, KEY_RIGHT,
                     KEY_LEFT, KEY_JOIN, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT,
                     KEY_PROCEDURE, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_EXISTS, KEY_ALL, COMMA, KEY_UNION,
                     SEMICOLON, -1);
    return bits;
}

} // namespace

extern "C" {

ANTLR3_UINT32 myWordType(pANTLR3_LEXER lexer)
{
    const auto *start = reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex);
    const std::string word(start, reinterpret_cast<const char *>(kgsLexNext(lexer)));
    if (kgsWordGoesOn(lexer))
        return IDENT;
    return is_reserved_word(engineOf(lexer), word.c_str()) ? RESERVED : IDENT;
}

int myIs(enum MyTokenClass tokenClass, ANTLR3_UINT32 type)
{
    switch (tokenClass) {
    case MY_OPERATOR:
        return member(kOperators, type);
    case MY_IDENTIFIER:
        return member(kIdentifiers, type);
    case MY_EXPR_START:
        return member(kExprStarts, type);
    case MY_SELECT_OPTION:
        return member(kSelectOptions, type);
    case MY_SELECT_GROUP_START:
        return member(kSelectOptions, type) || member(kExprStarts, type);
    case MY_SELECT_EXPR_FOLLOW:
        return member(kSelectExprFollow, type);
    case MY_JOIN_WORD:
        return member(kJoinWords, type);
    case MY_JOIN_FOLLOW:
        return member(kJoinWords, type) || member(kJoinFollow, type);
    case MY_TABLE_START:
        return member(kIdentifiers, type) || type == KEY_DUAL;
    case MY_TABLE_ELEM_FOLLOW:
        return member(kJoinWords, type) || member(kTableElemFollow, type);
    case MY_HINT_FOLLOW:
        return member(kJoinWords, type) || member(kHintFollow, type);
    case MY_WHERE_FOLLOW:
        return followsClause(KEY_WHERE, type);
    case MY_GROUP_FOLLOW:
        return followsClause(KEY_GROUP, type);
    case MY_HAVING_FOLLOW:
        return followsClause(KEY_HAVING, type);
    case MY_ORDER_FOLLOW:
        return followsClause(KEY_ORDER, type);
    case MY_LIMIT_FOLLOW:
        return followsClause(KEY_LIMIT, type);
    case MY_PROC_FOLLOW:
        return member(kProcFollow, type);
    case MY_INTO_FOLLOW:
        return member(kIntoFollow, type);
    case MY_FIELDS_OPTION_START:
        return type == KEY_TERMINATED || type == KEY_OPTIONALLY || type == KEY_ENCLOSED ||
               type == KEY_ESCAPED;
    case MY_CLASS_COUNT:
        break;
    }
    return 0;
}

enum MyStatementKind myStatementKind(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    switch (la(parser, 1)) {
    case kEof:
        return MY_STMT_NONE;
    case KEY_DO:
        return MY_STMT_DO;
    case KEY_SELECT:
        return MY_STMT_SELECT;
    case LPAREN:
        return myQueryAhead(parser, run, 1) ? MY_STMT_SELECT : MY_STMT_OTHER;
    default:
        // INSERT, REPLACE, UPDATE, DELETE, CREATE and the flow-control blocks join here as their rules
        // arrive; until then they are passed over like any other kind.
        return MY_STMT_OTHER;
    }
}

enum MyElemForm myElemForm(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    const ANTLR3_UINT32 t1 = la(parser, 1);
    switch (t1) {
    case PLUS:
    case MINUS:
    case EXCLAMATION:
    case BIT_NOT:
        return MY_ELEM_SIGN;
    case LPAREN:
        return myQueryAhead(parser, run, 1) ? MY_ELEM_QUERY : MY_ELEM_PAREN;
    case KEY_NOT:
        if (la(parser, 2) == KEY_EXISTS && myQueryAhead(parser, run, 3))
            return MY_ELEM_QUANTIFIED_QUERY;
        if (la(parser, 2) == KEY_IN && myQueryAhead(parser, run, 3))
            return MY_ELEM_IN_QUERY;
        return la(parser, 2) == KEY_IN && la(parser, 3) == LPAREN ? MY_ELEM_IN_LIST : MY_ELEM_NOT;
    case KEY_IN:
        if (myQueryAhead(parser, run, 2))
            return MY_ELEM_IN_QUERY;
        return la(parser, 2) == LPAREN ? MY_ELEM_IN_LIST : MY_ELEM_NONE;
    case KEY_EXISTS:
    case KEY_ALL:
        return myQueryAhead(parser, run, 2) ? MY_ELEM_QUANTIFIED_QUERY : MY_ELEM_NONE;
    case IDENT:
        if (kgsAnyOrSome(lt(parser, 1)) && myQueryAhead(parser, run, 2))
            return MY_ELEM_QUANTIFIED_QUERY;
        if (callHeadAhead(parser))
            return MY_ELEM_CALL;
        if (nameAhead(parser))
            return MY_ELEM_NAME;
        return la(parser, 2) == PERIOD ? MY_ELEM_QUALIFIERS : MY_ELEM_NONE;
    case KEY_FUNCTION:
    case KEY_BEGIN:
    case KEY_ELSEIF:
    case KEY_REPEAT:
    case KEY_UNTIL:
    case KEY_WHILE:
        return callHeadAhead(parser) ? MY_ELEM_CALL : MY_ELEM_NAME;
    case KEY_END:
    case KEY_DO:
        return callHeadAhead(parser) ? MY_ELEM_CALL : MY_ELEM_NONE;
    case RESERVED:
        return callHeadAhead(parser) ? MY_ELEM_CALL : MY_ELEM_RESERVED;
    case KEY_CASE:
        return MY_ELEM_CASE;
    case KEY_IF:
        return MY_ELEM_IF;
    case VARIABLE:
        return MY_ELEM_VARIABLE;
    case STRING:
        return MY_ELEM_STRINGS;
    case INTEGER:
        return MY_ELEM_INTEGER;
    case FLOAT:
        return MY_ELEM_FLOAT;
    case KEY_OR:
        return MY_ELEM_OR;
    case KEY_DEFAULT:
        return MY_ELEM_DEFAULT;
    case ASTERISK:
        return MY_ELEM_ASTERISK;
    default:
        return MY_ELEM_NONE;
    }
}

int myJoinConditionAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) == KEY_USING)
        return 1;
    if (la(parser, 1) != KEY_ON)
        return 0;
    return member(kExprStarts, la(parser, 2)) && !(la(parser, 2) == IDENT && la(parser, 3) == KEY_KEY);
}

int myGroupSuffixAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_WITH && la(parser, 2) == IDENT && member(kGroupSuffixFollow, la(parser, 3));
}

int myLimitForm(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_LIMIT || la(parser, 2) != INTEGER)
        return 0;
    if (la(parser, 3) == COMMA)
        return 1;
    if (la(parser, 3) == KEY_OFFSET)
        return 2;
    return member(kLimitCountFollow, la(parser, 3)) ? 3 : 0;
}

int myExportCharsetVersion(pANTLR3_PARSER parser)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    if (!engine)
        return 0;
    const int version = engine->getVersion();
    return (version >= 50138 && version < 50200) || (version >= 50404 && version < 50500);
}

int myVersionBelow(pANTLR3_PARSER parser, int version)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    return engine && engine->getVersion() < version;
}

int myWordAt(pANTLR3_PARSER parser, int k, const char *word)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, k);
    return token && strcasecmpLT(token, word);
}

int myIntoTargetAhead(pANTLR3_PARSER parser)
{
    return la(parser, 2) == VARIABLE ||
           ((la(parser, 2) == KEY_OUTFILE || la(parser, 2) == IDENT) && la(parser, 3) == STRING);
}

int myLockShareAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_LOCK && la(parser, 2) == KEY_IN && la(parser, 3) == IDENT &&
           strcasecmpLT(lt(parser, 3), "SHARE") && la(parser, 4) == IDENT &&
           strcasecmpLT(lt(parser, 4), "MODE");
}

int myQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k)
{
    return kgsQueryAhead(parser, run, k, LPAREN, KEY_SELECT, 0);
}

enum MyColumnForm myColumnForm(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = afterQualifiers(parser, 1);
    const ANTLR3_UINT32 last = la(parser, k);
    if (last == ASTERISK)
        return MY_COLUMN_STAR;
    if (last == IDENT)
        return member(kColumnFollow, la(parser, k + 1)) ? MY_COLUMN_NAME : MY_COLUMN_NONE;
    return member(kIdentifiers, last) ? MY_COLUMN_NAME : MY_COLUMN_NONE;
}

void myRecoverPass(pANTLR3_PARSER parser, enum MyStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPass(parser, stop);
    stop->free(stop);
}

void myRecoverElement(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = elementStopSet();
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    if (member(kOperators, la(parser, 1)))
        rec->recover(rec);
}

} // extern "C"
