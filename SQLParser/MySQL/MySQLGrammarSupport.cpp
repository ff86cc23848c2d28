/*
 * Answers the MySQL parser's questions about the tokens ahead and moves the stream past text that
 * is not modelled or past a syntax error. The lookahead functions compare token types through la()
 * and word text through lt(), and give back an enum value or a flag for the grammar to branch on.
 * The skip and recover functions consume instead: they run up to a stop token and leave it for the
 * rule that comes next. Both sides draw on the constant token tables, so a change to a table can
 * alter a parse decision and an error recovery at once. The KgsQueryRun a caller hands in is
 * passed on unread to the engine's query lookahead.
 */
#include "SQLParser/MySQL/MySQLGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "SQLParser/MySQL/MySQLParser.h"

namespace {

// The same bits as kEndOfInput, but in the unsigned type that la() returns, so it can be a case
// label and be compared without a change of sign.
constexpr ANTLR3_UINT32 kEof = static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
constexpr int kEndOfInput = -1; // the end of input in the tables below, as kgsMember() compares

// clang-format off
constexpr int kOperators[] = {
    EQUAL, ASTERISK, PLUS, MINUS, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, LESS, GREATER,
    LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT};
// Keywords that can also serve as names. Qualifiers are stricter: isIdent() takes IDENT alone, so
// a keyword from this table can be the last part of a dotted name but not a part before a period.
constexpr int kIdentifiers[] = {
    IDENT, KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_ELSEIF, KEY_REPEAT, KEY_UNTIL, KEY_WHILE, KEY_DO};
// Holds the whole of kIdentifiers, END included, so a test against this table alone cannot tell an
// operand named END from the END that closes a construct; myCaseOperandAhead() looks further for
// that reason.
constexpr int kExprStarts[] = {
    KEY_ALL, KEY_IN, KEY_EXISTS, KEY_IF, KEY_CASE, KEY_OR, KEY_NOT, KEY_DEFAULT, KEY_FUNCTION, LPAREN,
    RESERVED, IDENT, KEY_BEGIN, KEY_END, KEY_ELSEIF, KEY_REPEAT, KEY_UNTIL, KEY_WHILE, KEY_DO, INTEGER,
    STRING, VARIABLE, ASTERISK, PLUS, MINUS, EXCLAMATION, BIT_NOT, FLOAT, HEX_STRING, BINARY_STRING,
    KEY_LEFT, KEY_RIGHT, KEY_REPLACE};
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
// Shared by the join tests in myIs() and by three stop sets (table element, join and hint), so a
// join word added here is both recognised and stopped at.
constexpr int kJoinWords[] = {
    KEY_NATURAL, KEY_STRAIGHT_JOIN, KEY_CROSS, KEY_INNER, KEY_RIGHT, KEY_LEFT, KEY_JOIN};
constexpr int kJoinFollow[] = {
    KEY_UNION, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_FOR,
    KEY_LOCK, KEY_SET, COMMA, RPAREN, SEMICOLON, kEndOfInput};
constexpr int kTableElemFollow[] = {
    KEY_UNION, KEY_ON, KEY_USING, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE,
    KEY_INTO, KEY_FOR, KEY_LOCK, KEY_WITH, KEY_SET, COMMA, RPAREN, SEMICOLON, kEndOfInput};
// Another hint, or what may follow the table element the hints belong to.
constexpr int kHintFollow[] = {KEY_USE, KEY_IGNORE, KEY_FORCE};
// The clauses that may follow one another in a query block, in their order, and what may end a block.
constexpr int kClauseTail[] = {
    KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION,
    RPAREN, SEMICOLON};
constexpr int kGroupSuffixFollow[] = {
    kEndOfInput, KEY_ON, KEY_FOR, KEY_ORDER, KEY_WITH, KEY_HAVING, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO,
    KEY_LOCK, KEY_UNION, SEMICOLON, RPAREN};
constexpr int kProcFollow[] = {kEndOfInput, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON};
constexpr int kIntoFollow[] = {kEndOfInput, KEY_FROM, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON};
// A comma and OFFSET are absent because myLimitForm() tests for them before it consults this
// table.
constexpr int kLimitCountFollow[] = {
    kEndOfInput, KEY_ON, KEY_FOR, KEY_WITH, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO, KEY_LOCK, KEY_UNION,
    SEMICOLON, RPAREN};
constexpr int kReturnsFollow[] = {
    KEY_SELECT, KEY_IF, KEY_CASE, LPAREN, RESERVED, IDENT, KEY_BEGIN, KEY_REPEAT, KEY_WHILE};
constexpr int kFlowStarts[] = {KEY_IF, KEY_CASE, KEY_REPEAT, KEY_WHILE, RESERVED};
constexpr int kParameterTypeEnds[] = {SEMICOLON, COMMA, RPAREN, kEndOfInput};
// The skips' stop sets.
constexpr int kTableTailStops[] = {KEY_SELECT, SEMICOLON};
// A handler's condition list runs up to its statement: the first word of every statement a handler may have
// (and the word LOOP, which mySkip looks for).
constexpr int kConditionStops[] = {
    KEY_SELECT, KEY_INSERT, KEY_REPLACE, KEY_UPDATE, KEY_DELETE, KEY_DO, KEY_CREATE, KEY_BEGIN, KEY_IF, KEY_CASE,
    KEY_REPEAT, KEY_WHILE, SEMICOLON};
constexpr int kBodyStarts[] = {
    KEY_SELECT, KEY_INSERT, KEY_CREATE, KEY_BEGIN, KEY_IF, KEY_CASE, KEY_REPEAT, KEY_WHILE, SEMICOLON};
constexpr int kTypeStops[] = {COMMA, LPAREN, RPAREN, SEMICOLON};
// What ends a return type besides the end of input: tokens, then words of any token type.
constexpr int kReturnTypeStops[] = {SEMICOLON, KEY_BEGIN, KEY_NOT};
constexpr const char *kReturnTypeStopWords[] = {
    "LANGUAGE", "DETERMINISTIC", "CONTAINS", "NO", "READS", "MODIFIES", "SQL", "RETURN", "COMMENT"};
// What follows a CASE statement's operand when END begins it (as END(...)).
constexpr int kCaseOperandFollow[] = {KEY_WHEN, KEY_ELSE};
// What a handler's or a named condition's condition begins with.
constexpr int kConditionStarts[] = {KEY_NOT, RESERVED, IDENT, INTEGER};
// Tested after the table name and again after its alias in myDeleteForm(), so both spellings of a
// single-table DELETE accept the same continuations.
constexpr int kDeleteSingleFollow[] = {KEY_WHERE, KEY_ORDER, KEY_LIMIT, SEMICOLON, kEndOfInput};
// clang-format on

template <size_t Count> void addAll(pANTLR3_BITSET bits, const int (&list)[Count])
{
    // The argument list ends at -1, which is also the value of kEndOfInput, so the tables passed
    // here must not hold that entry. The skips test for the end of input on their own.
    for (int type : list)
        addKeywordsToSet(bits, type, -1);
}

ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    return parser->tstream->istream->_LA(parser->tstream->istream, i);
}

// A negative i looks back: -1 is the token consumed last, which myLastWordIn() reads.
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
    return kgsMember(kIdentifiers, type);
}

// The position after the qualifiers (IDENT PERIOD pairs) that begin at k.
ANTLR3_INT32 afterQualifiers(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    // For a.b.c with k = 1 the two pairs take positions 1 to 4 and the result is 5, where c
    // stands. Without a qualifier the result is k itself.
    return kgsAfterQualifiers(parser, k, isIdent, PERIOD);
}

// ( parent? name | RESERVED ) and an LPAREN right after it, with no hidden token between them.
bool callHeadAhead(pANTLR3_PARSER parser)
{
    // The last name may be a keyword such as REPEAT, since isIdentifier() judges it, while the
    // parts before a period must be IDENT.
    return kgsCallHeadAhead(parser, isIdent, isIdentifier, RESERVED, LPAREN, PERIOD, 0);
}

// parent? name, the name neither END nor DO.
bool nameAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 last = la(parser, afterQualifiers(parser, 1));
    // END and DO also close or open parts of a flow statement, so as bare words they must not be
    // swallowed as operands. myElemForm() still accepts them as calls when a parenthesis adjoins.
    return kgsMember(kIdentifiers, last) && last != KEY_END && last != KEY_DO;
}

// Whether the type follows the clause that begins with keyword: a later clause's keyword or a block end.
bool followsClause(ANTLR3_UINT32 keyword, ANTLR3_UINT32 type)
{
    // The search position encodes the clause order. For HAVING the search starts at ORDER, so
    // ORDER, LIMIT and UNION follow it but GROUP does not. Reordering kClauseTail would change
    // both the follow tests and the stop sets.
    const int *own = std::find(std::begin(kClauseTail), std::end(kClauseTail), static_cast<int>(keyword));
    // WHERE is not in the table because it comes before the others, so the whole table follows it.
    const int *from = own == std::end(kClauseTail) ? std::begin(kClauseTail) : own + 1;
    return type == kEof ||
           std::find(from, std::end(kClauseTail), static_cast<int>(type)) != std::end(kClauseTail);
}

// The stop set of a clause's handlers: what may follow the clause, the end of input aside.
void addClauseFollow(pANTLR3_BITSET bits, ANTLR3_UINT32 keyword, bool withParen)
{
    // For HAVING this adds ORDER, LIMIT, PROCEDURE, INTO, FOR, LOCK, UNION, a closing parenthesis
    // and a semicolon. With withParen false the parenthesis is left out, and a skip then runs
    // across it.
    for (int type : kClauseTail)
        if (type != static_cast<int>(keyword) && followsClause(keyword, static_cast<ANTLR3_UINT32>(type)) &&
            (withParen || type != RPAREN))
            addKeywordsToSet(bits, type, -1);
}

// Builds a stop set with the engine's helper, for one use.
pANTLR3_BITSET stopSet(enum MyStopSet set)
{
    // The caller owns the set and must call its free member after use; each function here that
    // asks for one does so before it returns.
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
        // WITH is the one token a table element stops at beyond the join set, where it can begin a
        // hint; the rest comes from the case below.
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
        // Adds UNION and then shares the second set. A skip with MY_STOP_INTO2 alone therefore
        // runs across a UNION.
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
        // Compared with MY_STOP_ITEM this set stops at an opening parenthesis too, but no longer
        // at WITH.
        addKeywordsToSet(bits, LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE, KEY_INTO,
                         KEY_FOR, KEY_LOCK, RPAREN, KEY_UNION, SEMICOLON, -1);
        break;
    case MY_STOP_TABLE_TAIL:
        addAll(bits, kTableTailStops);
        break;
    case MY_STOP_CONDITION:
        addAll(bits, kConditionStops);
        break;
    case MY_STOP_ROUTINE:
        addAll(bits, kBodyStarts);
        // RESERVED makes the skip halt at any reserved word without its own token type, LOOP among
        // them. myRoutineSkip() then decides whether that word begins the body.
        addKeywordsToSet(bits, RESERVED, -1);
        break;
    case MY_STOP_TYPE:
        addAll(bits, kTypeStops);
        break;
    // The enumerator gets a case so that the switch covers it; it yields an empty set, with which
    // a skip would run to the end of input.
    case MY_STOP_COUNT:
        break;
    }
    return bits;
}

pANTLR3_BITSET elementStopSet()
{
    // Operators are stops so that the operand after a broken one can still be parsed, and clause
    // words so that a bad element does not swallow the rest of the query. The caller frees the
    // set.
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    for (int type : kOperators)
        addKeywordsToSet(bits, type, -1);
    addKeywordsToSet(bits, KEY_FROM, KEY_NATURAL, KEY_STRAIGHT_JOIN, KEY_CROSS, KEY_INNER, KEY_RIGHT,
                     KEY_LEFT, KEY_JOIN, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT,
                     KEY_PROCEDURE, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_EXISTS, KEY_ALL, COMMA, KEY_UNION,
                     SEMICOLON, -1);
    return bits;
}

void consumeOne(pANTLR3_PARSER parser)
{
    parser->tstream->istream->consume(parser->tstream->istream);
}

// After a label (IDENT COLON): a labelled loop or BEGIN, else a statement of another kind.
enum MyStatementKind labelledKind(pANTLR3_PARSER parser)
{
    // The label and its colon are at positions 1 and 2, so the deciding word is the third token.
    // LOOP has no token type of its own and is known by its text.
    const ANTLR3_UINT32 t3 = la(parser, 3);
    if (t3 == KEY_REPEAT || t3 == KEY_WHILE || (t3 == RESERVED && strcasecmpLT(lt(parser, 3), "LOOP")))
        return MY_STMT_FLOW;
    return t3 == KEY_BEGIN ? MY_STMT_COMPOUND : MY_STMT_OTHER;
}

// After WITH and its queries: the UPDATE or DELETE the clause stands before, else a query. The verb is
// the first of them outside parentheses (the queries are inside theirs).
enum MyStatementKind withKind(pANTLR3_PARSER parser)
{
    // In WITH c AS (SELECT 1) UPDATE t the SELECT is met at depth 1 and passed over, and UPDATE at
    // depth 0 decides. The scan starts at 2 because WITH itself is token 1. A closing parenthesis
    // too many, a semicolon or the end of input stops it with the answer for a query, so it cannot
    // run on for ever.
    int depth = 0;
    for (ANTLR3_INT32 k = 2;; ++k) {
        const ANTLR3_UINT32 type = la(parser, k);
        if (type == kEof || (depth == 0 && (type == SEMICOLON || type == KEY_SELECT)))
            return MY_STMT_SELECT;
        if (type == LPAREN)
            ++depth;
        else if (type == RPAREN && --depth < 0)
            return MY_STMT_SELECT;
        else if (depth == 0 && type == KEY_UPDATE)
            return MY_STMT_UPDATE;
        else if (depth == 0 && type == KEY_DELETE)
            return MY_STMT_DELETE;
    }
}

// CREATE [TEMPORARY] TABLE; else a routine or a view by the token after the clauses they share or
// only a view has (OR REPLACE, ALGORITHM, DEFINER, SQL SECURITY).
enum MyStatementKind createKind(pANTLR3_PARSER parser)
{
    // CREATE is still unread at position 1, so the scan begins at 2. TEMPORARY is stepped over
    // only for the TABLE test; the later tests start again at 2.
    ANTLR3_INT32 k = 2;
    if (la(parser, k) == IDENT && strcasecmpLT(lt(parser, k), "TEMPORARY"))
        ++k;
    if (la(parser, k) == KEY_TABLE)
        return MY_STMT_CREATE_TABLE;
    if (la(parser, 2) == KEY_OR)
        return MY_STMT_CREATE_VIEW;
    k = 2;
    if (la(parser, k) == IDENT && la(parser, k + 1) == EQUAL && la(parser, k + 2) == IDENT &&
        (la(parser, k + 3) == IDENT || la(parser, k + 3) == RESERVED))
        return MY_STMT_CREATE_VIEW; // ALGORITHM = word
    // A definer clause. In DEFINER = u@h PROCEDURE the name is at 4 and the VARIABLE token at 5,
    // so k goes from 2 to 6. Without a host part k goes to 5, and if an empty pair of parentheses
    // stands there, as in CURRENT_USER(), to 7. The kind word is then expected at k.
    if (la(parser, k) == IDENT && la(parser, k + 1) == EQUAL) {
        const ANTLR3_UINT32 account = la(parser, k + 2);
        k += (account == IDENT || account == STRING) && la(parser, k + 3) == VARIABLE ? 4 : 3;
        if (la(parser, k) == LPAREN && la(parser, k + 1) == RPAREN) // CURRENT_USER()
            k += 2;
    }
    // The kinds no rule models: passed over as ALTER and DROP are.
    for (const char *kind :
         {"INDEX", "UNIQUE", "FULLTEXT", "SPATIAL", "DATABASE", "SCHEMA", "USER", "ROLE", "EVENT", "LOGFILE",
          "TABLESPACE", "UNDO", "SERVER", "SEQUENCE", "RESOURCE", "AGGREGATE"})
        if (strcasecmpLT(lt(parser, k), kind))
            return MY_STMT_OTHER;
    // Compared as text before the switch, because a word that arrives as RESERVED or IDENT would
    // otherwise be taken for a view there.
    if (strcasecmpLT(lt(parser, k), "TRIGGER"))
        return MY_STMT_CREATE_TRIGGER;
    switch (la(parser, k)) {
    case KEY_PROCEDURE:
    case KEY_FUNCTION:
        return MY_STMT_CREATE_ROUTINE;
    case RESERVED: // SQL SECURITY
    case IDENT:    // VIEW
        return MY_STMT_CREATE_VIEW;
    // The kind is unknown here, for example when CREATE is the last word. Besides the end of input
    // this is the one case in which myStatementKind() reports no statement.
    default:
        return MY_STMT_NONE;
    }
}

// How many SEMICOLON tokens follow from LA(k).
ANTLR3_INT32 semicolonsFrom(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    ANTLR3_INT32 n = 0;
    while (la(parser, k + n) == SEMICOLON)
        ++n;
    return n;
}

// A branch's list before ELSE: the ELSE branch follows unless ELSE is followed by an odd number of
// semicolons (ELSE; then reads as a statement of a then-list, an error elsewhere) or by the end.
enum MyListStep beforeElse(pANTLR3_PARSER parser, enum MyList list)
{
    // ELSE itself is still at position 1, so the count starts at 2. With no semicolon or with two
    // behind ELSE the list ends and the ELSE branch is read; with one, a then-list goes on.
    const ANTLR3_INT32 n = semicolonsFrom(parser, 2);
    // Tested before the parity, so an ELSE with nothing but semicolons up to the end of input is
    // an error whatever their number.
    if (la(parser, 2 + n) == kEof)
        return MY_LIST_ERROR;
    if (n % 2 == 1)
        return list == MY_LIST_THEN ? MY_LIST_MORE : MY_LIST_ERROR;
    return MY_LIST_END;
}

bool caseOperandFollow(ANTLR3_UINT32 type)
{
    return kgsMember(kExprStarts, type) || kgsMember(kOperators, type) || kgsMember(kCaseOperandFollow, type);
}
} // namespace

extern "C" {

// The reserved-word lookup is made only when kgsWordGoesOn() says no. A hit gives RESERVED, one
// type shared by words such as LOOP and SEPARATOR, which is why the parser's helpers tell these
// apart by text.
ANTLR3_UINT32 myWordType(pANTLR3_LEXER lexer)
{
    if (kgsWordGoesOn(lexer))
        return IDENT;
    return kgsReservedWordRead(lexer, is_reserved_word) ? RESERVED : IDENT;
}

// A class without a case here would answer 0 for each type, so a new enumerator needs its own
// case. The follow classes that accept the end of input get it from kEndOfInput in their table or
// from followsClause().
int myIs(enum MyTokenClass tokenClass, ANTLR3_UINT32 type)
{
    switch (tokenClass) {
    case MY_OPERATOR:
        return kgsMember(kOperators, type);
    case MY_IDENTIFIER:
        return kgsMember(kIdentifiers, type);
    case MY_EXPR_START:
        return kgsMember(kExprStarts, type);
    case MY_SELECT_OPTION:
        return kgsMember(kSelectOptions, type);
    case MY_SELECT_GROUP_START:
        return kgsMember(kSelectOptions, type) || kgsMember(kExprStarts, type);
    case MY_SELECT_EXPR_FOLLOW:
        return kgsMember(kSelectExprFollow, type);
    case MY_JOIN_WORD:
        return kgsMember(kJoinWords, type);
    case MY_JOIN_FOLLOW:
        return kgsMember(kJoinWords, type) || kgsMember(kJoinFollow, type);
    case MY_TABLE_START:
        return kgsMember(kIdentifiers, type) || type == KEY_DUAL;
    case MY_TABLE_ELEM_FOLLOW:
        return kgsMember(kJoinWords, type) || kgsMember(kTableElemFollow, type);
    case MY_HINT_FOLLOW:
        return kgsMember(kJoinWords, type) || kgsMember(kHintFollow, type) ||
               kgsMember(kTableElemFollow, type);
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
        return kgsMember(kProcFollow, type);
    case MY_INTO_FOLLOW:
        return kgsMember(kIntoFollow, type);
    case MY_FIELDS_OPTION_START:
        return type == KEY_TERMINATED || type == KEY_OPTIONALLY || type == KEY_ENCLOSED ||
               type == KEY_ESCAPED;
    case MY_RETURNS_FOLLOW:
        return kgsMember(kReturnsFollow, type);
    case MY_FLOW_START:
        return kgsMember(kFlowStarts, type);
    case MY_PARAMETER_TYPE_END:
        return kgsMember(kParameterTypeEnds, type);
    case MY_CLASS_COUNT:
        break;
    }
    return 0;
}

// Decides mostly on the first token. Only a label, WITH, CREATE, a reserved word and an opening
// parenthesis need more: a parenthesis counts as a SELECT only if a query stands inside, and WITH
// only if a name follows. Words no case covers come back as MY_STMT_OTHER rather than as an error.
enum MyStatementKind myStatementKind(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    switch (la(parser, 1)) {
    case kEof:
        return MY_STMT_NONE;
    case KEY_IF:
    case KEY_CASE:
    case KEY_REPEAT:
    case KEY_WHILE:
        return MY_STMT_FLOW;
    case RESERVED:
        return myWordAt(parser, 1, "LOOP") ? MY_STMT_FLOW : MY_STMT_OTHER;
    case IDENT:
        return la(parser, 2) == COLON ? labelledKind(parser) : MY_STMT_OTHER;
    case KEY_BEGIN:
        return MY_STMT_COMPOUND;
    case KEY_CREATE:
        return createKind(parser);
    case KEY_INSERT:
    case KEY_REPLACE:
        return MY_STMT_INSERT;
    case KEY_UPDATE:
        return MY_STMT_UPDATE;
    case KEY_DELETE:
        return MY_STMT_DELETE;
    case KEY_DO:
        return MY_STMT_DO;
    case KEY_SELECT:
        return MY_STMT_SELECT;
    case KEY_WITH:
        return la(parser, 2) == IDENT ? withKind(parser) : MY_STMT_OTHER;
    case LPAREN:
        return myQueryAhead(parser, run, 1) ? MY_STMT_SELECT : MY_STMT_OTHER;
    default:
        return MY_STMT_OTHER;
    }
}

// Chooses the form of the next expression element without consuming it. The order of tests inside
// a case matters, because an earlier form can also match a later, looser one. MY_ELEM_NONE means
// that no element can begin here.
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
        // The query is looked for at position 3, after NOT and EXISTS or IN. NOT IN (SELECT 1)
        // becomes an IN query, NOT IN (1, 2) an IN list, and NOT a = 1 falls through to the plain
        // NOT form.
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
        // Must come before the call test: ANY(SELECT 1) also looks like a call, with its
        // parenthesis right behind the name.
        if (kgsAnyOrSome(lt(parser, 1)) && myQueryAhead(parser, run, 2))
            return MY_ELEM_QUANTIFIED_QUERY;
        if (callHeadAhead(parser))
            return MY_ELEM_CALL;
        if (nameAhead(parser))
            return MY_ELEM_NAME;
        // Reached for a dotted prefix whose last part is not a usable name, as in t.* where an
        // asterisk follows the period.
        return la(parser, 2) == PERIOD ? MY_ELEM_QUALIFIERS : MY_ELEM_NONE;
    case KEY_FUNCTION:
    case KEY_BEGIN:
    case KEY_ELSEIF:
    case KEY_REPEAT:
    case KEY_UNTIL:
    case KEY_WHILE:
        return callHeadAhead(parser) ? MY_ELEM_CALL : MY_ELEM_NAME;
    // Without an adjoining parenthesis these words are no operand, so END can close the CASE or
    // block around the expression.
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
    case HEX_STRING:
    case BINARY_STRING:
        return MY_ELEM_BITS;
    // LEFT and RIGHT are join words and REPLACE a statement word, so they count as calls only with
    // a parenthesis next. Unlike callHeadAhead(), this test looks at token types alone and allows
    // a space before it.
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_REPLACE:
        return la(parser, 2) == LPAREN ? MY_ELEM_CALL : MY_ELEM_NONE;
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

// In INSERT ... SELECT ... FROM a JOIN b ON DUPLICATE KEY UPDATE the ON belongs to the INSERT.
// DUPLICATE is an IDENT and so a valid expression start, which is why that sequence has to be
// ruled out explicitly.
int myJoinConditionAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) == KEY_USING)
        return 1;
    if (la(parser, 1) != KEY_ON)
        return 0;
    return kgsMember(kExprStarts, la(parser, 2)) && !myDuplicateKeyAhead(parser);
}

// The middle word is judged by its type IDENT, not its text; KEY right behind it is what sets the
// clause apart from a join condition.
int myDuplicateKeyAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_ON && la(parser, 2) == IDENT && la(parser, 3) == KEY_KEY;
}

// The word after WITH, such as ROLLUP, is not compared as text. The third token must be one that
// can follow a finished GROUP BY, which keeps other uses of WITH out.
int myGroupSuffixAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_WITH && la(parser, 2) == IDENT &&
           kgsMember(kGroupSuffixFollow, la(parser, 3));
}

// Returns 1 for LIMIT 5, 10, 2 for LIMIT 10 OFFSET 5, 3 for a lone count as in LIMIT 10 and 0 for
// no usable form. A name is accepted in place of the first number. A lone count must also be
// followed by a token that can come after the clause.
int myLimitForm(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_LIMIT || (la(parser, 2) != INTEGER && la(parser, 2) != IDENT))
        return 0;
    if (la(parser, 3) == COMMA)
        return 1;
    if (la(parser, 3) == KEY_OFFSET)
        return 2;
    return kgsMember(kLimitCountFollow, la(parser, 3)) ? 3 : 0;
}

// True from 50138 up to 50199 and from 50404 up to 50499, so the answer is not monotonic: 50300
// gives 0 between the two ranges. It is 0 as well when the parser carries no engine in userp.
int myExportCharsetVersion(pANTLR3_PARSER parser)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    if (!engine)
        return 0;
    const int version = engine->getVersion();
    return (version >= 50138 && version < 50200) || (version >= 50404 && version < 50500);
}

// Not the negation of myVersionAtLeast(): without an engine both return 0, so a rule guarded by
// either one is switched off.
int myVersionBelow(pANTLR3_PARSER parser, int version)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    return engine && engine->getVersion() < version;
}

int myVersionAtLeast(pANTLR3_PARSER parser, int version)
{
    const auto *engine = static_cast<KParser *>(parser->rec->state->userp);
    return engine && engine->getVersion() >= version;
}

// Takes the candidates as one string with bars between them. For NOW|DATE it compares NOW, steps
// past the bar, compares DATE and then lands on the terminator, which ends the loop. An empty
// string or a missing previous token gives 0.
int myLastWordIn(pANTLR3_PARSER parser, const char *words)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, -1);
    for (const char *word = words; token && *word;) {
        const char *end = std::strchr(word, '|');
        const std::string one = end ? std::string(word, end) : std::string(word);
        if (strcasecmpLT(token, one.c_str()))
            return 1;
        word = end ? end + 1 : word + one.size();
    }
    return 0;
}

// Matches by text whatever the token's type, so it serves words that the lexer delivers as
// RESERVED as well as those that come as IDENT.
int myWordAt(pANTLR3_PARSER parser, int k, const char *word)
{
    pANTLR3_COMMON_TOKEN token = lt(parser, k);
    return token && strcasecmpLT(token, word);
}

// Returns the outermost join on the left spine whose last child is neither ON nor USING, or null
// if there is none. For a JOIN b JOIN c ON x the outer join has its condition, so the walk steps
// down and returns the join of a and b. It relies on the condition being the join node's last
// child.
pANTLR3_BASE_TREE myJoinWithoutCondition(pANTLR3_BASE_TREE join)
{
    // Down the left operands: a join's first child that is a join.
    for (pANTLR3_BASE_TREE node = join; node != nullptr && node->getType(node) == KEY_JOIN;) {
        const ANTLR3_UINT32 count = node->getChildCount(node);
        auto *last = count > 0 ? static_cast<pANTLR3_BASE_TREE>(node->getChild(node, count - 1)) : nullptr;
        // A join without children gets type 0, which counts as having no condition, so that node
        // is returned.
        const ANTLR3_UINT32 lastType = last ? last->getType(last) : 0;
        if (lastType != KEY_ON && lastType != KEY_USING)
            return node;
        pANTLR3_BASE_TREE left = nullptr;
        for (ANTLR3_UINT32 i = 0; i < count && left == nullptr; ++i) {
            auto *child = static_cast<pANTLR3_BASE_TREE>(node->getChild(node, i));
            if (child && child->getType(child) == KEY_JOIN)
                left = child;
        }
        node = left;
    }
    return nullptr;
}

// WINDOW is matched by text and could also be an ordinary name such as an alias, so the name, AS
// and the parenthesis behind it are required too.
int myWindowClauseAhead(pANTLR3_PARSER parser)
{
    return myWordAt(parser, 1, "WINDOW") && la(parser, 2) == IDENT && la(parser, 3) == KEY_AS &&
           la(parser, 4) == LPAREN;
}

int mySeparatorAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == RESERVED && la(parser, 2) == STRING && myWordAt(parser, 1, "SEPARATOR");
}

// Covers both TRIM(BOTH FROM s) and TRIM(LEADING 'x' FROM s): after the word comes FROM or the
// start of the expression to remove.
int myTrimSpecAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == RESERVED &&
           (myWordAt(parser, 1, "BOTH") || myWordAt(parser, 1, "LEADING") ||
            myWordAt(parser, 1, "TRAILING")) &&
           (la(parser, 2) == KEY_FROM || myIs(MY_EXPR_START, la(parser, 2)));
}

// Looks from position 2, on the understanding that INTO is at 1, which is not tested here.
// Accepted are a user variable, OUTFILE or a plain word such as DUMPFILE before a string, and a
// local variable.
int myIntoTargetAhead(pANTLR3_PARSER parser)
{
    // A local variable is a name that a comma, FROM or the statement's end follows.
    static const std::initializer_list<ANTLR3_UINT32> afterLocal = {COMMA, KEY_FROM, SEMICOLON, kEof};
    const ANTLR3_UINT32 third = la(parser, 3);
    return la(parser, 2) == VARIABLE ||
           ((la(parser, 2) == KEY_OUTFILE || la(parser, 2) == IDENT) && third == STRING) ||
           (la(parser, 2) == IDENT &&
            std::find(afterLocal.begin(), afterLocal.end(), third) != afterLocal.end());
}

int myLockShareAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == KEY_LOCK && la(parser, 2) == KEY_IN && la(parser, 3) == IDENT &&
           strcasecmpLT(lt(parser, 3), "SHARE") && la(parser, 4) == IDENT &&
           strcasecmpLT(lt(parser, 4), "MODE");
}

// The callback judges the token the stream stands on when the helper calls it. An alias, a comma
// or FROM makes the query a select item by itself; an operator does not, so (SELECT 1) + 2 is left
// to the expression rules.
int myQueryItemAhead(pANTLR3_PARSER parser)
{
    return kgsQueryItemAhead(parser, LPAREN, RPAREN, [](pANTLR3_PARSER p) {
        const ANTLR3_UINT32 next = la(p, 1);
        return myIs(MY_SELECT_EXPR_FOLLOW, next) || next == KEY_AS || next == IDENT || next == STRING ? 1 : 0;
    });
}

// k is where the opening parenthesis is expected: 1 for a bare query, 2 after IN or EXISTS, 3
// after NOT IN or NOT EXISTS.
int myQueryAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run, int k)
{
    return kgsQueryAhead(parser, run, k, LPAREN, KEY_SELECT, KEY_WITH);
}

// Lets plain columns avoid the expression rules. For t.* the last part is at 3 and gives the star
// form, and a.b before a comma is a name. In a + b the plus sign is not in kColumnFollow, so the
// result is MY_COLUMN_NONE and the item is read as an expression.
enum MyColumnForm myColumnForm(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = afterQualifiers(parser, 1);
    const ANTLR3_UINT32 last = la(parser, k);
    if (last == ASTERISK)
        return MY_COLUMN_STAR;
    if (last == IDENT)
        return kgsMember(kColumnFollow, la(parser, k + 1)) ? MY_COLUMN_NAME : MY_COLUMN_NONE;
    // A keyword that names a function before its parenthesis (REPEAT) is a call.
    return kgsMember(kIdentifiers, last) && la(parser, k + 1) != LPAREN ? MY_COLUMN_NAME : MY_COLUMN_NONE;
}

int myQueryOrSelectAhead(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    return la(parser, 1) == KEY_SELECT || myQueryAhead(parser, run, 1);
}

// Expects DELETE and its modifiers to be consumed. A name or asterisk first means that targets are
// listed before FROM; after FROM, an asterisk, a comma or USING shows the form that lists its
// targets there; what is left must be one table with a valid continuation.
enum MyDeleteForm myDeleteForm(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 t1 = la(parser, 1);
    if (t1 == ASTERISK || isIdentifier(t1))
        return MY_DELETE_TARGETS_FROM;
    if (t1 != KEY_FROM)
        return MY_DELETE_NONE;
    // Starts at 2, behind FROM. For FROM db.t the qualifier takes 2 and 3, so k is 4 and the token
    // after the name is at 5.
    const ANTLR3_INT32 k = afterQualifiers(parser, 2);
    if (la(parser, k) == ASTERISK)
        return MY_DELETE_FROM_USING;
    if (!isIdentifier(la(parser, k)))
        return MY_DELETE_NONE;
    const ANTLR3_UINT32 after = la(parser, k + 1);
    if (after == COMMA || after == KEY_USING)
        return MY_DELETE_FROM_USING;
    // The one table may have an alias, with or without AS.
    const ANTLR3_INT32 alias = after == KEY_AS ? k + 2 : k + 1;
    // In FROM t AS x WHERE the name is at 2, AS at 3, the alias at 4 and the follow token at 5;
    // without AS the last two move to 3 and 4. The follow check keeps some other word after the
    // table from passing as an alias.
    if ((after == KEY_AS || after == IDENT) && la(parser, alias) == IDENT &&
        kgsMember(kDeleteSingleFollow, la(parser, alias + 1)))
        return MY_DELETE_SINGLE;
    return kgsMember(kDeleteSingleFollow, after) ? MY_DELETE_SINGLE : MY_DELETE_NONE;
}

// Tells a modifier word from a target table, as both arrive as IDENT. Another name, an asterisk or
// IGNORE directly behind it settles the matter by token type.
int myQuickAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != IDENT)
        return 0;
    const ANTLR3_UINT32 t2 = la(parser, 2);
    if (t2 == KEY_IGNORE || t2 == ASTERISK || isIdentifier(t2))
        return 1;
    if (t2 != KEY_FROM)
        return 0;
    // IDENT FROM name is ambiguous: in DELETE t FROM t the first word is a target, in DELETE QUICK
    // FROM t a modifier. The text decides here.
    const ANTLR3_UINT32 t3 = la(parser, 3);
    return t3 == ASTERISK || (isIdentifier(t3) && myWordAt(parser, 1, "QUICK"));
}

// The same four-token pattern as in createKind(), but counted from 1 because CREATE is already
// consumed. A further word right after the value is part of the test.
int myAlgorithmAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == IDENT && la(parser, 2) == EQUAL && la(parser, 3) == IDENT &&
           (la(parser, 4) == IDENT || la(parser, 4) == RESERVED);
}

int myLabelledAhead(pANTLR3_PARSER parser, ANTLR3_UINT32 keyword)
{
    return la(parser, 1) == keyword ||
           (la(parser, 1) == IDENT && la(parser, 2) == COLON && la(parser, 3) == keyword);
}

// Decides whether CASE has an operand before its first WHEN. In CASE END WHEN 1 the word END is a
// column and WHEN behind it confirms that. For END CASE the third token is asked instead, so END
// CASE; is a closing and gives 0.
int myCaseOperandAhead(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_END)
        return kgsMember(kExprStarts, la(parser, 1));
    if (la(parser, 2) == KEY_CASE)
        return caseOperandFollow(la(parser, 3));
    return caseOperandFollow(la(parser, 2));
}

// Steps a block's body. DECLARE with a name covers variables, cursors and conditions, which
// myDeclareForm() separates later; with a reserved word such as CONTINUE or EXIT it is a handler.
// The end of input ends the block like END does, so the loop over it terminates.
enum MyBlockStep myBlockStep(pANTLR3_PARSER parser)
{
    switch (la(parser, 1)) {
    case KEY_DECLARE:
        switch (la(parser, 2)) {
        case IDENT:
            return MY_BLOCK_VARIABLE;
        case RESERVED:
            return MY_BLOCK_HANDLER;
        case SEMICOLON:
            return MY_BLOCK_STATEMENT;
        default:
            return MY_BLOCK_END;
        }
    case KEY_END:
    case kEof:
        return MY_BLOCK_END;
    default:
        return MY_BLOCK_STATEMENT;
    }
}

// Called before each statement of a list to say whether to go on, stop or report an error. The two
// simple kinds stop at their closing word or at the end of input; the branch kinds need the token
// after the keyword, since ELSE, WHEN and ELSEIF can also begin something else.
enum MyListStep myListStep(pANTLR3_PARSER parser, enum MyList list)
{
    const ANTLR3_UINT32 t1 = la(parser, 1);
    switch (list) {
    case MY_LIST_TO_END:
        return t1 == KEY_END || t1 == kEof ? MY_LIST_END : MY_LIST_MORE;
    case MY_LIST_TO_UNTIL:
        return t1 == KEY_UNTIL || t1 == kEof ? MY_LIST_END : MY_LIST_MORE;
    case MY_LIST_THEN:
    case MY_LIST_ELSEIF:
    case MY_LIST_WHEN:
        break;
    }
    const bool when = list == MY_LIST_WHEN;
    switch (t1) {
    case kEof:
        // A then-list cannot be the last thing in the text, while the ELSEIF and WHEN lists end
        // quietly here.
        return list == MY_LIST_THEN ? MY_LIST_ERROR : MY_LIST_END;
    case KEY_ELSE:
        return beforeElse(parser, list);
    case KEY_END:
        // END has to be paired with the construct's own word: END CASE for a WHEN list, END IF for
        // the others. Any other END is an error at this point.
        return la(parser, 2) == (when ? KEY_CASE : KEY_IF) ? MY_LIST_END : MY_LIST_ERROR;
    case KEY_ELSEIF:
        // ELSEIF has no meaning within CASE, so there it is left to be read as the start of a
        // statement. WHEN gets the same treatment in an IF list below.
        if (when)
            return MY_LIST_MORE;
        return kgsMember(kExprStarts, la(parser, 2)) ? MY_LIST_END : MY_LIST_ERROR;
    case KEY_WHEN:
        if (!when)
            return MY_LIST_MORE;
        if (kgsMember(kExprStarts, la(parser, 2)))
            return MY_LIST_END;
        return la(parser, 2) == SEMICOLON ? MY_LIST_MORE : MY_LIST_ERROR;
    default:
        return MY_LIST_MORE;
    }
}

// Looks at what comes after the declared name. CURSOR FOR SELECT gives a cursor and CONDITION FOR
// 1051 a condition; the reserved word itself is not compared, only FOR and the token behind it. A
// reserved word without FOR behind it, such as INT, begins a type, unless the input ends right
// after it.
enum MyDeclareForm myDeclareForm(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 t1 = la(parser, 1);
    if (t1 == KEY_FOR || t1 == SEMICOLON || t1 == kEof)
        return MY_DECLARE_NONE;
    if (t1 != RESERVED || la(parser, 2) != KEY_FOR)
        return t1 == RESERVED && la(parser, 2) == kEof ? MY_DECLARE_NONE : MY_DECLARE_TYPE;
    const ANTLR3_UINT32 t3 = la(parser, 3);
    if (kgsMember(kConditionStarts, t3))
        return MY_DECLARE_CONDITION;
    return t3 == KEY_SELECT || t3 == LPAREN ? MY_DECLARE_CURSOR : MY_DECLARE_NONE;
}

// Stops in front of the stop token without consuming it, and callers rely on that:
// myParameterTypeSkip() tests for the parenthesis it halted at.
void mySkip(pANTLR3_PARSER parser, enum MyStopSet set)
{
    pANTLR3_BITSET stop = stopSet(set);
    if (set == MY_STOP_CONDITION) {
        // LOOP is a reserved word, as the condition words are: the skip stops at the word itself.
        while (la(parser, 1) != kEof && !stop->isMember(stop, la(parser, 1)) && !myWordAt(parser, 1, "LOOP"))
            consumeOne(parser);
    } else {
        kgsSkipUntil(parser, stop);
    }
    stop->free(stop);
}

// kgsLastStop() has to be read after the skip, so that the range given to root covers the skipped
// text. The semicolon stays unread for the caller.
void mySkipToStatementEnd(pANTLR3_PARSER parser, pANTLR3_COMMON_TOKEN root, ANTLR3_UINT32 begin)
{
    mySkip(parser, MY_STOP_STATEMENT);
    kgsSetRange(root, begin, kgsLastStop(parser));
}

// Expects the opening parenthesis to be consumed already and leaves the matching closing one
// unread. For the text a,(b)) the depth goes to 1 and back to 0, and the last parenthesis stops
// the loop. A semicolon stops it at any depth, so an unclosed list cannot swallow the next
// statement.
void mySkipToCloseParen(pANTLR3_PARSER parser)
{
    for (int depth = 0;;) {
        const ANTLR3_UINT32 t1 = la(parser, 1);
        if (t1 == SEMICOLON || t1 == kEof || (t1 == RPAREN && depth == 0))
            return;
        if (t1 == LPAREN)
            ++depth;
        else if (t1 == RPAREN)
            --depth;
        consumeOne(parser);
    }
}

void myRoutineSkip(pANTLR3_PARSER parser, struct KgsQueryRun *run)
{
    // A body may be a query in parentheses, so such a parenthesis ends both loops, whereas one
    // that holds a length, as in CHAR(10), is passed over.
    auto queryParen = [parser, run] { return la(parser, 1) == LPAREN && myQueryAhead(parser, run, 1); };
    // Up to a body's keyword or any reserved word, then on to a body's keyword or the word LOOP.
    pANTLR3_BITSET first = stopSet(MY_STOP_ROUTINE);
    while (la(parser, 1) != kEof && !first->isMember(first, la(parser, 1)) && !queryParen())
        consumeOne(parser);
    first->free(first);
    while (la(parser, 1) != kEof && !kgsMember(kBodyStarts, la(parser, 1)) && !myWordAt(parser, 1, "LOOP") &&
           !queryParen())
        consumeOne(parser);
}

// For DECIMAL(10,2) UNSIGNED the first skip halts at the parenthesis, the group is consumed whole
// so that its comma does not end the parameter, and the last skip takes UNSIGNED up to the next
// comma or closing parenthesis.
void myParameterTypeSkip(pANTLR3_PARSER parser)
{
    mySkip(parser, MY_STOP_TYPE);
    if (la(parser, 1) == LPAREN) {
        consumeOne(parser);
        mySkipToCloseParen(parser);
        // The group may also have ended at a semicolon or at the end of input, which must stay
        // unread.
        if (la(parser, 1) == RPAREN)
            consumeOne(parser);
    }
    mySkip(parser, MY_STOP_TYPE);
}

// Consumes a return type up to the first characteristic or the body. RETURNS VARCHAR(20)
// DETERMINISTIC leaves DETERMINISTIC as the next token and gives a SCOPE node that starts at the
// type. Null means that there was no type text to cover.
pANTLR3_BASE_TREE myReturnTypeSkip(pANTLR3_PARSER parser, pANTLR3_BASE_TREE_ADAPTOR adaptor)
{
    // Taken before the loop, because it must be the start of the type's first token.
    const ANTLR3_UINT32 begin = kgsNextStart(parser);
    bool consumed = false;
    auto stopsHere = [parser] {
        pANTLR3_COMMON_TOKEN next = lt(parser, 1);
        return la(parser, 1) == kEof || kgsMember(kReturnTypeStops, la(parser, 1)) ||
               std::any_of(std::begin(kReturnTypeStopWords), std::end(kReturnTypeStopWords),
                           [next](const char *word) { return strcasecmpLT(next, word); });
    };
    for (; !stopsHere(); consumed = true)
        consumeOne(parser);
    if (!consumed || begin > kgsLastStop(parser))
        return nullptr;
    return kgsScopeNode(parser, adaptor, SCOPE, begin);
}

// While the parser is only trying an alternative, the attempt just fails and no input is dropped.
// Otherwise the tokens up to the stop set are passed over, with the semicolon also named as a
// limit to the engine's helper.
void myRecoverPass(pANTLR3_PARSER parser, enum MyStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPassBefore(parser, stop, SEMICOLON);
    stop->free(stop);
}

void myRecoverLaterPass(pANTLR3_PARSER parser, enum MyStopSet set, enum MyStopSet earlier)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    // This set is built from the earlier pass's stops, not from this pass's own; it serves only to
    // recognise the position where that pass left off.
    pANTLR3_BITSET stop = stopSet(earlier);
    // Still where the earlier pass stopped, on a token it stops at: the runtime's recovery would consume
    // that token (FROM, ORDER, a comma, a closing parenthesis) and lose the clause or item it begins.
    const bool stands =
        rec->state->lastErrorIndex == parser->tstream->istream->index(parser->tstream->istream) &&
        stop->isMember(stop, la(parser, 1));
    stop->free(stop);
    if (stands) {
        // Both flags have to be cleared for the rule to carry on as if matched. If, say, an item's
        // recovery halted at FROM, the list's handler leaves FROM in place and the FROM clause is
        // still parsed.
        rec->state->error = ANTLR3_FALSE;
        rec->state->failed = ANTLR3_FALSE;
        return;
    }
    myRecoverPass(parser, set);
}

// Reports the error first, while the stream still stands on the offending token, and then skips to
// an operator, a comma or a clause word.
void myRecoverElement(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = elementStopSet();
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    // Only at an operator does the runtime's own recovery run as well, which resynchronises on the
    // follow set and clears the error flags. At another stop token the stream is left where the
    // skip ended.
    if (kgsMember(kOperators, la(parser, 1)))
        rec->recover(rec);
}

} // extern "C"
