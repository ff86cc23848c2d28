// Completion candidates of SELECT scopes at a caret, over hand-built models of the texts in each row.
#include "Common/ColumnInfo.h"
#include "Common/CompoundStmt.h"
#include "Common/ExprInfo.h"
#include "Common/JoinInfo.h"
#include "Common/PossibleIdent.h"
#include "Common/SelectStmt.h"
#include "Common/TableInfo.h"
#include "Common/VariableInfo.h"
#include "Common/support/ModelText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

namespace {

using korvane::test::Candidates;
using korvane::test::dump;
using korvane::test::ModelText;

// One SELECT block over the whole text, its FROM clause from "FROM" to the end; select list and FROM
// objects as the walker would add them.
SelectStmt *block(ModelText &m, std::initializer_list<std::pair<const char *, const char *>> columns,
                  std::initializer_list<std::pair<const char *, const char *>> tables)
{
    // The caller owns the block. Ranges are inclusive, so they end at size() - 1. The FROM range
    // starts at the first "FROM" in the text, which must therefore be the block's own wherever a
    // caret is tested against it.
    auto *s = new SelectStmt(nullptr, nullptr, false);
    m.span(s, 0, m.text().size() - 1);
    s->fromBeginPos = m.marker(m.at("FROM"));
    s->fromEndPos = m.marker(m.text().size() - 1);
    // A null alias in a row becomes an empty text, which stands for no alias.
    for (const auto &[name, alias] : columns)
        s->addSelectObject(m.column(s, name, alias ? alias : ""));
    for (const auto &[name, alias] : tables)
        s->addFromObject(m.table(s, name, alias ? alias : ""));
    return s;
}

// FROM emp JOIN dept d ON <condition to the end>.
SelectStmt *joined(ModelText &m)
{
    // The block is made without tables, since the join is its one FROM object and carries both
    // tables as operands.
    SelectStmt *s = block(m, {{"*", nullptr}}, {});
    auto *join = new JoinInfo(nullptr, s, new JoinType, m.table(nullptr, "emp"),
                              m.table(nullptr, "dept", "d"), new ExprInfo(nullptr, nullptr), nullptr);
    // Adding 3 skips "ON " and lands on the first character of the condition. In "SELECT * FROM
    // emp JOIN dept d ON d." ON is at 30, so the range is 33 to 34.
    join->setOnBeginEndPos(m.marker(m.at("ON") + 3), m.marker(m.text().size() - 1));
    s->addFromObject(join);
    return s;
}

// FROM (SELECT a FROM t) s, its alias the last s of the text.
SelectStmt *derived(ModelText &m)
{
    SelectStmt *s = block(m, {}, {});
    auto *sub = new SelectStmt(nullptr, s, false);
    // The subquery's range includes both parentheses. A caret on the alias behind them is
    // therefore outside the subquery but still in the outer FROM clause.
    m.span(sub, m.at("("), m.at(")"));
    sub->addSelectObject(m.column(sub, "a"));
    sub->addFromObject(m.table(sub, "t"));
    // Searching from the end finds the alias, as the keywords are in upper case. The position is
    // passed along with the length 1 so the unit points at that very s.
    sub->setAlias(m.unitAt(m.text().rfind('s'), 1));
    s->addFromObject(sub);
    return s;
}

struct FindRow
{
    const char *name;
    ConnType type;
    const char *text;
    // Builds the model over the row's text; the test takes ownership of the result.
    std::function<SelectStmt *(ModelText &)> build;
    const char *caretAfter; // the caret stands behind this text's last character
    // The typed word; null and an empty text both occur for no word.
    const char *word;
    bool afterDot;
    const char *expected;
    FindIdentResult answer;
};

TEST(SelectCandidates, FindPossibleIdents)
{
    const FindRow rows[] = {
        {"a qualifier naming an alias, after the dot", ConnTypeMySQL, "SELECT e. FROM emp e",
         [](ModelText &m) {
             // After the dot the alias can only qualify something, so the table behind it is the
             // one candidate. The next row has the same model without the dot and also gets the
             // alias itself, with mask 8.
             return block(m, {{"e", nullptr}}, {{"emp", "e"}});
         },
         "e.", "e", true, "emp alias e 4/2", FindIdentMatched},
        {"an alias without the dot", ConnTypeMySQL, "SELECT e FROM emp e",
         [](ModelText &m) {
             return block(m, {{"e", nullptr}}, {{"emp", "e"}});
         },
         "SELECT e", "e", false, "emp alias e 4/2; e alias e 8/2", FindIdentMatched},
        {"an empty word lists tables and aliases", ConnTypeMySQL, "SELECT  FROM emp e, dept",
         [](ModelText &m) {
             // Two tables but three candidates: emp adds its alias as an entry of its own, dept
             // has none.
             return block(m, {}, {{"emp", "e"}, {"dept", nullptr}});
         },
         "SELECT ", "", false, "emp 4/2; e alias e 8/2; dept 4/2", FindIdentMatched},
        {"a table-valued function keeps its kind", ConnTypeMSSQL, "SELECT  FROM fn t",
         [](ModelText &m) {
             SelectStmt *s = block(m, {}, {{"fn", "t"}});
             // The cast holds because block() puts nothing but TableInfo objects into the list.
             // The mask set here shows up as the first number of the expected text, 128 in place
             // of a table's usual 4.
             static_cast<TableInfo *>(s->getFromObjects()->front())->setIdentMask(128);
             return s;
         },
         "SELECT ", nullptr, false, "fn 128/2; t alias t 8/2", FindIdentMatched},
        {"a word in the FROM clause is a table, then a schema", ConnTypeMySQL, "SELECT * FROM em",
         [](ModelText &m) {
             // While the name is being typed it can still turn out to be a table or the schema
             // before one, so the same word is offered as both. The answer stops the search at
             // this scope.
             return block(m, {{"*", nullptr}}, {{"em", nullptr}});
         },
         "FROM em", "em", false, "em 4/4; em 1/1", FindIdentStop},
        {"a schema in the FROM clause", ConnTypeMySQL, "SELECT * FROM s.emp e",
         [](ModelText &m) {
             // The caret is on the s before the dot, at 14, so that part can be nothing but a
             // schema and emp is not offered.
             return block(m, {{"*", nullptr}}, {{"s.emp", "e"}});
         },
         "FROM s", "s", false, "s 1/1", FindIdentStop},
        {"an alias in the FROM clause", ConnTypeMySQL, "SELECT * FROM s.emp e",
         [](ModelText &m) {
             // Same model as the row above, but the caret is now at the end, on the alias e. The
             // table it stands for comes first, then the alias, then the schema readings.
             return block(m, {{"*", nullptr}}, {{"s.emp", "e"}});
         },
         "emp e", "e", false, "s.emp alias e 4/4; e alias e 8/4; e alias e 1/1; e alias e 1/1",
         FindIdentStop},
        {"a word matching nothing falls back to every table", ConnTypeMySQL, "SELECT x FROM emp",
         [](ModelText &m) {
             // The list is filled here although nothing matched. A caller must go by the answer,
             // FindIdentNotMatched, and not by whether the list is empty.
             return block(m, {{"x", nullptr}}, {{"emp", nullptr}});
         },
         "SELECT x", "x", false, "emp 4/2", FindIdentNotMatched},
        {"ON: a qualifier naming the joined table", ConnTypeMySQL, "SELECT * FROM emp JOIN dept d ON d.",
         joined, "ON d.", "d", true, "dept alias d 4/2", FindIdentMatched},
        {"ON: a qualifier naming no table", ConnTypeMySQL, "SELECT * FROM emp JOIN dept d ON x.", joined,
         "ON x.", "x", true, "", FindIdentStopInOn},
        {"ON: a word naming no table retries each operand empty", ConnTypeMySQL,
         "SELECT * FROM emp JOIN dept d ON x", joined, "ON x", "x", false, "emp 4/2; dept 4/2; d alias d 8/2",
         FindIdentStopInOn},
        {"FROM with only subqueries, no word", ConnTypeMySQL, "SELECT * FROM (SELECT a FROM t) s", derived,
         ") s", "", false, "- 0/4", FindIdentStop},
        {"FROM with only subqueries, a word", ConnTypeMySQL, "SELECT * FROM (SELECT a FROM t) s", derived,
         ") s", "s", false, "s 5/4", FindIdentStop},
        {"a FROM range awaiting its table asks for one, the statement's other tables aside", ConnTypeOracle,
         "INSERT ALL INTO emp VALUES (1) INTO ",
         [](ModelText &m) {
             auto *s = new SelectStmt(nullptr, nullptr, false);
             m.span(s, 0, m.text().size() - 1);
             // Adding 3 puts the start on the O of the last INTO, at 34, and the range ends at 35.
             // The caret, behind the trailing space, is at 35 and so inside it.
             s->fromBeginPos = m.marker(m.text().rfind("INTO") + 3);
             s->fromEndPos = m.marker(m.text().size() - 1);
             // Without this flag the scope would look like a FROM clause that already has its
             // table.
             s->fromAwaitsTable = true;
             // This table belongs to the first INTO. The expected "- 0/4" has no name, so emp must
             // not be offered for the second one.
             s->addFromObject(m.table(s, "emp"));
             return s;
         },
         ") INTO ", "", false, "- 0/4", FindIdentStop},
        {"a derived table's alias lists its columns", ConnTypeMySQL, "SELECT s. FROM (SELECT a FROM t) s",
         derived, "s.", "s", true, "a 2/2", FindIdentMatched},
        {"Oracle: an unquoted table name folds to the typed word", ConnTypeOracle, "SELECT x FROM emp",
         [](ModelText &m) {
             // emp is raised to EMP before the comparison, so it equals the typed word exactly,
             // and the candidate carries the raised form.
             return block(m, {{"x", nullptr}}, {{"emp", nullptr}});
         },
         "SELECT x", "EMP", false, "EMP 4/2", FindIdentMatched},
        {"Oracle: a quoted table name keeps its case", ConnTypeOracle, R"(SELECT x FROM "emp")",
         [](ModelText &m) {
             // The quotes come off but the case stays, so emp differs from EMP. What the row lists
             // is the fallback to every table, hence FindIdentNotMatched.
             return block(m, {{"x", nullptr}}, {{"\"emp\"", nullptr}});
         },
         "SELECT x", "EMP", false, "emp 4/2", FindIdentNotMatched},
        {"MySQL: names compare without case", ConnTypeMySQL, "SELECT x FROM Emp",
         [](ModelText &m) {
             // The comparison ignores case, but the candidate keeps the spelling of the text, Emp.
             return block(m, {{"x", nullptr}}, {{"Emp", nullptr}});
         },
         "SELECT x", "EMP", false, "Emp 4/2", FindIdentMatched},
    };
    for (const FindRow &row : rows) {
        ModelText m(row.text);
        std::unique_ptr<SelectStmt> scope(row.build(m));
        // The caret is the offset of a character, not of the gap behind it. For "e." found at 7
        // with length 2 it is 7 + 2 - 1 = 8, the dot.
        const size_t caret = m.at(row.caretAfter) + std::strlen(row.caretAfter) - 1;
        Candidates found;
        // The last two arguments describe the state of the search: the answer so far, here no
        // match, and that this is the first scope asked. The next test varies both.
        const FindIdentResult answer = scope->findPossibleIdents(
            row.type, row.word, caret, m.base(), found.list, row.afterDot, FindIdentNotMatched, true);
        EXPECT_EQ(dump(found.list), row.expected) << row.name;
        EXPECT_EQ(answer, row.answer) << row.name;
    }
}

TEST(SelectCandidates, OuterScopesAndEarlierMatches)
{
    ModelText m("SELECT * FROM emp JOIN dept d ON x.");
    std::unique_ptr<SelectStmt> scope(joined(m));
    // The last character is the dot after x, inside the ON condition, where x names neither emp
    // nor d.
    const size_t caret = m.text().size() - 1;
    Candidates found;
    // A scope the driver meets after the first one adds nothing in its FROM clause.
    EXPECT_EQ(scope->findPossibleIdents(ConnTypeMySQL, "x", caret, m.base(), found.list, true,
                                        FindIdentNotMatched, false),
              FindIdentStop);
    EXPECT_TRUE(found.list.empty());
    // A match further in keeps the driver going outward.
    EXPECT_EQ(scope->findPossibleIdents(ConnTypeMySQL, "x", caret, m.base(), found.list, true,
                                        FindIdentMatched, true),
              FindIdentMatched);

    ModelText outer("SELECT x FROM emp");
    std::unique_ptr<SelectStmt> block1(block(outer, {{"x", nullptr}}, {{"emp", nullptr}}));
    Candidates more;
    more.list.push_back(newPossibleIdent()); // the list is not empty: no fallback to every table
    // Offset 7 is the x of the select list, outside the FROM range, so the ordinary lookup by word
    // runs.
    EXPECT_EQ(block1->findPossibleIdents(ConnTypeMySQL, "x", 7, outer.base(), more.list, false,
                                         FindIdentMatched, true),
              FindIdentMatched);
    // Nothing in this scope matches x, so the earlier answer comes back unchanged and the list
    // holds just the entry pushed above.
    EXPECT_EQ(more.list.size(), 1u);
}

TEST(SelectCandidates, PivotPartListsTheSourceColumns)
{
    ModelText m("SELECT * FROM (SELECT a, b FROM t) PIVOT (SUM(a) FOR ");
    std::unique_ptr<SelectStmt> pivot(new SelectStmt(nullptr, nullptr, false));
    m.span(pivot.get(), 0, m.text().size() - 1);
    // The caret below lies behind this position, which is what makes the scope answer for its
    // PIVOT part.
    pivot->pivotPos = m.marker(m.at("PIVOT"));
    auto *source = new SelectStmt(nullptr, pivot.get(), false);
    source->addSelectObject(m.column(source, "a"));
    source->addSelectObject(m.column(source, "b"));
    // The source is set as the pivoted query and is not added as a FROM object; its select list
    // supplies the columns a and b.
    pivot->setInnerPivoted(source);
    Candidates found;
    // The word is empty, so no column is filtered out. The answer is a stop because scopes further
    // out have nothing to add inside the PIVOT part.
    EXPECT_EQ(pivot->findPossibleIdents(ConnTypeMSSQL, "", m.text().size() - 1, m.base(), found.list, false,
                                        FindIdentNotMatched, true),
              FindIdentStop);
    EXPECT_EQ(dump(found.list), "a 2/2; b 2/2");
}

struct ListRow
{
    const char *name;
    const char *text;
    std::function<SelectStmt *(ModelText &)> build;
    const char *expected;
};

TEST(SelectCandidates, SelectListObjects)
{
    const ListRow rows[] = {
        {"t.* without a matching table", "SELECT t.* FROM emp",
         [](ModelText &m) {
             // No FROM object is called t, so the qualifier itself is offered as a table, with the
             // star cut off.
             return block(m, {{"t.*", nullptr}}, {{"emp", nullptr}});
         },
         "t 4/2"},
        {"s.t.* without a matching table", "SELECT s.t.* FROM emp",
         [](ModelText &m) {
             // Only the star is cut: the schema stays, giving s.t.
             return block(m, {{"s.t.*", nullptr}}, {{"emp", nullptr}});
         },
         "s.t 4/2"},
        {"e.* naming an alias", "SELECT e.* FROM emp e",
         [](ModelText &m) {
             // Here the qualifier names the alias of emp, so the real table and its alias are
             // listed, unlike the two rows above.
             return block(m, {{"e.*", nullptr}}, {{"emp", "e"}});
         },
         "emp alias e 4/2; e alias e 8/2"},
        {"* lists the tables", "SELECT * FROM emp e, dept",
         [](ModelText &m) {
             // A bare star stands for the tables, so emp is listed without a separate entry for
             // its alias e.
             return block(m, {{"*", nullptr}}, {{"emp", "e"}, {"dept", nullptr}});
         },
         "emp 4/2; dept 4/2"},
        {"* over a row set with a column list", "SELECT * FROM fn AS t (a, b)",
         [](ModelText &m) {
             SelectStmt *s = block(m, {{"*", nullptr}}, {{"fn", "t"}});
             auto *t = static_cast<TableInfo *>(s->getFromObjects()->front());
             // Once the row set has a column list, the star expands to those columns and the table
             // is no longer listed itself. The columns have just the name passed last, which the
             // dump shows both as name and as alias.
             for (const char *c : {"a", "b"})
                 t->addColumn(new ColumnInfo(nullptr, t, nullptr, nullptr, m.unit(c)));
             return s;
         },
         "a alias a 2/2; b alias b 2/2"},
        {"columns, aliases and aliased expressions", "SELECT a, b AS k, a + 1 AS n, a + 2 FROM emp",
         [](ModelText &m) {
             SelectStmt *s = block(m, {{"a", nullptr}, {"b", "k"}}, {{"emp", nullptr}});
             // An expression can be referred to only by its alias: a + 1 is offered as n, while
             // the second one, a + 2, has none and adds nothing.
             auto *named = new ExprInfo(nullptr, s);
             named->setAlias(m.unit("n"));
             s->addSelectObject(named);
             s->addSelectObject(new ExprInfo(nullptr, s));
             return s;
         },
         "a 2/2; k alias k 2/2; n alias n 2/2"},
    };
    for (const ListRow &row : rows) {
        ModelText m(row.text);
        std::unique_ptr<SelectStmt> scope(row.build(m));
        Candidates found;
        // The empty word keeps every object of the select list, so the rows show the full
        // expansion.
        scope->getPossibleSelectObjects(ConnTypeMySQL, "", found.list, false);
        EXPECT_EQ(dump(found.list), row.expected) << row.name;
    }
}

TEST(SelectCandidates, EveryCandidateOfAStatement)
{
    ModelText m("SELECT a, (SELECT b FROM u) FROM emp e");
    std::unique_ptr<SelectStmt> s(block(m, {{"a", nullptr}}, {}));
    auto *sub = new SelectStmt(nullptr, s.get(), false);
    sub->addSelectObject(m.column(sub, "b"));
    sub->addFromObject(m.table(sub, "u"));
    // The subquery is now both a child scope and an object of the select list, which is why b
    // appears twice in the expected list.
    s->addSelectObject(sub);
    s->addFromObject(m.table(s.get(), "emp", "e"));
    // A block among the children adds its variables.
    std::unique_ptr<CompoundStmt> body(new CompoundStmt(nullptr, s.get()));
    // The block was never added with a call: naming s as its parent is enough to make it a child.
    // It is declared after s, so it is also destroyed before it.
    body->addVariable(new VariableInfo(nullptr, body.get(), m.unit("e")));
    Candidates found;
    s->getPossibleIdents(ConnTypeMySQL, found.list);
    // Children come first: the subquery with b and u, then the block with its variable e. The
    // statement's own select list, a and b, and its tables follow. Duplicates are kept.
    EXPECT_EQ(dump(found.list), "b 2/2; u 4/2; e 16/2; a 2/2; b 2/2; emp 4/2; e alias e 8/2");
}

TEST(SelectCandidates, CaretInsideOn)
{
    ModelText m("SELECT * FROM a JOIN b ON x JOIN c ON y");
    std::unique_ptr<JoinInfo> inner(new JoinInfo(nullptr, nullptr, new JoinType, m.table(nullptr, "a"),
                                                 m.table(nullptr, "b"), nullptr, nullptr));
    // One-character ranges make the borders easy to test: the inner ON is 26 to 26 and the outer
    // one 38 to 38.
    inner->setOnBeginEndPos(m.marker(m.at("x")), m.marker(m.at("x")));
    // The outer join takes this one as its left operand, so the smart pointer has to let go of it.
    // The plain pointer stays usable for the checks as long as outer lives.
    JoinInfo *innerJoin = inner.release();
    std::unique_ptr<JoinInfo> outer(new JoinInfo(nullptr, nullptr, new JoinType, innerJoin,
                                                 new SelectStmt(nullptr, nullptr, false), nullptr, nullptr));
    outer->setOnBeginEndPos(m.marker(m.at("y")), m.marker(m.at("y")));
    const uint64_t base = m.base();
    // Three questions are compared below. posInsideOn looks at the given join's own condition,
    // posInsideAnyOn also at those of joins nested in it, and posInsideJoinOn is already satisfied
    // by a table operand, whatever the position.
    EXPECT_TRUE(posInsideOn(m.at("x"), innerJoin, base));
    // The end is inclusive, so 26 is inside and 27 is the first offset outside.
    EXPECT_FALSE(posInsideOn(m.at("x") + 1, innerJoin, base));
    EXPECT_FALSE(posInsideOn(m.at("x"), nullptr, base));
    EXPECT_TRUE(posInsideJoinOn(m.at("y"), outer.get(), base));
    EXPECT_TRUE(posInsideJoinOn(m.at("x"), outer.get(), base)); // through the nested join
    EXPECT_TRUE(posInsideJoinOn(0, innerJoin, base));           // a table operand is enough
    EXPECT_FALSE(posInsideOn(m.at("x"), outer.get(), base));    // the top join's own ON alone
    EXPECT_TRUE(posInsideAnyOn(m.at("x"), outer.get(), base));  // the ON of the join below it
    EXPECT_TRUE(posInsideAnyOn(m.at("y"), outer.get(), base));
    EXPECT_FALSE(posInsideAnyOn(m.at("x") + 1, outer.get(), base));
    EXPECT_FALSE(posInsideAnyOn(0, innerJoin, base)); // a table operand is no ON
    EXPECT_FALSE(posInsideJoinOn(0, nullptr, base));
    // With a subquery on one side, null on the other and no ON range, nothing can satisfy
    // posInsideJoinOn. The null operand must be tolerated.
    std::unique_ptr<JoinInfo> subqueries(new JoinInfo(
        nullptr, nullptr, new JoinType, new SelectStmt(nullptr, nullptr, false), nullptr, nullptr, nullptr));
    EXPECT_FALSE(posInsideJoinOn(0, subqueries.get(), base));
}

} // namespace
