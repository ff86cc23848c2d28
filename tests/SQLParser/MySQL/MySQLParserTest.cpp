// The MySQL parser: the tree rows of the statement frame, queries, expressions, the data-changing and
// CREATE statements, stored programs and their blocks (tests/data/sqlparser/mysql), the statement list's
// shape, the version gates, and deep nesting.
#include "SQLParser/MySQL/MySQLParser.h"
#include "SQLParser/KParser.h"
#include "SQLParser/MySQL/MySQLGrammarSupport.h"
#include "tests/SQLParser/MySQL/support/MySQLParse.h"
#include "tests/support/HeapHeld.h"
#include "tests/support/ThreadCpuTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using korvane::test::grammar::casesFolder;
using korvane::test::grammar::hasErrorNode;
using korvane::test::grammar::readCases;
using korvane::test::mysql::Entry;
using korvane::test::mysql::MySQLParse;
using korvane::test::mysql::treeHolds;

namespace {

// Every type of the vocabulary is in the set exactly when it is listed; the end of input as given.
void expectExactSet(MyTokenClass set, const char *name, const std::vector<ANTLR3_UINT32> &members,
                    bool endOfInput)
{
    for (ANTLR3_UINT32 type = 0; type < 185; ++type) {
        const bool listed = std::find(members.begin(), members.end(), type) != members.end();
        EXPECT_EQ(myIs(set, type) != 0, listed) << name << ": " << korvane::test::mysql::typeName(type);
    }
    EXPECT_EQ(myIs(set, ANTLR3_TOKEN_EOF) != 0, endOfInput) << name;
}

std::unique_ptr<KParser> mysqlEngine()
{
    return korvane::test::grammar::engineOf(ConnTypeMySQL, 50100);
}

struct RowFile
{
    const char *file;
    Entry entry;
};

class MySQLTrees : public ::testing::TestWithParam<RowFile>
{
};

} // namespace

TEST_P(MySQLTrees, RowsParseToTheirTrees)
{
    auto engine = mysqlEngine();
    const auto rows = readCases(casesFolder("mysql") + "/" + GetParam().file);
    ASSERT_FALSE(rows.empty()) << GetParam().file;
    for (const auto &row : rows) {
        MySQLParse parse(row.text, engine.get(), GetParam().entry);
        EXPECT_EQ(parse.dump(), row.expected) << row.name << " [" << row.text << "]";
        EXPECT_EQ(parse.errors(), row.errors) << row.name << " [" << row.text << "]";
        EXPECT_FALSE(hasErrorNode(parse.tree())) << row.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Parts, MySQLTrees,
    ::testing::Values(
        RowFile{"statements.txt", Entry::Statements}, RowFile{"expressions.txt", Entry::Statements},
        RowFile{"case-and-calls.txt", Entry::Statements}, RowFile{"queries.txt", Entry::Statements},
        RowFile{"select-list.txt", Entry::Statements}, RowFile{"from.txt", Entry::Statements},
        RowFile{"clauses.txt", Entry::Statements}, RowFile{"limit-and-locking.txt", Entry::Statements},
        RowFile{"procedure-and-into.txt", Entry::Statements}, RowFile{"insert.txt", Entry::Statements},
        RowFile{"update-and-delete.txt", Entry::Statements},
        RowFile{"create-table-and-view.txt", Entry::Statements}, RowFile{"routines.txt", Entry::Statements},
        RowFile{"blocks.txt", Entry::Statements}, RowFile{"loops-and-case.txt", Entry::Statements},
        RowFile{"declarations.txt", Entry::Statements},
        RowFile{"select-expressions.txt", Entry::SelectExpression}));

// The dumps do not show a nil root: a list of statements has one, a single statement none.
TEST(MySQLStatements, SeveralStatementsHangUnderANilRootAndOneStandsAlone)
{
    struct Row
    {
        const char *text;
        bool list;
        ANTLR3_UINT32 children;
    } rows[] = {
        {"DO 1", false, 1},
        {"DO 1; DO 2", true, 2},
        {"DO 1;;DO 2", true, 2},
        {"SHOW TABLES; DO 1", false, 1},
        {"DO 1; SHOW TABLES; DO 2; DO 3", true, 3},
        {"SELECT 1; DO 2", true, 2},
    };
    auto engine = mysqlEngine();
    for (const Row &row : rows) {
        MySQLParse parse(row.text, engine.get());
        pANTLR3_BASE_TREE tree = parse.tree();
        ASSERT_NE(tree, nullptr) << row.text;
        EXPECT_EQ(tree->isNilNode(tree) != 0, row.list) << row.text;
        if (row.list) {
            EXPECT_EQ(tree->getChildCount(tree), row.children) << row.text;
        }
    }
}

// Deep nesting on an 8 MiB stack, as the editor's parse thread has: parentheses, CASEs, calls,
// subqueries and blocks. The innermost rule ends at the nesting guard and the outer rules keep their trees,
// so the statement's root is still the one its first word makes.
TEST(MySQLDepth, DeepNestingKeepsATreeWithoutOverflowingTheStack)
{
    auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out += s;
        return out;
    };
    struct Row
    {
        const char *name;
        std::string text;
        ANTLR3_UINT32 root;
    };
    const std::vector<Row> rows = {
        {"parentheses", "DO " + repeat("(", 10000) + "1" + repeat(")", 10000), KEY_DO},
        {"cases", "DO " + repeat("CASE WHEN a THEN ", 1000) + "1" + repeat(" END", 1000), KEY_DO},
        {"case operands", "DO " + repeat("CASE ", 1000) + "1" + repeat(" END", 1000), KEY_DO},
        {"calls", "DO " + repeat("f(", 1000) + "1" + repeat(")", 1000), KEY_DO},
        {"signs", "DO " + repeat("-", 10000) + "1", KEY_DO},
        {"subqueries in a select list", "SELECT " + repeat("(SELECT ", 1000) + "1" + repeat(")", 1000),
         COLLECTED_SELECT_STATEMENT},
        {"subqueries in a FROM",
         "SELECT * FROM " + repeat("(SELECT * FROM ", 1000) + "t" + repeat(") AS x", 1000),
         COLLECTED_SELECT_STATEMENT},
        {"subqueries in a WHERE",
         "SELECT a FROM t WHERE " + repeat("a IN (SELECT a FROM t WHERE ", 1000) + "1" + repeat(")", 1000),
         COLLECTED_SELECT_STATEMENT},
        {"blocks", repeat("BEGIN ", 1000) + repeat("END; ", 999) + "END", KEY_BEGIN},
        {"IF blocks", repeat("IF a THEN ", 1000) + repeat("END IF; ", 999) + "END IF", KEY_IF},
        {"loops", repeat("LOOP ", 1000) + repeat("END LOOP; ", 999) + "END LOOP", RESERVED},
        {"blocks past the guard", repeat("BEGIN ", 20000) + repeat("END; ", 19999) + "END", KEY_BEGIN},
        {"a routine's body",
         "CREATE PROCEDURE p() " + repeat("BEGIN WHILE a DO ", 500) + repeat("END WHILE; END; ", 499) +
             "END WHILE; END",
         CREATE_STORED_PROC_STATEMENT},
    };
    auto engine = mysqlEngine();
    for (const Row &row : rows) {
        ANTLR3_UINT32 root = 0;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            MySQLParse parse(row.text, engine.get());
            pANTLR3_BASE_TREE tree = parse.tree();
            // A flow-control block is a flat pair: its tree, then its range node.
            if (tree && tree->isNilNode(tree))
                tree = static_cast<pANTLR3_BASE_TREE>(tree->getChild(tree, 0));
            if (tree)
                root = tree->getType(tree);
        });
        EXPECT_EQ(root, row.root) << row.name;
    }
}

// Parentheses opened after a join word that lacks its JOIN (UPDATE t LEFT ((( JOIN ...) nest table lists
// whose trials fail at every level: the parse must hold memory that grows with the text, not with the
// trials. The tree keeps the statement and the table before the error; the error is reported.
TEST(MySQLDepth, ParenthesesAfterAStrayJoinWordHoldBoundedMemory)
{
    auto text = [](int depth) {
        return "UPDATE t LEFT " + std::string(depth, '(') +
               "JOIN (SELECT a, MIN(b) AS m FROM t GROUP BY a) AS s USING (a) SET b = b - m";
    };
    auto engine = mysqlEngine();
    struct Held
    {
        size_t bytes = 0;
        ANTLR3_UINT32 root = 0;
        bool table = false;
        unsigned errors = 0;
    };
    auto parsed = [&](int depth) {
        Held held;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            const size_t before = korvane::test::heapHeldBytes();
            MySQLParse parse(text(depth), engine.get());
            const size_t after = korvane::test::heapHeldBytes();
            held.bytes = after > before ? after - before : 0;
            pANTLR3_BASE_TREE tree = parse.tree();
            held.root = tree ? tree->getType(tree) : 0;
            held.table = treeHolds(tree, TABLE);
            held.errors = parse.errors();
        });
        return held;
    };
    const Held shallow = parsed(2);
    for (int depth : {2, 20, 200}) {
        const Held deep = parsed(depth);
        EXPECT_EQ(deep.root, KEY_UPDATE) << depth;
        EXPECT_TRUE(deep.table) << depth;
        EXPECT_NE(deep.errors, 0u) << depth;
        // A few kilobytes of tokens and nodes per parenthesis, not a doubling per level.
        EXPECT_LT(deep.bytes, shallow.bytes + size_t(depth) * 64 * 1024) << depth;
    }
}

// The closing checks of WHERE, GROUP BY, HAVING, ORDER BY and LIMIT: each list is the one before it without
// the clause's own keyword; WITH and ON belong to an enclosing statement and end none of them.
TEST(MySQLClauses, ClosingChecksAcceptTheLaterClausesOnly)
{
    const std::vector<ANTLR3_UINT32> tail = {KEY_GROUP,     KEY_HAVING, KEY_ORDER, KEY_LIMIT,
                                             KEY_PROCEDURE, KEY_INTO,   KEY_FOR,   KEY_LOCK,
                                             KEY_UNION,     RPAREN,     SEMICOLON};
    const std::vector<ANTLR3_UINT32> never = {KEY_WITH,   KEY_ON, KEY_WHERE, KEY_FROM,
                                              KEY_SELECT, COMMA,  IDENT};
    struct Row
    {
        MyTokenClass check;
        ANTLR3_UINT32 keyword;
        size_t firstAccepted; // the index in the tail of the first clause that may follow
    } rows[] = {
        {MY_WHERE_FOLLOW, KEY_WHERE, 0}, {MY_GROUP_FOLLOW, KEY_GROUP, 1}, {MY_HAVING_FOLLOW, KEY_HAVING, 2},
        {MY_ORDER_FOLLOW, KEY_ORDER, 3}, {MY_LIMIT_FOLLOW, KEY_LIMIT, 4},
    };
    for (const Row &row : rows) {
        EXPECT_TRUE(myIs(row.check, ANTLR3_TOKEN_EOF)) << row.keyword;
        for (size_t i = 0; i < tail.size(); ++i)
            EXPECT_EQ(myIs(row.check, tail[i]) != 0, i >= row.firstAccepted) << row.keyword << " " << tail[i];
        for (ANTLR3_UINT32 type : never)
            EXPECT_FALSE(myIs(row.check, type)) << row.keyword << " " << type;
    }
}

// The version gates of INTO OUTFILE: CHARACTER SET on both sides of each bound, and FIELDS, a reserved
// word before 5.0.
TEST(MySQLInto, ExportOptionsFollowTheServerVersion)
{
    struct Row
    {
        int version;
        const char *text;
        ANTLR3_UINT32 readType; // a type the tree holds when the option was read
        bool read;
    } rows[] = {
        {50137, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, false},
        {50138, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, true},
        {50199, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET 'utf8'", KEY_CHARACTER, true},
        {50200, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, false},
        {50403, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, false},
        {50404, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, true},
        {50499, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8 FIELDS ESCAPED BY 'x'", KEY_CHARACTER,
         true},
        {50500, "SELECT a FROM t INTO OUTFILE 'f' CHARACTER SET utf8", KEY_CHARACTER, false},
        {40100, "SELECT a FROM t INTO OUTFILE 'f' FIELDS TERMINATED BY ','", RESERVED, true},
        {49999, "SELECT a FROM t INTO OUTFILE 'f' COLUMNS ENCLOSED BY '\"'", RESERVED, true},
        {50000, "SELECT a FROM t INTO OUTFILE 'f' FIELDS TERMINATED BY ','", KEY_TERMINATED, true},
    };
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeMySQL));
    for (const Row &row : rows) {
        engine->setVersion(row.version);
        MySQLParse parse(row.text, engine.get());
        EXPECT_EQ(treeHolds(parse.tree(), row.readType), row.read) << row.version << " " << row.text;
        EXPECT_EQ(parse.errors(), row.read ? 0u : 1u) << row.version << " " << row.text;
    }
}

// DUMPFILE, FIELDS, COLUMNS, SHARE and MODE are words, not keywords: read by their whole text in any
// letter case, and a word one letter short or long is none of them.
TEST(MySQLClauses, ClauseWordsAreReadByTheirWholeTextInAnyCase)
{
    struct Row
    {
        const char *text;
        bool read;
    } rows[] = {
        {"SELECT a FROM t INTO DUMPFILE 'f'", true},
        {"SELECT a FROM t INTO DumpFile 'f'", true},
        {"SELECT a FROM t INTO DUMPFIL 'f'", false},
        {"SELECT a FROM t INTO DUMPFILES 'f'", false},
        {"SELECT a FROM t INTO OUTFILE 'f' fields TERMINATED BY ','", true},
        {"SELECT a FROM t INTO OUTFILE 'f' Columns TERMINATED BY ','", true},
        {"SELECT a FROM t INTO OUTFILE 'f' FIELD TERMINATED BY ','", false},
        {"SELECT a FROM t INTO OUTFILE 'f' FIELDSS TERMINATED BY ','", false},
        {"SELECT a FROM t INTO OUTFILE 'f' COLUMN TERMINATED BY ','", false},
        {"SELECT a FROM t LOCK IN share MODE", true},
        {"SELECT a FROM t LOCK IN SHARED MODE", false},
        {"SELECT a FROM t LOCK IN SHARE MOD", false},
        {"SELECT a FROM t LOCK IN SHARE MODES", false},
    };
    auto engine = mysqlEngine();
    for (const Row &row : rows) {
        MySQLParse parse(row.text, engine.get());
        EXPECT_EQ(parse.errors(), row.read ? 0u : 1u) << row.text;
    }
}

// The closing checks of PROCEDURE and INTO, which are not of the clause-tail shape: neither holds RPAREN.
TEST(MySQLClauses, ProcedureAndIntoClosingChecks)
{
    struct Row
    {
        MyTokenClass check;
        std::vector<ANTLR3_UINT32> accepted;
        std::vector<ANTLR3_UINT32> refused;
    } rows[] = {
        {MY_PROC_FOLLOW,
         {ANTLR3_TOKEN_EOF, KEY_INTO, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON},
         {RPAREN, KEY_FROM, KEY_LIMIT, KEY_ORDER, KEY_PROCEDURE, COMMA}},
        {MY_INTO_FOLLOW,
         {ANTLR3_TOKEN_EOF, KEY_FROM, KEY_FOR, KEY_LOCK, KEY_UNION, SEMICOLON},
         {RPAREN, KEY_ORDER, KEY_LIMIT, KEY_WHERE, KEY_PROCEDURE, KEY_INTO, COMMA}},
    };
    for (const Row &row : rows) {
        for (ANTLR3_UINT32 type : row.accepted)
            EXPECT_TRUE(myIs(row.check, type)) << row.check << " " << type;
        for (ANTLR3_UINT32 type : row.refused)
            EXPECT_FALSE(myIs(row.check, type)) << row.check << " " << type;
    }
}

// The token sets that decide names, operators and where an expression may begin (a call's arguments, an
// operand, an element after another): every type of the vocabulary is in exactly the listed set.
TEST(MySQLExpressions, NameOperatorAndExpressionStartSetsHoldExactlyTheirTokens)
{
    const std::vector<ANTLR3_UINT32> identifiers = {IDENT,      KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_ELSEIF,
                                                    KEY_REPEAT, KEY_UNTIL,    KEY_WHILE, KEY_DO};
    const std::vector<ANTLR3_UINT32> operators = {
        EQUAL, ASTERISK, PLUS,    MINUS,      SOLIDUS,       PERCENT,   BIT_AND,    BIT_OR, BIT_XOR, AND,
        OR,    LESS,     GREATER, LESS_EQUAL, GREATER_EQUAL, NOT_EQUAL, NULL_EQUAL, LSHIFT, RSHIFT};
    const std::vector<ANTLR3_UINT32> exprStarts = {
        KEY_ALL,     KEY_IN,        KEY_EXISTS, KEY_IF,    KEY_CASE,    KEY_OR,    KEY_NOT,
        KEY_DEFAULT, KEY_FUNCTION,  LPAREN,     RESERVED,  IDENT,       KEY_BEGIN, KEY_END,
        KEY_ELSEIF,  KEY_REPEAT,    KEY_UNTIL,  KEY_WHILE, KEY_DO,      INTEGER,   STRING,
        VARIABLE,    ASTERISK,      PLUS,       MINUS,     EXCLAMATION, BIT_NOT,   FLOAT,
        HEX_STRING,  BINARY_STRING, KEY_LEFT,   KEY_RIGHT, KEY_REPLACE};
    struct Row
    {
        MyTokenClass set;
        const char *name;
        const std::vector<ANTLR3_UINT32> &members;
        size_t count;
    } rows[] = {
        {MY_IDENTIFIER, "names", identifiers, 9},
        {MY_OPERATOR, "operators", operators, 19},
        {MY_EXPR_START, "expression starts", exprStarts, 33},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.members.size(), row.count) << row.name;
        expectExactSet(row.set, row.name, row.members, false);
    }
}

// The start sets of the select list and the closing checks of the FROM rules: every type of the vocabulary
// is in exactly the listed set (a set that differs reads the select list or a FROM list differently).
TEST(MySQLQueries, SelectListStartsAndFromClosingChecksHoldExactlyTheirTokens)
{
    const std::vector<ANTLR3_UINT32> options = {KEY_STRAIGHT_JOIN,      KEY_ALL,
                                                KEY_DISTINCT,           KEY_DISTINCTROW,
                                                KEY_HIGH_PRIORITY,      KEY_SQL_SMALL_RESULT,
                                                KEY_SQL_BIG_RESULT,     KEY_SQL_BUFFER_RESULT,
                                                KEY_SQL_CACHE,          KEY_SQL_NO_CACHE,
                                                KEY_SQL_CALC_FOUND_ROWS};
    std::vector<ANTLR3_UINT32> groupStarts = options;
    groupStarts.insert(groupStarts.end(),
                       {KEY_IN,        KEY_EXISTS, KEY_IF,    KEY_CASE,    KEY_OR,    KEY_NOT, KEY_DEFAULT,
                        KEY_FUNCTION,  LPAREN,     RESERVED,  IDENT,       KEY_BEGIN, KEY_END, KEY_ELSEIF,
                        KEY_REPEAT,    KEY_UNTIL,  KEY_WHILE, KEY_DO,      INTEGER,   STRING,  VARIABLE,
                        ASTERISK,      PLUS,       MINUS,     EXCLAMATION, BIT_NOT,   FLOAT,   HEX_STRING,
                        BINARY_STRING, KEY_LEFT,   KEY_RIGHT, KEY_REPLACE});
    const std::vector<ANTLR3_UINT32> itemFollow = {COMMA,     KEY_FROM,      KEY_ORDER, KEY_LIMIT,
                                                   KEY_UNION, KEY_PROCEDURE, KEY_INTO,  KEY_FOR,
                                                   KEY_LOCK,  KEY_WITH,      RPAREN,    SEMICOLON};
    const std::vector<ANTLR3_UINT32> joinWords = {KEY_NATURAL, KEY_STRAIGHT_JOIN, KEY_CROSS, KEY_INNER,
                                                  KEY_RIGHT,   KEY_LEFT,          KEY_JOIN};
    const auto withJoinWords = [&joinWords](std::vector<ANTLR3_UINT32> types) {
        types.insert(types.end(), joinWords.begin(), joinWords.end());
        return types;
    };
    const std::vector<ANTLR3_UINT32> joinFollow =
        withJoinWords({KEY_UNION, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE,
                       KEY_INTO, KEY_FOR, KEY_LOCK, KEY_SET, COMMA, RPAREN, SEMICOLON});
    const std::vector<ANTLR3_UINT32> elemFollow = withJoinWords(
        {KEY_UNION, KEY_ON, KEY_USING, KEY_WHERE, KEY_GROUP, KEY_HAVING, KEY_ORDER, KEY_LIMIT, KEY_PROCEDURE,
         KEY_INTO, KEY_FOR, KEY_LOCK, KEY_WITH, KEY_SET, COMMA, RPAREN, SEMICOLON});
    std::vector<ANTLR3_UINT32> hintFollow = elemFollow;
    hintFollow.insert(hintFollow.end(), {KEY_USE, KEY_IGNORE, KEY_FORCE});
    const std::vector<ANTLR3_UINT32> tableStarts = {IDENT,      KEY_FUNCTION, KEY_BEGIN, KEY_END, KEY_ELSEIF,
                                                    KEY_REPEAT, KEY_UNTIL,    KEY_WHILE, KEY_DO,  KEY_DUAL};
    struct Row
    {
        MyTokenClass set;
        const char *name;
        const std::vector<ANTLR3_UINT32> &members;
        size_t count;
        bool endOfInput;
    } rows[] = {
        {MY_SELECT_OPTION, "select options", options, 11, false},
        {MY_SELECT_GROUP_START, "what begins the list after SELECT", groupStarts, 43, false},
        {MY_SELECT_EXPR_FOLLOW, "what may follow a select item", itemFollow, 12, true},
        {MY_JOIN_WORD, "join keywords", joinWords, 7, false},
        {MY_JOIN_FOLLOW, "what may follow a join", joinFollow, 21, true},
        {MY_TABLE_ELEM_FOLLOW, "what may follow a table element", elemFollow, 24, true},
        {MY_HINT_FOLLOW, "what may follow an index hint", hintFollow, 27, true},
        {MY_TABLE_START, "what begins a table reference", tableStarts, 10, false},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(row.members.size(), row.count) << row.name;
        expectExactSet(row.set, row.name, row.members, row.endOfInput);
    }
}

// Handler bodies are chosen by a trial of the block ahead, nested trials inside it: each block is tried
// once (remembered), so deep nesting parses in linear time, not twice per level. Past the nesting guard
// the trials fail, and a failure is not remembered: the guard must stop the retries of every level above
// it (the outer blocks keep their trees, the innermost SELECT is passed over, an error is reported).
TEST(MySQLDepth, NestedHandlerBodiesParseInLinearTime)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "BEGIN DECLARE EXIT HANDLER FOR SQLEXCEPTION ";
        text += "BEGIN SELECT 1; END";
        for (int i = 0; i < depth; ++i)
            text += "; END";
        return text;
    };
    auto engine = mysqlEngine();
    for (int depth : {20, 300, kgsMaxLevels + 20}) {
        const bool pastGuard = depth > kgsMaxLevels;
        unsigned errors = 1;
        double seconds = 0;
        korvane::test::grammar::runOnStack(8u << 20, [&] {
            const double started = korvane::test::ThreadCpuSeconds();
            MySQLParse parse(nested(depth), engine.get());
            seconds = korvane::test::ThreadCpuSeconds() - started;
            EXPECT_NE(treeHolds(parse.tree(), KEY_SELECT), pastGuard) << depth;
            EXPECT_TRUE(treeHolds(parse.tree(), KEY_DECLARE)) << depth;
            errors = parse.errors();
        });
        // What the guard passed over ends the outer blocks without their END: reported.
        EXPECT_EQ(errors != 0, pastGuard) << depth;
        // Twice per level would be 2^20 trials at the smaller depth already: the parse's processor time.
        EXPECT_LT(seconds, 20.0) << depth;
    }
}

// The server version decides what the words of stored programs are: FUNCTION a keyword and CREATE VIEW
// read from 5.0.1, LOOP, REPEAT, OUT, CONTINUE and the other declaration words from 5.0 on. Each row on
// both sides of its bound.
TEST(MySQLVersions, StoredProgramWordsFollowTheServerVersion)
{
    struct Row
    {
        int version;
        const char *text;
        const char *tree;
        unsigned errors;
    } rows[] = {
        {50000, "CREATE FUNCTION f() BEGIN END", "-", 1},
        {50001, "CREATE FUNCTION f() BEGIN END",
         "(CREATE_STORED_PROC_STATEMENT SCOPE[0..28] (NAME IDENT:f) PARENT KEY_FUNCTION:FUNCTION LPAREN:( RPAREN:) KEY_BEGIN:BEGIN[20..28])",
         0},
        {50000, "CREATE VIEW v AS SELECT 1", "-", 1},
        {50001, "CREATE VIEW v AS SELECT 1",
         "(CREATE_VIEW_STATEMENT SCOPE[0..24] (NAME IDENT:v) PARENT (COLLECTED_SELECT_STATEMENT SCOPE[17..24] (SELECT_STATEMENT SCOPE[17..24] (KEY_SELECT:SELECT (EXPRESSION INTEGER:1 SCOPE[24..24] ALIAS)))))",
         0},
        {49999, "LOOP DO 1; END LOOP; DO 2", "(KEY_DO:DO[21..24] INTEGER:2 SCOPE[24..24] SCOPE[24..24])", 0},
        {50000, "LOOP DO 1; END LOOP; DO 2",
         "(RESERVED:LOOP (KEY_DO:DO[5..8] INTEGER:1 SCOPE[8..8] SCOPE[8..8])) SCOPE[0..18] (KEY_DO:DO[21..24] INTEGER:2 SCOPE[24..24] SCOPE[24..24])",
         0},
        {49999, "REPEAT DO 1; UNTIL a END REPEAT; DO 2",
         "(KEY_DO:DO[33..36] INTEGER:2 SCOPE[36..36] SCOPE[36..36])", 0},
        {50000, "REPEAT DO 1; UNTIL a END REPEAT; DO 2",
         "(KEY_REPEAT:REPEAT (KEY_DO:DO[7..10] INTEGER:1 SCOPE[10..10] SCOPE[10..10]) KEY_UNTIL:UNTIL (NAME IDENT:a) PARENT SCOPE[19..19]) SCOPE[0..30] (KEY_DO:DO[33..36] INTEGER:2 SCOPE[36..36] SCOPE[36..36])",
         0},
        {49999, "CREATE PROCEDURE p(OUT b INT) BEGIN END",
         "(CREATE_STORED_PROC_STATEMENT SCOPE[0..38] (NAME IDENT:p) PARENT KEY_PROCEDURE:PROCEDURE LPAREN:( IDENT:OUT DATATYPE SCOPE[23..27] RPAREN:) KEY_BEGIN:BEGIN[30..38])",
         0},
        {50000, "CREATE PROCEDURE p(OUT b INT) BEGIN END",
         "(CREATE_STORED_PROC_STATEMENT SCOPE[0..38] (NAME IDENT:p) PARENT KEY_PROCEDURE:PROCEDURE LPAREN:( IDENT:b DATATYPE SCOPE[25..27] RPAREN:) KEY_BEGIN:BEGIN[30..38])",
         0},
        {49999, "BEGIN DECLARE CONTINUE HANDLER FOR NOT FOUND SET x = 1; END",
         "(KEY_BEGIN:BEGIN[0..58] (KEY_DECLARE:DECLARE IDENT:CONTINUE DATATYPE SCOPE[23..29]))", 1},
        {50000, "BEGIN DECLARE CONTINUE HANDLER FOR NOT FOUND SET x = 1; END",
         "(KEY_BEGIN:BEGIN[0..58] (KEY_DECLARE:DECLARE RESERVED:CONTINUE IDENT:HANDLER KEY_FOR:FOR KEY_NOT:NOT))",
         0},
        {49999, "BEGIN DECLARE e CONDITION FOR 1051; DECLARE c CURSOR FOR SELECT 1; END",
         "(KEY_BEGIN:BEGIN[0..69] (KEY_DECLARE:DECLARE IDENT:e DATATYPE SCOPE[16..24]) (KEY_DECLARE:DECLARE IDENT:c DATATYPE SCOPE[46..51]))",
         2},
        {50000, "BEGIN DECLARE e CONDITION FOR 1051; DECLARE c CURSOR FOR SELECT 1; END",
         "(KEY_BEGIN:BEGIN[0..69] (KEY_DECLARE:DECLARE IDENT:e RESERVED:CONDITION KEY_FOR:FOR INTEGER:1051) (KEY_DECLARE:DECLARE IDENT:c RESERVED:CURSOR KEY_FOR:FOR (COLLECTED_SELECT_STATEMENT SCOPE[57..64] (SELECT_STATEMENT SCOPE[57..64] (KEY_SELECT:SELECT (EXPRESSION INTEGER:1 SCOPE[64..64] ALIAS))))))",
         0},
    };
    std::unique_ptr<KParser> engine(KParser::NewParser(ConnTypeMySQL));
    for (const Row &row : rows) {
        engine->setVersion(row.version);
        MySQLParse parse(row.text, engine.get());
        EXPECT_EQ(parse.dump(), row.tree) << row.version << " " << row.text;
        EXPECT_EQ(parse.errors(), row.errors) << row.version << " " << row.text;
    }
}

// The sets that decide a routine's RETURNS clause, its flow-control body and where a parameter's type is
// absent: every type of the vocabulary is in exactly the listed set.
TEST(MySQLRoutines, ReturnsBodyAndParameterSetsHoldExactlyTheirTokens)
{
    expectExactSet(MY_RETURNS_FOLLOW, "what may follow RETURNS",
                   {KEY_SELECT, KEY_IF, KEY_CASE, LPAREN, RESERVED, IDENT, KEY_BEGIN, KEY_REPEAT, KEY_WHILE},
                   false);
    expectExactSet(MY_FLOW_START, "what begins a flow-control body",
                   {KEY_IF, KEY_CASE, KEY_REPEAT, KEY_WHILE, RESERVED}, false);
    expectExactSet(MY_PARAMETER_TYPE_END, "what ends a parameter without a type", {SEMICOLON, COMMA, RPAREN},
                   true);
}
