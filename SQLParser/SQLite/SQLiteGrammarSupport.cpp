/*
 * Answers the SQLite grammar's questions about the tokens ahead, passes over clauses it does not
 * model, and recovers from errors. The choice functions read token types through la and token text
 * through lt, counted from the current input position, and test them against the constant lists at
 * the top. Their answers hold only until the input moves, so they have to be asked before a skip,
 * pass or recovery function consumes anything. Words without a token type of their own, such as
 * RETURNING, WINDOW and FULL, are told apart by their text and the tokens around them. The
 * recovery functions build a stop set for each pass and free it when the pass is done.
 */
#include "SQLParser/SQLite/SQLiteGrammarSupport.h"

#include "SQLParser/KParser.h"
#include "SQLParser/ReservedWords.h"

#include "SQLParser/SQLite/SQLiteParser.h"

namespace {

// clang-format off
constexpr int kOperators[] = {
    ASTERISK, PLUS, MINUS, SOLIDUS, PERCENT, BIT_AND, BIT_OR, BIT_XOR, AND, OR, EQUAL, LESS, GREATER,
    LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT};
// Several of these words also have a keyword's role: UNION, INTERSECT and EXCEPT join queries, END
// closes a CASE, ASC and DESC give a direction. A word added here is accepted as a name wherever
// this list is tested, so one that can also end an expression needs a case in sqlChainStops.
constexpr int kIdentifiers[] = {
    IDENT, KEY_BEFORE, KEY_AFTER, KEY_INSTEAD, KEY_OF, KEY_FOR, KEY_EACH, KEY_ROW, KEY_BEGIN, KEY_END,
    KEY_REPLACE, KEY_ROLLBACK, KEY_ABORT, KEY_FAIL, KEY_IGNORE, KEY_INDEXED, KEY_BY, KEY_UNION,
    KEY_INTERSECT, KEY_EXCEPT, KEY_ASC, KEY_DESC, KEY_CAST, KEY_ELSEIF, KEY_UNTIL, KEY_WHILE, KEY_DO,
    KEY_KEY};
// Besides the names.
constexpr int kOtherExprStarts[] = {
    PLUS, MINUS, EXCLAMATION, BIT_NOT, LPAREN, KEY_NOT, KEY_EXISTS, KEY_ALL, KEY_IN, RESERVED, KEY_CASE,
    VARIABLE, STRING, INTEGER, FLOAT, KEY_OR, ASTERISK, COLON, QUESTION};
// What may follow a compound operator that begins the next member of a compound SELECT.
constexpr int kCompoundMemberStarts[] = {KEY_SELECT, KEY_ALL, LPAREN, KEY_VALUES};
constexpr int kCompounds[] = {KEY_UNION, KEY_INTERSECT, KEY_EXCEPT};
constexpr int kJoinWords[] = {KEY_JOIN, KEY_LEFT, KEY_RIGHT, KEY_INNER, KEY_CROSS, KEY_NATURAL};
// Unlike kJoinWords this list has OUTER: the word begins no join, but the follow tests for joins
// and FROM elements still have to accept it.
constexpr int kJoinKinds[] = {KEY_NATURAL, KEY_CROSS, KEY_INNER, KEY_OUTER, KEY_RIGHT, KEY_LEFT, KEY_JOIN};
constexpr int kItemFollow[] = {
    COMMA, KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_UNION, KEY_INTERSECT,
    KEY_EXCEPT, KEY_INTO, KEY_FOR, KEY_WITH, RPAREN, SEMICOLON};
constexpr int kJoinFollow[] = {
    KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_INTO,
    KEY_FOR, COMMA, RPAREN, SEMICOLON};
// Differs from kJoinFollow by ON, USING and WITH, which may come directly after a FROM element but
// are not accepted after a whole join.
constexpr int kTableElemFollow[] = {
    KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, KEY_ON, KEY_USING, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER,
    KEY_LIMIT, KEY_INTO, KEY_FOR, KEY_WITH, COMMA, RPAREN, SEMICOLON};
// What may follow a bare column name that is not a keyword.
constexpr int kColumnNameFollow[] = {
    KEY_FROM, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_AS, KEY_ORDER, KEY_LIMIT, SEMICOLON, IDENT, COMMA,
    RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, STRING};
// What may follow each clause after FROM, by SqlClause (besides the end of the input).
constexpr int kClauseFollow[][12] = {
    {KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT,
     KEY_EXCEPT, SEMICOLON},
    {KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT,
     SEMICOLON},
    {KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON},
    {KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON},
    {KEY_INTO, KEY_FOR, RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON}};
// clang-format on

ANTLR3_UINT32 la(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    // Position 1 is the next token and -1 the last one taken; every position in this code counts
    // this way.
    return parser->tstream->istream->_LA(parser->tstream->istream, i);
}

pANTLR3_COMMON_TOKEN lt(pANTLR3_PARSER parser, ANTLR3_INT32 i)
{
    // The token itself, for tests on its text or its place in the input. There may be none, as at
    // -1 before anything has been taken, so callers that can meet that case test for null.
    return parser->tstream->_LT(parser->tstream, i);
}

bool endsStatement(ANTLR3_UINT32 type)
{
    // The follow lists hold SEMICOLON but not the end of the input, which is why callers ask this
    // next to a list test.
    return type == SEMICOLON || type == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF);
}

int isQualifier(ANTLR3_UINT32 type)
{
    // Only a plain IDENT may stand before a period. A keyword used as a name can be the last part
    // of a qualified name but not a qualifier; sqlPassKeywordQualified deals with text that has it
    // so.
    return type == IDENT;
}

int isName(ANTLR3_UINT32 type)
{
    return kgsMember(kIdentifiers, type);
}

// ( parent? name | RESERVED ) and an LPAREN after it: the server takes a blank between them too.
bool callHeadAhead(pANTLR3_PARSER parser)
{
    return kgsCallHeadAhead(parser, isQualifier, isName, RESERVED, LPAREN, PERIOD, 1);
}

// DISTINCT FROM at LA(k) of an IS ... comparison (IS [NOT] DISTINCT FROM).
bool distinctFromAhead(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    return la(parser, k) == KEY_DISTINCT && la(parser, k + 1) == KEY_FROM &&
           strcasecmpLT(lt(parser, -1), "IS");
}

// One or more LPAREN and then KEY_SELECT or VALUES rows from LA(k) on. Each level of a nested run asks again:
// the parser keeps the last run's answer, so a deep run is scanned once.
bool parenthesisedSelectAhead(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    // The remembered run lives in the generated parser, reached through super, so this works only
    // with a parser whose super is the SQLite one.
    auto *ctx = static_cast<pSQLiteParser>(parser->super);
    return kgsQueryAhead(parser, &ctx->queryRun, k, LPAREN, KEY_SELECT, KEY_VALUES) != 0;
}

// After IN (at LA(k) on): a sub-query, a list, or otherwise the fallback.
enum SqlElemForm inForm(pANTLR3_PARSER parser, ANTLR3_INT32 k, enum SqlElemForm otherwise)
{
    // The sub-query has to be tested first, since a list opens with LPAREN too. IN (SELECT a FROM
    // t) gives the sub-query form and IN (1, 2) the list; for IN t the caller's fallback is
    // returned, SQL_ELEM_NONE after a bare IN and SQL_ELEM_NOT after NOT IN.
    if (parenthesisedSelectAhead(parser, k))
        return SQL_ELEM_IN_SUBQUERY;
    return la(parser, k) == LPAREN ? SQL_ELEM_IN_LIST : otherwise;
}

// TEMP or TEMPORARY, in any letter case.
bool temporaryWord(pANTLR3_COMMON_TOKEN token)
{
    return token && (strcasecmpLT(token, "TEMPORARY") || strcasecmpLT(token, "TEMP"));
}

// Compared only with RESERVED tokens; an IDENT passes sqlSoftWord whatever it reads.
constexpr const char *kSoftWords[] = {"TEMP", "TEMPORARY", "TRIGGER", "VIEW"};

bool softWordAt(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    return sqlSoftWord(lt(parser, k)) != 0;
}

// Expects CREATE at position 1. It does not tell a view from a trigger: both come back as
// SQL_STMT_CREATE_OTHER, and sqlCreateObject looks further ahead for that.
enum SqlStatementKind createKind(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 second = la(parser, 2);
    if (second == KEY_TABLE)
        return SQL_STMT_CREATE_TABLE;
    // CREATE [UNIQUE] INDEX and CREATE VIRTUAL TABLE: no rule models them, so they are passed over as
    // ALTER and DROP are.
    const ANTLR3_INT32 index = strcasecmpLT(lt(parser, 2), "UNIQUE") ? 3 : 2;
    // Has to come before the soft word test below, which any IDENT passes: with INDEX read as an
    // IDENT, CREATE INDEX i would otherwise be taken for a view or trigger.
    if (strcasecmpLT(lt(parser, index), "INDEX") ||
        (strcasecmpLT(lt(parser, 2), "VIRTUAL") && la(parser, 3) == KEY_TABLE))
        return SQL_STMT_OTHER;
    if (softWordAt(parser, 2)) {
        const ANTLR3_UINT32 third = la(parser, 3);
        // Before TABLE only TEMP or TEMPORARY will do, although softWordAt has let any IDENT
        // through.
        if (third == KEY_TABLE)
            return temporaryWord(lt(parser, 2)) ? SQL_STMT_CREATE_TABLE : SQL_STMT_NONE;
        // In CREATE VIEW v the third token is the name, in CREATE TEMP VIEW v it is the object's
        // word. That word may be RESERVED, which kIdentifiers does not hold, hence the second
        // softWordAt.
        return third == KEY_IF || kgsMember(kIdentifiers, third) || softWordAt(parser, 3)
                   ? SQL_STMT_CREATE_OTHER
                   : SQL_STMT_NONE;
    }
    return endsStatement(second) ? SQL_STMT_OTHER : SQL_STMT_NONE;
}

// From LA(k) on: IF NOT EXISTS, qualifiers and a name, then what follows them.
enum SqlCreateObject createObjectAfterWords(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    if (la(parser, k) == KEY_IF) {
        if (la(parser, k + 1) != KEY_NOT || la(parser, k + 2) != KEY_EXISTS)
            return SQL_CREATE_NONE;
        // Steps over IF, NOT and EXISTS, so that k stands on the first part of the object's name.
        k += 3;
    }
    k = kgsAfterQualifiers(parser, k, isQualifier, PERIOD);
    if (!kgsMember(kIdentifiers, la(parser, k)))
        return SQL_CREATE_NONE;
    // The token behind the name decides. For CREATE TEMP VIEW main.v AS the search starts at
    // position 4 (main), the qualifier moves k to 6 (v), and AS at 7 makes it a view.
    switch (la(parser, k + 1)) {
    case KEY_AS:
        return SQL_CREATE_VIEW;
    case KEY_BEFORE:
    case KEY_AFTER:
    case KEY_INSTEAD:
    case KEY_INSERT:
    case KEY_UPDATE:
    case KEY_DELETE:
        return SQL_CREATE_TRIGGER;
    default:
        return SQL_CREATE_NONE;
    }
}

bool isIdentifierToken(ANTLR3_UINT32 type)
{
    return kgsMember(kIdentifiers, type);
}

// A column list from LA(k) on, "(" name, ... ")": the position after it, or 0.
ANTLR3_INT32 afterColumnList(pANTLR3_PARSER parser, ANTLR3_INT32 k)
{
    // For (a, b) from position 1, k goes to 3 behind a, then to 5 behind the comma and b, where
    // RPAREN gives the result 6. An empty list, a trailing comma or a RESERVED word gives 0, which
    // no successful scan can return.
    if (la(parser, k) != LPAREN || !isIdentifierToken(la(parser, k + 1)))
        return 0;
    k += 2;
    while (la(parser, k) == COMMA && isIdentifierToken(la(parser, k + 1)))
        k += 2;
    return la(parser, k) == RPAREN ? k + 1 : 0;
}

// A data-changing statement's kind when its second token fits, passed over when the statement ends
// there, else none.
enum SqlStatementKind whenFollowedBy(pANTLR3_PARSER parser, bool fits, enum SqlStatementKind kind)
{
    if (fits)
        return kind;
    // So DELETE; is passed over as a statement of its own, while DELETE x fits no alternative.
    return endsStatement(la(parser, 2)) ? SQL_STMT_OTHER : SQL_STMT_NONE;
}

// The clause's follow list into bits, RPAREN left out when asked (the list ends at its first 0).
void addClauseFollow(pANTLR3_BITSET bits, enum SqlClause clause, bool withRparen)
{
    // Rows shorter than twelve are filled up with zeros, and those must stay out of the set. The
    // -1 ends addKeywordsToSet's argument list, so each call needs it.
    for (int type : kClauseFollow[clause])
        if (type != 0 && (withRparen || type != RPAREN))
            addKeywordsToSet(bits, type, -1);
}

// Allocates a new set on every call, which the caller has to free. Related sets share a case and
// differ by the test inside it, so a token added to the shared call reaches both of them.
pANTLR3_BITSET stopSet(enum SqlStopSet set)
{
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    switch (set) {
    case SQL_STOP_STATEMENT:
        addKeywordsToSet(bits, SEMICOLON, -1);
        break;
    case SQL_STOP_CASE:
    case SQL_STOP_ITEM:
        addKeywordsToSet(bits, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, KEY_WITH, RPAREN,
                         KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
        // A query without FROM goes on with these (the item's end check takes them).
        if (set == SQL_STOP_ITEM)
            addKeywordsToSet(bits, KEY_WHERE, KEY_GROUP, KEY_HAVING, -1);
        break;
    case SQL_STOP_CASE2:
    case SQL_STOP_ITEM2:
        addKeywordsToSet(bits, LPAREN, COMMA, KEY_FROM, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, RPAREN,
                         KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
        if (set == SQL_STOP_ITEM2)
            addKeywordsToSet(bits, KEY_WHERE, KEY_GROUP, KEY_HAVING, -1);
        break;
    case SQL_STOP_MEMBER:
        addKeywordsToSet(bits, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
        break;
    case SQL_STOP_JOIN:
    case SQL_STOP_TABLE_ELEM:
        // Not the same as the follow lists: ON and USING may follow a FROM element, yet a recovery
        // pass does not stop at them.
        addKeywordsToSet(bits, KEY_NATURAL, KEY_CROSS, KEY_INNER, KEY_OUTER, KEY_RIGHT, KEY_LEFT, KEY_JOIN,
                         KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR, COMMA,
                         RPAREN, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
        if (set == SQL_STOP_TABLE_ELEM)
            addKeywordsToSet(bits, KEY_WITH, -1);
        break;
    case SQL_STOP_WHERE:
        addClauseFollow(bits, SQL_CLAUSE_WHERE, true);
        break;
    case SQL_STOP_GROUP:
    case SQL_STOP_GROUP2:
        addClauseFollow(bits, SQL_CLAUSE_GROUP, set == SQL_STOP_GROUP);
        break;
    case SQL_STOP_HAVING:
        addClauseFollow(bits, SQL_CLAUSE_HAVING, true);
        break;
    case SQL_STOP_ORDER:
        addClauseFollow(bits, SQL_CLAUSE_ORDER, true);
        break;
    case SQL_STOP_LIMIT:
        addClauseFollow(bits, SQL_CLAUSE_LIMIT, true);
        break;
    case SQL_STOP_COUNT:
        break;
    }
    return bits;
}

// The caller frees the result. The operators are in the set because sqlRecoverElement lets the
// expression go on from one; the other tokens hand control back to the enclosing rules.
pANTLR3_BITSET elementStopSet()
{
    pANTLR3_BITSET bits = antlr3BitsetNew(0);
    for (int type : kOperators)
        addKeywordsToSet(bits, type, -1);
    addKeywordsToSet(bits, KEY_FROM, KEY_NATURAL, KEY_CROSS, KEY_INNER, KEY_OUTER, KEY_RIGHT, KEY_LEFT,
                     KEY_JOIN, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_INTO, KEY_FOR,
                     KEY_EXISTS, KEY_ALL, COMMA, KEY_UNION, KEY_INTERSECT, KEY_EXCEPT, SEMICOLON, -1);
    return bits;
}

} // namespace

extern "C" {

const ANTLR3_UINT32 sqlMarkerTypes[] = {NAME,
                                        PARENT,
                                        ALIAS,
                                        TABLE,
                                        FUNCTION,
                                        COLUMN,
                                        SUBQUERY,
                                        SELECT_STATEMENT,
                                        IN_EXPR_LIST,
                                        EXPRESSION,
                                        CREATE_VIEW_STATEMENT,
                                        CREATE_TRIGGER_STATEMENT,
                                        CREATE_TABLE_STATEMENT,
                                        COLLECTED_SELECT_STATEMENT};
// Taken from the array's size, so a type added to the list is counted without a second edit.
const int sqlMarkerTypeCount = sizeof sqlMarkerTypes / sizeof sqlMarkerTypes[0];

ANTLR3_UINT32 sqlWordType(pANTLR3_LEXER lexer)
{
    // Has to run first, because it takes in the rest of the word. A reserved word with a non-ASCII
    // letter directly behind it is thus one longer name and is not looked up.
    if (kgsWordGoesOn(lexer))
        return IDENT;
    return kgsReservedWordRead(lexer, is_reserved_word) ? RESERVED : IDENT;
}

// The classes overlap, so a yes for one says nothing about another: KEY_UNION is an identifier, an
// expression start, a compound operator and an item follower at once. SQL_CLASS_COUNT is no class
// and gives 0.
int sqlIs(enum SqlTokenClass tokenClass, ANTLR3_UINT32 type)
{
    switch (tokenClass) {
    case SQL_OPERATOR:
        return kgsMember(kOperators, type);
    case SQL_IDENTIFIER:
        return kgsMember(kIdentifiers, type);
    case SQL_EXPR_START:
        return kgsMember(kIdentifiers, type) || kgsMember(kOtherExprStarts, type);
    case SQL_COMPOUND:
        return kgsMember(kCompounds, type);
    case SQL_JOIN_WORD:
        return kgsMember(kJoinWords, type);
    case SQL_ITEM_FOLLOW:
        return endsStatement(type) || kgsMember(kItemFollow, type);
    case SQL_JOIN_FOLLOW:
        return endsStatement(type) || kgsMember(kJoinKinds, type) || kgsMember(kJoinFollow, type);
    case SQL_TABLE_ELEM_FOLLOW:
        return endsStatement(type) || kgsMember(kJoinKinds, type) || kgsMember(kTableElemFollow, type);
    case SQL_CLASS_COUNT:
        break;
    }
    return 0;
}

int sqlTouchesPrevious(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN previous = lt(parser, -1);
    pANTLR3_COMMON_TOKEN next = lt(parser, 1);
    // The stop index is that of the token's last character, hence the + 1: a token ending at 7
    // touches one that starts at 8, but not one that a blank has moved to 9. With no previous
    // token the answer is 0.
    return previous && next && next->getStartIndex(next) == previous->getStopIndex(previous) + 1;
}

// Settles whether a word that may be a name ends the expression instead. The stops argument is a
// sum of SqlChainStop bits: with 3, END, ASC and DESC end the chain while BEGIN is still read as a
// name.
int sqlChainStops(pANTLR3_PARSER parser, int stops)
{
    switch (la(parser, 1)) {
    case KEY_UNION:
    case KEY_INTERSECT:
    case KEY_EXCEPT:
        // In a UNION SELECT b the chain ends at UNION; before FROM, the same word stays available
        // as a name.
        return kgsMember(kCompoundMemberStarts, la(parser, 2));
    case KEY_END:
        return (stops & SQL_STOP_END) != 0;
    case KEY_ASC:
    case KEY_DESC:
        return (stops & SQL_STOP_DIRECTION) != 0;
    case KEY_BEGIN:
        return (stops & SQL_STOP_BEGIN) != 0;
    default:
        return sqlWordClauseAhead(parser) || sqlFullJoinAhead(parser);
    }
}

// Chooses by at most a few tokens and leaves the input alone. SQL_STMT_OTHER is the answer for any
// first word without a case here, so a new statement form needs its own case to be modelled.
enum SqlStatementKind sqlStatementKind(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 second = la(parser, 2);
    switch (la(parser, 1)) {
    case static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF):
        return SQL_STMT_NONE;
    case LPAREN:
        if (parenthesisedSelectAhead(parser, 1))
            return SQL_STMT_SELECT;
        return endsStatement(second) ? SQL_STMT_OTHER : SQL_STMT_NONE;
    case KEY_SELECT:
        return SQL_STMT_SELECT;
    case KEY_VALUES:
        // VALUES counts as a query only with a row's parenthesis behind it; even VALUES; gives
        // none, unlike the data-changing words below.
        return second == LPAREN ? SQL_STMT_SELECT : SQL_STMT_NONE;
    case KEY_CREATE:
        return createKind(parser);
    case KEY_INSERT:
        return whenFollowedBy(parser, second == KEY_OR || second == KEY_INTO, SQL_STMT_INSERT);
    case KEY_REPLACE:
        return whenFollowedBy(parser, second == KEY_INTO, SQL_STMT_INSERT);
    case KEY_UPDATE:
        // A table name may be one of the keywords in kIdentifiers, but a RESERVED word as the
        // second token gives none.
        return whenFollowedBy(parser, second == KEY_OR || kgsMember(kIdentifiers, second), SQL_STMT_UPDATE);
    case KEY_DELETE:
        return whenFollowedBy(parser, second == KEY_FROM, SQL_STMT_DELETE);
    default:
        return SQL_STMT_OTHER;
    }
}

int sqlSoftWord(pANTLR3_COMMON_TOKEN token)
{
    if (!token)
        return 0;
    if (token->getType(token) == IDENT)
        return 1;
    if (token->getType(token) != RESERVED)
        return 0;
    for (const char *word : kSoftWords)
        if (strcasecmpLT(token, word))
            return 1;
    return 0;
}

int sqlTempWord(pANTLR3_COMMON_TOKEN token)
{
    return temporaryWord(token);
}

int sqlWordReads(pANTLR3_COMMON_TOKEN token, const char *word)
{
    return token && strcasecmpLT(token, word);
}

enum SqlCreateObject sqlCreateObject(pANTLR3_PARSER parser)
{
    if (la(parser, 1) != KEY_CREATE || !softWordAt(parser, 2))
        return SQL_CREATE_NONE;
    // The TEMP word's place may hold the object's word instead: the longer reading first.
    if (softWordAt(parser, 3)) {
        const enum SqlCreateObject object = createObjectAfterWords(parser, 4);
        if (object != SQL_CREATE_NONE)
            return object;
    }
    // Reached for CREATE VIEW v AS: v is an IDENT and so passes as a soft word at 3, but position
    // 4 holds AS, which is no name, and the longer reading fails. Read from 3, v and the AS behind
    // it make a view.
    return createObjectAfterWords(parser, 3);
}

// Position 1 is the token after CREATE. A timing word at 3 is ambiguous, since it may be the
// trigger's own name, so those cases look at more than the position.
int sqlTriggerTempAhead(pANTLR3_PARSER parser)
{
    if (!softWordAt(parser, 1) || !softWordAt(parser, 2))
        return 0;
    switch (la(parser, 3)) {
    case KEY_BEFORE:
    case KEY_AFTER:
        // In TRIGGER t BEFORE the third word is the timing, in TEMP TRIGGER before it is the name.
        // Only the first word tells them apart.
        return temporaryWord(lt(parser, 1));
    case KEY_INSTEAD:
        // INSTEAD is the trigger's name when an event or another timing follows it. In TRIGGER t
        // INSTEAD OF the fourth token is OF, so there is no TEMP word.
        switch (la(parser, 4)) {
        case KEY_INSERT:
        case KEY_UPDATE:
        case KEY_DELETE:
        case KEY_BEFORE:
        case KEY_AFTER:
        case KEY_INSTEAD:
            return 1;
        default:
            return 0;
        }
    default:
        return la(parser, 3) == KEY_IF || kgsMember(kIdentifiers, la(parser, 3));
    }
}

int sqlViewTempAhead(pANTLR3_PARSER parser)
{
    // TEMP VIEW v has a name at 3 and gives 1; VIEW v AS has AS there and gives 0.
    return softWordAt(parser, 1) && softWordAt(parser, 2) &&
           (la(parser, 3) == KEY_IF || kgsMember(kIdentifiers, la(parser, 3)));
}

enum SqlInsertForm sqlInsertForm(pANTLR3_PARSER parser)
{
    ANTLR3_INT32 k = 1;
    // A parenthesis before SELECT or another LPAREN opens a query, so only the remaining case is
    // scanned as a column list. For (a, b) VALUES the scan moves k to 6, where VALUES stands.
    if (la(parser, 1) == LPAREN && la(parser, 2) != KEY_SELECT && la(parser, 2) != LPAREN) {
        k = afterColumnList(parser, 1);
        if (k == 0)
            return SQL_INSERT_NONE;
    }
    switch (la(parser, k)) {
    case KEY_VALUES:
        return SQL_INSERT_VALUES;
    case KEY_SELECT:
    case LPAREN:
        return SQL_INSERT_QUERY;
    case KEY_DEFAULT:
        // DEFAULT is accepted only without a column list, that is, while k has not moved from 1.
        return k == 1 ? SQL_INSERT_DEFAULT : SQL_INSERT_NONE;
    default:
        return SQL_INSERT_NONE;
    }
}

void sqlSkipBalanced(pANTLR3_PARSER parser)
{
    // Nothing is consumed while the parser is only trying an alternative.
    if (parser->rec->state->backtracking > 0)
        return;
    unsigned depth = 0;
    for (ANTLR3_UINT32 next = la(parser, 1); !endsStatement(next); next = la(parser, 1)) {
        // Depth counts the parentheses opened since the call, so an RPAREN at 0 is the one that
        // belongs to the caller. In a INT, CHECK (a > 0)) the first RPAREN brings depth from 1 to
        // 0 and the second stops the loop, unconsumed.
        if (next == RPAREN) {
            if (depth == 0)
                return;
            --depth;
        } else if (next == LPAREN) {
            ++depth;
        }
        parser->tstream->istream->consume(parser->tstream->istream);
    }
}

void sqlSkipToAs(pANTLR3_PARSER parser)
{
    if (parser->rec->state->backtracking > 0)
        return;
    pANTLR3_BITSET stop = antlr3BitsetNew(0);
    addKeywordsToSet(stop, KEY_AS, SEMICOLON, -1);
    kgsSkipUntil(parser, stop);
    stop->free(stop);
}

int sqlSelectAhead(pANTLR3_PARSER parser)
{
    return la(parser, 1) == LPAREN && parenthesisedSelectAhead(parser, 1);
}

int sqlQueryItemAhead(pANTLR3_PARSER parser)
{
    // Judges the token behind the closing parenthesis: (SELECT 1) AS x is a whole item, while
    // (SELECT 1) + 2 is not, since PLUS neither ends an item nor begins an alias. The lambda
    // captures nothing, so it can be passed as a plain function pointer.
    return kgsQueryItemAhead(parser, LPAREN, RPAREN, [](pANTLR3_PARSER p) {
        const ANTLR3_UINT32 next = la(p, 1);
        return sqlIs(SQL_ITEM_FOLLOW, next) || next == KEY_AS || next == IDENT || next == STRING ||
                       sqlWordClauseAhead(p)
                   ? 1
                   : 0;
    });
}

void sqlPassKeywordQualified(pANTLR3_PARSER parser)
{
    pANTLR3_COMMON_TOKEN name = lt(parser, -1);
    // An IDENT leaves here because it is a valid qualifier and the ordinary rules handle it.
    if (!name || isQualifier(name->getType(name)) || !kgsMember(kIdentifiers, name->getType(name)) ||
        la(parser, 1) != PERIOD)
        return;
    if (parser->rec->state->backtracking == 0)
        parser->rec->reportError(parser->rec);
    pANTLR3_INT_STREAM input = parser->tstream->istream;
    // Each turn takes a period and the component behind it, so after key in key.a.b two turns
    // consume four tokens under the one error reported above. A period with neither a name nor an
    // asterisk behind it stays in the input.
    while (la(parser, 1) == PERIOD && (kgsMember(kIdentifiers, la(parser, 2)) || la(parser, 2) == ASTERISK)) {
        input->consume(input);
        input->consume(input);
    }
}

enum SqlColumnForm sqlColumnForm(pANTLR3_PARSER parser)
{
    const ANTLR3_INT32 k = kgsAfterQualifiers(parser, 1, isQualifier, PERIOD);
    const ANTLR3_UINT32 type = la(parser, k);
    if (type == ASTERISK)
        return SQL_COLUMN_STAR;
    // A plain IDENT counts as a bare column only if a fitting token follows: t.a FROM gives a
    // name, t.a + 1 gives none. A keyword used as a name is accepted below whatever follows it.
    if (type == IDENT) {
        const ANTLR3_UINT32 next = la(parser, k + 1);
        return next == static_cast<ANTLR3_UINT32>(ANTLR3_TOKEN_EOF) || kgsMember(kColumnNameFollow, next)
                   ? SQL_COLUMN_NAME
                   : SQL_COLUMN_NONE;
    }
    return kgsMember(kIdentifiers, type) ? SQL_COLUMN_NAME : SQL_COLUMN_NONE;
}

int sqlClauseEnds(pANTLR3_PARSER parser, enum SqlClause clause)
{
    const ANTLR3_UINT32 type = la(parser, 1);
    // RETURNING and WINDOW have no token types, so the follow list cannot hold them and they are
    // asked for by their text.
    if (endsStatement(type) || sqlWordClauseAhead(parser))
        return 1;
    for (int follow : kClauseFollow[clause])
        if (follow != 0 && static_cast<ANTLR3_UINT32>(follow) == type)
            return 1;
    return 0;
}

// CAST has no case here. If it arrives it falls to the default and reads as a call or a name, so
// the grammar has to try the CAST form before it relies on this answer.
enum SqlElemForm sqlElemForm(pANTLR3_PARSER parser)
{
    switch (la(parser, 1)) {
    case PLUS:
    case MINUS:
    case EXCLAMATION:
    case BIT_NOT:
        return SQL_ELEM_SIGN;
    case LPAREN:
        return parenthesisedSelectAhead(parser, 1) ? SQL_ELEM_SUBQUERY : SQL_ELEM_PAREN;
    case KEY_NOT:
        // With NOT in front, the parenthesis to look for is one place further on: 3 here, 2 for a
        // bare EXISTS or IN.
        if (la(parser, 2) == KEY_EXISTS)
            return parenthesisedSelectAhead(parser, 3) ? SQL_ELEM_QUANTIFIED : SQL_ELEM_NOT;
        return la(parser, 2) == KEY_IN ? inForm(parser, 3, SQL_ELEM_NOT) : SQL_ELEM_NOT;
    case KEY_IN:
        return inForm(parser, 2, SQL_ELEM_NONE);
    case KEY_EXISTS:
    case KEY_ALL:
        return parenthesisedSelectAhead(parser, 2) ? SQL_ELEM_QUANTIFIED : SQL_ELEM_QUANTIFIER;
    case IDENT:
        // Has to precede the call test, since ANY (SELECT ...) also has the shape of a function
        // call.
        if (kgsAnyOrSome(lt(parser, 1)) && parenthesisedSelectAhead(parser, 2))
            return SQL_ELEM_QUANTIFIED;
        if (callHeadAhead(parser))
            return SQL_ELEM_CALL;
        // In t.a the position past the qualifiers holds a name; in t.* it holds ASTERISK, so only
        // the qualifiers belong to this element.
        return kgsMember(kIdentifiers, la(parser, kgsAfterQualifiers(parser, 1, isQualifier, PERIOD)))
                   ? SQL_ELEM_NAME
                   : SQL_ELEM_QUALIFIERS;
    case RESERVED:
        return callHeadAhead(parser) ? SQL_ELEM_CALL : SQL_ELEM_RESERVED;
    case KEY_CASE:
        return SQL_ELEM_CASE;
    case VARIABLE:
        return SQL_ELEM_VARIABLE;
    // Parameters: ?, ?NNN and :name.
    case QUESTION:
        return SQL_ELEM_PARAMETER;
    case COLON: {
        pANTLR3_COMMON_TOKEN colon = lt(parser, 1);
        pANTLR3_COMMON_TOKEN name = lt(parser, 2);
        // The name or number has to begin right behind the colon: :id is a parameter, and a colon
        // with a blank before id begins no element.
        const bool touching = name && name->getStartIndex(name) == colon->getStopIndex(colon) + 1;
        return touching && (la(parser, 2) == IDENT || la(parser, 2) == INTEGER) ? SQL_ELEM_PARAMETER
                                                                                : SQL_ELEM_NONE;
    }
    case STRING:
        return SQL_ELEM_STRINGS;
    case INTEGER:
        return SQL_ELEM_INTEGER;
    case FLOAT:
        return SQL_ELEM_FLOAT;
    case KEY_OR:
        return SQL_ELEM_OR;
    case ASTERISK:
        return SQL_ELEM_ASTERISK;
    default:
        // The other names (keywords that stand as names) and what begins no element.
        if (kgsMember(kIdentifiers, la(parser, 1)))
            return callHeadAhead(parser) ? SQL_ELEM_CALL : SQL_ELEM_NAME;
        return SQL_ELEM_NONE;
    }
}

void sqlRecoverPass(pANTLR3_PARSER parser, enum SqlStopSet set)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    kgsRecoverPassBefore(parser, stop, SEMICOLON);
    stop->free(stop);
}

// The earlier argument has to name the set the preceding pass used, because the decision to run at
// all compares the token the input stands on with that set.
void sqlRecoverLaterPass(pANTLR3_PARSER parser, enum SqlStopSet set, enum SqlStopSet earlier)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BITSET stop = stopSet(set);
    pANTLR3_BITSET before = stopSet(earlier);
    kgsRecoverLaterPassBefore(parser, stop, before, SEMICOLON);
    before->free(before);
    stop->free(stop);
}

void sqlRecoverElement(pANTLR3_PARSER parser)
{
    if (kgsFailWhileTrying(parser))
        return;
    pANTLR3_BASE_RECOGNIZER rec = parser->rec;
    rec->reportError(rec);
    pANTLR3_BITSET stop = elementStopSet();
    kgsSkipUntil(parser, stop);
    stop->free(stop);
    // At an operator the expression can continue, so the error is cleared here. At a token such as
    // FROM it is left for the enclosing rules, which have recovery passes of their own.
    if (kgsMember(kOperators, la(parser, 1)))
        rec->recover(rec);
}

} // extern "C"

int sqlFullJoinAhead(pANTLR3_PARSER parser)
{
    // JOIN is looked for at 2 in FULL JOIN and at 3 in FULL OUTER JOIN. Without it, full remains
    // an ordinary name, such as a column or an alias.
    const ANTLR3_INT32 join = la(parser, 2) == KEY_OUTER ? 3 : 2;
    return (la(parser, 1) == IDENT || la(parser, 1) == RESERVED) && strcasecmpLT(lt(parser, 1), "FULL") &&
           la(parser, join) == KEY_JOIN;
}

static void consume(pANTLR3_PARSER parser)
{
    parser->tstream->istream->consume(parser->tstream->istream);
}

void sqlPassFullWords(pANTLR3_PARSER parser)
{
    if (!sqlFullJoinAhead(parser))
        return;
    consume(parser);
    // The check above has already seen JOIN behind the optional OUTER, so JOIN is the next token
    // when this returns.
    if (la(parser, 1) == KEY_OUTER)
        consume(parser);
}

void sqlPassDistinctFrom(pANTLR3_PARSER parser)
{
    // NOT DISTINCT FROM is three words with DISTINCT at position 2, DISTINCT FROM is two with it
    // at 1; words - 1 gives that position in both cases.
    const ANTLR3_INT32 words = la(parser, 1) == KEY_NOT ? 3 : 2;
    if (!distinctFromAhead(parser, words - 1))
        return;
    for (ANTLR3_INT32 i = 0; i < words; ++i)
        consume(parser);
}

void sqlSkipWindowClause(pANTLR3_PARSER parser)
{
    // The first definition begins with WINDOW and a later one with COMMA. Either takes one token,
    // so name, AS and LPAREN stand at 2, 3 and 4 for both.
    while (sqlWordReads(lt(parser, 1), "WINDOW") || (la(parser, 1) == COMMA && la(parser, 3) == KEY_AS)) {
        if (la(parser, 2) != IDENT || la(parser, 3) != KEY_AS || la(parser, 4) != LPAREN)
            return;
        for (int i = 0; i < 3; ++i)
            consume(parser);
        // LPAREN is the next token here, so the first turn raises depth to 1. The test for 0 comes
        // after the consume, which takes the closing parenthesis too: (ORDER BY f(x)) runs through
        // 1, 2, 1 and 0.
        for (int depth = 0; !endsStatement(la(parser, 1));) {
            depth += la(parser, 1) == LPAREN ? 1 : la(parser, 1) == RPAREN ? -1 : 0;
            consume(parser);
            if (depth == 0)
                break;
        }
    }
}

int sqlWordClauseAhead(pANTLR3_PARSER parser)
{
    const ANTLR3_UINT32 next = la(parser, 2);
    // A column called returning is still a name before FROM or a comma, because neither can begin
    // an expression.
    if (sqlWordReads(lt(parser, 1), "RETURNING"))
        return next == ASTERISK || sqlIs(SQL_EXPR_START, next);
    return sqlWordReads(lt(parser, 1), "WINDOW") && next == IDENT && la(parser, 3) == KEY_AS;
}

void sqlSkipReturning(pANTLR3_PARSER parser)
{
    const bool upsert = la(parser, 1) == KEY_ON && sqlWordReads(lt(parser, 2), "CONFLICT");
    if (!upsert && !sqlWordReads(lt(parser, 1), "RETURNING"))
        return;
    int depth = 0;
    for (ANTLR3_UINT32 next = la(parser, 1); next != ANTLR3_TOKEN_EOF && next != SEMICOLON;
         next = la(parser, 1)) {
        // An RPAREN at depth 0 belongs to the surrounding text and is left there, which also keeps
        // depth from falling below zero.
        if (depth == 0 && (next == KEY_END || next == RPAREN))
            break;
        depth += next == LPAREN ? 1 : next == RPAREN ? -1 : 0;
        parser->tstream->istream->consume(parser->tstream->istream);
    }
}
