// Loading SQL text into a query builder view: a recording view stands in for the widgets and keeps
// what the interpreter told it, in order.

#include "query/querymodel/QueryBuilderSQLInterpreter.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <vector>

namespace {

// Answers the interpreter's lookups from the items it has added so far and writes down the other
// calls as text lines. Clearing the view drops the lines too, so they tell of the last load alone,
// while the removal count goes on over all loads of one view.
class RecordingBuilderView : public KRVQueryBuilderView
{
public:
    std::vector<KRVQBItemPtr> items;
    QStringList calls;
    int removals = 0;

    void removeAllItems() override
    {
        ++removals;
        items.clear();
        calls.clear();
    }
    int databaseType() const override { return 1; }
    void addItem(const KRVQBItemPtr &item) override
    {
        items.push_back(item);
        calls << QString("item %1 %2").arg(item->kind(), item->name());
    }
    KRVQBItemPtr itemWithName(const QString &nameOrAlias, const QString &schema) const override
    {
        // The schema narrows the search just when one is given. Alias and name both match in any
        // case, so "e" and "emp" each find EMP E, and the item added first wins.
        for (const KRVQBItemPtr &item : items) {
            if (!schema.isEmpty() && item->schemaName().compare(schema, Qt::CaseInsensitive) != 0)
                continue;
            if (item->alias().compare(nameOrAlias, Qt::CaseInsensitive) == 0 ||
                item->name().compare(nameOrAlias, Qt::CaseInsensitive) == 0)
                return item;
        }
        return nullptr;
    }
    // A bare star belongs to the first item, as a builder showing one table would take it.
    KRVQBItemPtr itemContainsField(const QString &field) const override
    {
        // The check for no items has to come first, because front() on an empty vector is
        // undefined.
        if (field == QLatin1String("*"))
            return items.empty() ? nullptr : items.front();
        // The first item with the column wins: DEPTNO is in both EMP and DEPT, so an unqualified
        // DEPTNO goes to whichever was added earlier.
        for (const KRVQBItemPtr &item : items)
            if (item->fields().contains(field, Qt::CaseInsensitive))
                return item;
        return nullptr;
    }
    void addSelectRowWithName(const QString &text, const QString &alias) override
    {
        // A null alias is written as "-", which keeps it apart from an alias that is present but
        // empty.
        calls << QString("select %1 as %2").arg(text, alias.isNull() ? QString("-") : alias);
    }
    void setWhereString(const QString &text) override { calls << "where " + text; }
    void setGroupByString(const QString &text) override { calls << "group by " + text; }
    void setHavingString(const QString &text) override { calls << "having " + text; }
    void addOrderByAscRowWithNameOrAlias(const QString &name, const QString &item, const QString &) override
    {
        calls << QString("order %1 %2 asc").arg(item, name);
    }
    void addOrderByDescRowWithNameOrAlias(const QString &name, const QString &item, const QString &) override
    {
        calls << QString("order %1 %2 desc").arg(item, name);
    }
    void addJoinLinkWhereItem(const KRVQBItemPtr &item, const QString &field, const KRVQBItemPtr &other,
                              const QString &otherField) override
    {
        calls << QString("link %1.%2 = %3.%4").arg(item->name(), field, other->name(), otherField);
    }
    void updateJoinLinkWithItem(const KRVQBItemPtr &item, const KRVQBItemPtr &other,
                                const KRVQBItemPtr &selectFrom) override
    {
        calls << QString("link %1-%2 from %3").arg(item->name(), other->name(), selectFrom->name());
    }
    // Takes in both kinds of link line, the column pairs and the "from" lines, in the order they
    // were made.
    QStringList linkCalls() const { return calls.filter(QRegularExpression("^link")); }
};

// The keys are in upper case, and the lookups below convert the name before they search. A name
// not listed gives an empty column list.
const QMap<QString, QStringList> columnsOf = {
    {"EMP", {"EMPNO", "ENAME", "SAL", "DEPTNO"}},
    {"DEPT", {"DEPTNO", "DNAME", "LOC"}},
    {"EMP_VIEW", {"EMPNO", "ENAME"}},
};

QueryBuilderSQLInterpreter::FieldSource fields()
{
    return [](const QString &, const QString &name) { return columnsOf.value(name.toUpper()); };
}

// The numbers decide the kind of item: 1 gives a table, 2 a view and 0 an unknown object. An entry
// in the special map goes before these rules; its keys must be in upper case to be found.
QueryBuilderSQLInterpreter::ItemTypeFunc kinds(QMap<QString, int> special = {})
{
    return [special](const QString &, const QString &name) {
        const QString upper = name.toUpper();
        if (special.contains(upper))
            return special.value(upper);
        // The suffix is tested first because EMP_VIEW is also in the column map and would
        // otherwise count as a table.
        return upper.endsWith("_VIEW") ? 2 : columnsOf.contains(upper) ? 1 : 0;
    };
}

} // namespace

// One view serves all the statements, so the removal count shows that a load which fails still
// clears the view.
TEST(QueryBuilderInterpreter, EmptyOrUnreadableTextClearsTheViewAndFails)
{
    RecordingBuilderView view;
    QueryBuilderSQLInterpreter interpreter(&view);
    EXPECT_FALSE(interpreter.interpretSQL("", fields(), kinds()));
    EXPECT_EQ(view.removals, 1);
    EXPECT_FALSE(interpreter.interpretSQL("SELECT * FROM EMP E E E", fields(), kinds()));
    EXPECT_FALSE(interpreter.interpretSQL("UPDATE EMP SET SAL = 1", fields(), kinds()));
    EXPECT_FALSE(interpreter.interpretSQL("SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", fields(), kinds()));
    // The statement itself is one that loads elsewhere; the null item type function alone makes it
    // fail.
    EXPECT_FALSE(interpreter.interpretSQL("SELECT * FROM EMP", fields(), nullptr));
    // A compound query: its last part alone is another statement.
    EXPECT_FALSE(interpreter.interpretSQL("SELECT ENAME FROM EMP WHERE SAL > 1 UNION SELECT DNAME FROM DEPT",
                                          fields(), kinds()));
    EXPECT_FALSE(interpreter.interpretSQL("SELECT E.ENAME FROM (SELECT ENAME FROM EMP) E", fields(), kinds()))
        << "a derived table has no item";
    // A hint or a lock clause the builder has no place for.
    EXPECT_FALSE(
        interpreter.interpretSQL("SELECT /*+ INDEX(E EMP_PK) */ E.ENAME FROM EMP E", fields(), kinds()));
    EXPECT_FALSE(
        interpreter.interpretSQL("SELECT ENAME FROM EMP WHERE SAL > 1 FOR UPDATE", fields(), kinds()));
    // Nine calls were made and each cleared the view once, the one with the empty text included.
    EXPECT_EQ(view.removals, 9);
    EXPECT_TRUE(view.items.empty());
}

TEST(QueryBuilderInterpreter, StarSelectsTheWholeItem)
{
    RecordingBuilderView view;
    QueryBuilderSQLInterpreter interpreter(&view);
    ASSERT_TRUE(interpreter.interpretSQL("SELECT * FROM EMP", fields(), kinds()));
    ASSERT_EQ(view.items.size(), 1u);
    EXPECT_EQ(view.items[0]->kind(), "table");
    EXPECT_TRUE(view.items[0]->selectAll());
    EXPECT_EQ(view.items[0]->fields(), columnsOf.value("EMP"));
    // The star ticks the whole item and adds no select row. The where, group by and having texts
    // are set even when the statement has none, so they show up as empty lines.
    EXPECT_EQ(view.calls, QStringList({"item table EMP", "where ", "group by ", "having "}));
    ASSERT_TRUE(interpreter.interpretSQL("SELECT *, * FROM EMP", fields(), kinds()));
    EXPECT_TRUE(view.items[0]->selectAll());
    // The item can be selected whole just once, so the second star is kept as a select row.
    EXPECT_TRUE(view.calls.contains("select * as -"));
}

// Follows one statement through each place a select entry can go: a tick on an item, a tick with
// an alias, or a select row of its own.
TEST(QueryBuilderInterpreter, NamedColumnsAreTickedAndTheRestBecomeSelectRows)
{
    RecordingBuilderView view;
    QueryBuilderSQLInterpreter interpreter(&view);
    ASSERT_TRUE(interpreter.interpretSQL(
        "SELECT E.*, E.ENAME, DNAME N, SUM(SAL) AS S, E.ENAME FROM EMP E, DEPT D WHERE E.DEPTNO = D.DEPTNO "
        "GROUP BY E.ENAME, DNAME HAVING SUM(SAL) > 10 ORDER BY E.ENAME, S DESC",
        fields(), kinds()));
    ASSERT_EQ(view.items.size(), 2u);
    const KRVQBItemPtr emp = view.items[0], dept = view.items[1];
    EXPECT_EQ(emp->alias(), "E");
    // E.* comes first in the list, but with E.ENAME named as well the item ends with that one
    // column ticked instead of being selected whole.
    EXPECT_FALSE(emp->selectAll());
    EXPECT_EQ(emp->selectedFields(), QStringList({"ENAME"}));
    // DNAME carries no prefix and is matched to DEPT through its column list; its alias N is kept
    // with that item.
    EXPECT_EQ(dept->selectedFields(), QStringList({"DNAME"}));
    ASSERT_EQ(dept->fieldAliases().size(), 1);
    EXPECT_EQ(dept->fieldAliases()[0], std::make_pair(QString("DNAME"), QString("N")));
    EXPECT_TRUE(view.calls.contains("select SUM(SAL) as S"));
    // The first E.ENAME is the tick on EMP. The second cannot be ticked again and becomes a select
    // row without an alias.
    EXPECT_TRUE(view.calls.contains("select E.ENAME as -"));
    EXPECT_TRUE(view.calls.contains("where E.DEPTNO = D.DEPTNO"));
    EXPECT_TRUE(view.calls.contains("group by E.ENAME, DNAME"));
    EXPECT_TRUE(view.calls.contains("having SUM(SAL) > 10"));
    EXPECT_TRUE(view.calls.contains("order E ENAME asc"));
    // S is an alias from the select list and belongs to no item, so the item name is empty and two
    // blanks follow "order".
    EXPECT_TRUE(view.calls.contains("order  S desc"));
}

// An outer join adds a second line naming the side whose rows are all kept. That side follows from
// the join's direction and not from the order of the equation: with the ON columns swapped, the
// LEFT join still selects from EMP. An inner join has no such line, and two equations joined by
// AND give two links.
TEST(QueryBuilderInterpreter, OuterJoinsChooseTheSelectFromSide)
{
    struct Case
    {
        const char *sql;
        QStringList links;
    };
    const std::vector<Case> cases = {
        {"SELECT * FROM EMP LEFT JOIN DEPT ON EMP.DEPTNO = DEPT.DEPTNO",
         {"link EMP.DEPTNO = DEPT.DEPTNO", "link EMP-DEPT from EMP"}},
        {"SELECT * FROM EMP LEFT OUTER JOIN DEPT ON DEPT.DEPTNO = EMP.DEPTNO",
         {"link DEPT.DEPTNO = EMP.DEPTNO", "link DEPT-EMP from EMP"}},
        {"SELECT * FROM EMP RIGHT JOIN DEPT ON EMP.DEPTNO = DEPT.DEPTNO",
         {"link EMP.DEPTNO = DEPT.DEPTNO", "link EMP-DEPT from DEPT"}},
        {"SELECT * FROM EMP INNER JOIN DEPT ON EMP.DEPTNO = DEPT.DEPTNO", {"link EMP.DEPTNO = DEPT.DEPTNO"}},
        {"SELECT * FROM EMP E JOIN DEPT D ON E.DEPTNO = D.DEPTNO AND E.ENAME = D.DNAME",
         {"link EMP.DEPTNO = DEPT.DEPTNO", "link EMP.ENAME = DEPT.DNAME"}},
    };
    for (const Case &c : cases) {
        RecordingBuilderView view;
        QueryBuilderSQLInterpreter interpreter(&view);
        ASSERT_TRUE(interpreter.interpretSQL(c.sql, fields(), kinds())) << c.sql;
        EXPECT_EQ(view.linkCalls(), c.links) << c.sql;
    }
}

// The view is reused for each object, so a size of one also shows that the item from the load
// before was removed.
TEST(QueryBuilderInterpreter, ObjectKindsGiveTheirItemsOrLeaveThemOut)
{
    RecordingBuilderView view;
    QueryBuilderSQLInterpreter interpreter(&view);
    const QList<std::pair<QString, QString>> kindOfObject = {
        {"EMP", "table"}, {"EMP_VIEW", "view"}, {"NOWHERE", "unknown"}};
    for (const auto &[object, kind] : kindOfObject) {
        ASSERT_TRUE(interpreter.interpretSQL("SELECT * FROM " + object, fields(), kinds()));
        ASSERT_EQ(view.items.size(), 1u) << object.toStdString();
        EXPECT_EQ(view.items[0]->kind(), kind);
        // NOWHERE has no entry in the column map, so both sides are empty lists and the item
        // stands without columns.
        EXPECT_EQ(view.items[0]->fields(), columnsOf.value(object));
    }
    // An object of kind 3 gets no item, yet the load succeeds. With nothing to tick, ENAME is kept
    // as a select row.
    ASSERT_TRUE(interpreter.interpretSQL("SELECT ENAME FROM EMP", fields(), kinds({{"EMP", 3}})));
    EXPECT_TRUE(view.items.empty());
    EXPECT_TRUE(view.calls.contains("select ENAME as -"));
}
