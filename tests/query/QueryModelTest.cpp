// The visual query model without widgets or a server: names matched along dotted paths, aliases,
// operations written as text and resolved to columns, join links kept in groups, a SELECT read through
// the query analyser and written back as text.

#include "query/BNFParser.h"
#include "query/ParseTreeEnumerator.h"
#include "query/querymodel/SQLQuery.h"

#include "access/SQLConnection.h"
#include "model/TAdmFieldDef.h"
#include "model/format/NonFlattenPath.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <gtest/gtest.h>

#include <QMap>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Tables whose columns come from a fixed map instead of the server.
class KnownColumnsTable : public TAdmTable_oracle
{
public:
    // Shared by the table objects of this test program and keyed by table name. The fixture
    // assigns the whole map before a test, so a change made in one test does not reach the next.
    static inline QMap<QString, QStringList> columns;
    // Reports a complete read at once. The column names are handed out by GetFieldDefs, so no
    // server is asked.
    DefinitionRead GetFieldsInfo() override { return DefinitionRead::whole(); }
    QList<TAdmFieldDefPtr> GetFieldDefs() const override
    {
        QList<TAdmFieldDefPtr> defs;
        // A table missing from the map gets an empty list, so it simply has no columns and nothing
        // fails. Inside the loop the plain word name is the column, while the table's name needs
        // this->.
        for (const QString &name : columns.value(this->name())) {
            auto field = TAdmFieldDef::GetInstanceByContext(contextForEntity());
            field->setName(name);
            defs << field;
        }
        return defs;
    }
};

// Makes a connection object that carries just a type and a version; nothing here opens it. The
// tests pass conn.get() on, so keep the shared pointer in scope for as long as entities made with
// it are used. The type decides things such as case rules and join words, and the version decides
// quoting. The default of 112040 lies above the limit where Oracle names start to be quoted.
std::shared_ptr<SQLConnection> connectionOfType(int type, int version = 112040)
{
    auto conn = std::make_shared<SQLConnection>(type);
    conn->version = version;
    return conn;
}

// Swaps the table factory of the model for one that needs no server, for the length of one test.
// Tests that add tables to an SQLQuery build on it; those that work on names, operations or join
// words alone use plain TEST.
class QueryModel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The maker is static and so shared by the whole program. The call returns the one it
        // replaces, which TearDown has to put back; otherwise later tests would get tables with
        // fixed columns.
        previous =
            TAdmTable::SetInstanceMaker([](const std::shared_ptr<SQLContext> &context) -> TAdmTablePtr {
                return NewModelObject<KnownColumnsTable>(context);
            });
        // DEPTNO stands in both EMP and DEPT, which gives the tests a column to join on. The
        // counts checked further down follow from this map: EMP has 4 columns and DEPT has 3, so
        // projecting both gives 7.
        KnownColumnsTable::columns = {{"EMP", {"EMPNO", "ENAME", "SAL", "DEPTNO"}},
                                      {"DEPT", {"DEPTNO", "DNAME", "LOC_ID"}},
                                      {"LOC", {"ID", "CITY"}}};
    }
    void TearDown() override { TAdmTable::SetInstanceMaker(previous); }

    // Adds a table under an optional alias and returns it for use in links. A failed step is
    // reported by EXPECT and the table is returned all the same, so a test goes on after the
    // failure. The query's connection must be set before the call.
    NETablePtr table(SQLQuery &query, const QString &path, const QString &alias = QString())
    {
        NETablePtr made = NETable::tableWithPath(path, query.m_lnkActiveDBConn.get());
        // The alias is set before the table joins the query, so that renameToName checks it
        // against the tables already there.
        if (!alias.isEmpty()) {
            EXPECT_TRUE(made->renameToName(alias, query.referenceTables));
        }
        // The columns are looked up by originalName because name() gives the alias once there is
        // one: EMP renamed to E would find nothing under E. Names missing from the map, such as
        // the one-letter tables of the link tests, are added without columns.
        EXPECT_TRUE(
            query.addTableWithKnownFieldNames(made, KnownColumnsTable::columns.value(made->originalName())));
        return made;
    }

    TAdmTable::InstanceMaker previous;
};

TEST(NamedEntities, PathsReferToDottedTails)
{
    auto oracle = connectionOfType(3), mssql = connectionOfType(5);
    // The last part of the path becomes the entity itself and the parts before it become its chain
    // of owners: ENAME belongs to EMP, which belongs to SCOTT, which has no owner.
    const NamedEntityPtr column = NamedEntity::entityWithPath("SCOTT.EMP.ENAME", oracle.get());
    ASSERT_TRUE(column->owner() && column->owner()->owner());
    EXPECT_EQ(column->name(), "ENAME");
    EXPECT_EQ(column->owner()->name(), "EMP");
    EXPECT_EQ(column->owner()->owner()->name(), "SCOTT");
    EXPECT_FALSE(column->owner()->owner()->owner());
    EXPECT_FALSE(NamedEntity::entityWithPath("ENAME", oracle.get())->owner());
    // A path refers to the entity when its parts equal the last parts of the full path with none
    // left out. EMP.ENAME is such a tail of SCOTT.EMP.ENAME, while SCOTT.ENAME skips EMP and does
    // not count. The flag decides whether emp.ename may stand for EMP.ENAME.
    const struct
    {
        const char *path;
        bool caseSensitive, refers;
    } rows[] = {
        {"ENAME", true, true},        {"EMP.ENAME", true, true}, {"SCOTT.EMP.ENAME", true, true},
        {"SCOTT.ENAME", true, false}, {"X.ENAME", true, false},  {"ename", true, false},
        {"emp.ename", false, true},
    };
    for (const auto &r : rows)
        EXPECT_EQ(PathCanReferToEntity(r.path, *column, r.caseSensitive), r.refers) << r.path;
    // The connection decides the case rule of a search.
    const NamedEntityPtr lower = NamedEntity::entityWithName("ename", nullptr, oracle.get());
    // On the Oracle connection ename and ENAME are different names. The same search on the SQL
    // Server connection below finds the column.
    EXPECT_FALSE(lower->findMatchedEntityInArray({column}));
    const NamedEntityPtr sqlServerColumn = NamedEntity::entityWithPath("EMP.ENAME", mssql.get());
    EXPECT_TRUE(NamedEntity::entityWithName("ename", nullptr, mssql.get())
                    ->findMatchedEntityInArray({sqlServerColumn}));
}

// The grid's source-table correction turns names into paths and parts of paths back into names.
TEST(NamedEntities, PathsAndNamesTurnIntoEachOther)
{
    auto oracle = connectionOfType(3);
    const NamedEntityPtr column = NamedEntity::entityWithPath("SCOTT.EMP.ENAME", oracle.get());
    const NonFlattenPath path = NonFlattenPathFromNamedEntity(*column);
    EXPECT_EQ(path.pathComponents(), QStringList({"SCOTT", "EMP", "ENAME"}));
    EXPECT_EQ(
        NonFlattenPathFromNamedEntity(*NamedEntity::entityWithPath("EMP", oracle.get())).pathComponents(),
        QStringList({"EMP"}));

    // The range counts from 0 and includes both ends, so {1, 2} takes EMP and ENAME. A range that
    // is reversed, runs past the last part or starts below 0 gives a null name; it is not cut to
    // fit.
    const struct
    {
        int64_t first, last;
        const char *fullPath; // null: no name
    } rows[] = {
        {0, 2, "SCOTT.EMP.ENAME"}, {0, 1, "SCOTT.EMP"}, {1, 2, "EMP.ENAME"}, {2, 2, "ENAME"},
        {1, 0, nullptr},           {0, 3, nullptr},     {-1, 1, nullptr},
    };
    for (const auto &r : rows) {
        // Adds the range to the failure messages of the checks below, which do not name their row
        // themselves.
        SCOPED_TRACE(testing::Message() << r.first << ".." << r.last);
        const NamedEntityPtr name = NamedEntityFromNonFlattenPath(path, r.first, r.last, oracle.get());
        if (!r.fullPath) {
            EXPECT_FALSE(name);
            continue;
        }
        ASSERT_TRUE(name);
        EXPECT_EQ(name->fullPath(), r.fullPath);
        EXPECT_EQ(name->mySQLConnection(), oracle.get());
        // Turning the name back into a path must give as many parts as the range held: 2 - 1 + 1 =
        // 2 for {1, 2}.
        EXPECT_EQ(NonFlattenPathFromNamedEntity(*name).numComponents(), uint64_t(r.last - r.first + 1));
    }
}

TEST(NamedEntities, UniqueSearchesAndAliases)
{
    auto conn = connectionOfType(3);
    const NETablePtr t1 = NETable::tableWithName("T1", nullptr, conn.get()),
                     t2 = NETable::tableWithName("T2", nullptr, conn.get());
    // Two columns of the same name that differ just in their owner, so a search by the bare name
    // has two hits.
    const NamedEntityList columns{NamedEntity::entityWithName("ID", t1, conn.get()),
                                  NamedEntity::entityWithName("ID", t2, conn.get())};
    // Two hits count as none: the unique search returns null and does not pick the first. With the
    // table in front, one column is left.
    EXPECT_FALSE(NamedEntity::entityWithPath("ID", conn.get())->findUniquelyMatchedEntityInArray(columns));
    EXPECT_EQ(NamedEntity::entityWithPath("T1.ID", conn.get())->findUniquelyMatchedEntityInArray(columns),
              columns[0]);
    EXPECT_EQ(NamedEntity::entityWithPath("T2.ID", conn.get())->indexOfEntityInArray(columns), 1);

    const NamedEntityPtr scott = NamedEntity::entityWithName("SCOTT", nullptr, conn.get());
    const NETablePtr emp = NETable::tableWithName("EMP", scott, conn.get());
    const NETablePtr other = NETable::tableWithName("E", nullptr, conn.get());
    // A refused rename must leave the table as it was, which the declaration in the next check
    // shows.
    EXPECT_FALSE(emp->renameToName("E", {other})) << "another table is called E";
    EXPECT_EQ(emp->declaration(), "SCOTT.EMP");
    // The alias takes the place of the whole visible name, so the owner goes too: the table is now
    // X and no longer SCOTT.X. The schema and the real name stay readable through originalPath,
    // and the declaration writes both.
    ASSERT_TRUE(emp->renameToName("X", {other}));
    EXPECT_EQ(emp->declaration(), "SCOTT.EMP X");
    EXPECT_EQ(emp->originalPath(), "SCOTT.EMP");
    EXPECT_FALSE(emp->owner());
    // An empty name means dropping the alias, which brings back SCOTT.EMP. That has to pass the
    // same check for a free name, so a second SCOTT.EMP in the list blocks it.
    const NETablePtr sameName = NETable::tableWithName("EMP", scott, conn.get());
    EXPECT_FALSE(emp->renameToName("", {sameName})) << "the underlying name is taken";
    ASSERT_TRUE(emp->renameToName("", {other}));
    EXPECT_EQ(emp->fullPath(), "SCOTT.EMP");
    // Without an alias there is no separate original to keep, so null here tells a table with its
    // own name from a renamed one.
    EXPECT_FALSE(emp->originalEntity());
}

TEST(NamedEntities, SelectedColumnsAndTheOutputSession)
{
    auto conn = connectionOfType(3);
    const NETablePtr emp = NETable::tableWithName("EMP", nullptr, conn.get());
    // The second column has a lower-case name on purpose, as that is what needs quotes in Oracle
    // text.
    const NamedEntityList available{NamedEntity::entityWithName("EMPNO", emp, conn.get()),
                                    NamedEntity::entityWithName("ename", emp, conn.get())};
    NESelectedFieldPtr empno = NESelectedField::fieldWithNEField(*available[0], available);
    EXPECT_EQ(empno->alias, "EMPNO") << "the bare name is the default alias";
    // An alias equal to the column's own name counts as no alias, so the declaration gets no AS
    // part.
    EXPECT_FALSE(empno->hasAlias());
    EXPECT_EQ(empno->declaration(), "EMP.EMPNO");
    // Aggregate and alias are plain fields, and the texts follow from them on the next call. The
    // declaration wraps the path and adds the alias, stringValue shows the alias alone, and
    // stringValueBeforeAggregation gives the bare path, which ignores both.
    empno->aggregate = "COUNT";
    empno->alias = "N";
    EXPECT_EQ(empno->declaration(), "COUNT(EMP.EMPNO) AS N");
    EXPECT_EQ(empno->stringValue(), "N");
    EXPECT_EQ(empno->stringValueBeforeAggregation(), "EMP.EMPNO");
    const NESelectedFieldPtr lower = NESelectedField::fieldWithNEField(*available[1], available);
    EXPECT_EQ(lower->fullPath(), "EMP.ename") << "no quotes outside a session";
    const NESelectedFieldPtr complex = NESelectedField::entityWithComplexExpression("count(*)", conn.get());
    // The flag asks for quoted names until the matching unlock. EMP stays bare because upper case
    // needs no quotes here. An expression passes through unchanged, since quoting its text as one
    // name would spoil it.
    NamedEntity::LockSQLOutputSession(true);
    EXPECT_EQ(lower->fullPath(), "EMP.\"ename\"");
    EXPECT_EQ(complex->fullPath(), "count(*)") << "expressions stay as read";
    NamedEntity::UnlockSQLOutputSession();
    NamedEntity::LockSQLOutputSession(false);
    EXPECT_EQ(lower->fullPath(), "EMP.ename");
    NamedEntity::UnlockSQLOutputSession();
}

// The quoting flag belongs to the running session and is not tied to a thread. Two sessions at
// once would change each other's output, so the second has to wait.
TEST(NamedEntities, OneOutputSessionAtATime)
{
    std::atomic<int> stage{0};
    std::atomic<bool> secondInside{false};
    NamedEntity::LockSQLOutputSession(true);
    std::thread second([&] {
        // Set before the lock, since a thread that waits inside it could no longer report that it
        // has started.
        stage = 1;
        NamedEntity::LockSQLOutputSession(false);
        secondInside = true;
        NamedEntity::UnlockSQLOutputSession();
    });
    while (stage == 0)
        std::this_thread::yield();
    // Waiting cannot be observed directly, so the second thread gets time in which it could enter
    // if the lock let it. A slow machine may make this check miss an error, but it cannot make a
    // correct lock fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(secondInside) << "the second session waits for the first";
    // Still the first session's value: the waiting call with false must not change the flag before
    // it gets its turn.
    EXPECT_TRUE(NamedEntity::outputQuotesNames());
    // Must come before the join. The second thread ends only after it has had the lock, so joining
    // first would hang the test.
    NamedEntity::UnlockSQLOutputSession();
    second.join();
    EXPECT_TRUE(secondInside);
    EXPECT_FALSE(NamedEntity::outputQuotesNames());
}

TEST(Operations, TextForms)
{
    const OperationModelPtr empty = OperationModel::operation();
    EXPECT_EQ(empty->getString(), QString(""));
    EXPECT_EQ(empty->stringValue(), "");
    // The parts that are present are written in the order left, operator, right, middle word,
    // extra operand, with one blank between them. An absent part leaves no double blank: without a
    // left operand the result is NOT X, and BETWEEN uses all five parts to give X BETWEEN 1 AND 5.
    const struct
    {
        const char *name;
        OperationModelPtr op;
        const char *text;
    } rows[] = {
        {"infix", OperationModel::operationWithLeft(QString("T.A"), QString("T.B"), "="), "T.A = T.B"},
        {"postfix", OperationModel::operationWithLeft(QString("A"), std::nullopt, "IS NULL"), "A IS NULL"},
        {"prefix", OperationModel::operationWithLeft(std::nullopt, QString("X"), "NOT"), "NOT X"},
        {"mid without extra",
         OperationModel::operationWithTag("t", std::nullopt, QString("NOT"), QString("X"), QString("AND"),
                                          std::nullopt),
         "NOT X AND"},
        {"between",
         OperationModel::operationWithLeft(QString("X"), QString("1"), "BETWEEN", "AND", QString("5")),
         "X BETWEEN 1 AND 5"},
        {"nested",
         OperationModel::operationWithLeft(
             OperationModel::operationWithLeft(QString("A"), QString("1"), "="),
             OperationModel::operationWithLeft(QString("B"), std::nullopt, "IS NULL"), "AND"),
         "A = 1 AND B IS NULL"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(r.op->stringValue(), r.text) << r.name;
    const OperationModelPtr def = OperationModel::defaultOperation();
    // Both operands exist but are empty, so just the operator and its two blanks are left.
    EXPECT_EQ(def->stringValue(), " = ");
    // The operands of the default operation are operations themselves. std::get throws if the
    // value holds a text instead, so this line checks the kind as well.
    const auto left = std::get<OperationModelPtr>(*def->objectForKey("left"));
    // The child knows its parent by a raw pointer, which does not keep the parent alive.
    EXPECT_EQ(left->parent(), def.get());
    const OperationModelPtr plain = OperationModel::withString("A", nullptr, false);
    // An operation made from a mere text has no keys. Setting one is ignored without an error, so
    // code that builds a structure has to start from a structured operation.
    plain->setObjectForKey(QString("x"), "op");
    EXPECT_FALSE(plain->objectForKey("op")) << "keys of a plain operation are ignored";
    EXPECT_EQ(plain->count(), 0);
}

TEST(Operations, OperandsResolveToColumns)
{
    auto conn = connectionOfType(3);
    const NETablePtr emp = NETable::tableWithName("EMP", nullptr, conn.get()),
                     dept = NETable::tableWithName("DEPT", nullptr, conn.get());
    // ID occurs in both tables and SAL in one, which gives the checks below an ambiguous name and
    // a clear one.
    const NamedEntityList available{NamedEntity::entityWithName("ID", emp, conn.get()),
                                    NamedEntity::entityWithName("ID", dept, conn.get()),
                                    NamedEntity::entityWithName("SAL", emp, conn.get())};
    NESelectedFieldPtr total = NESelectedField::fieldWithNEField(*available[2], available);
    total->alias = "TOTAL";
    const NamedEntityList selected{total};
    // Sets the static context in which later withString calls look up their text: first the
    // available columns, then the aliases of the selected ones. It gets the addresses of the
    // lists, so these have to outlive the calls that use them.
    OperationModel::prepareParsingParseTreeOperationForOperandTag("entity", &available, &selected);
    // An ambiguous name yields no entity, just as in the unique search; the operation itself is
    // still made.
    EXPECT_FALSE(OperationModel::withString("ID", conn.get())->entity()) << "two columns are called ID";
    const OperationModelPtr deptId = OperationModel::withString("DEPT.ID", conn.get());
    EXPECT_EQ(deptId->entity(), available[1]);
    EXPECT_EQ(deptId->stringValue(), "DEPT.ID");
    EXPECT_EQ(OperationModel::withString("TOTAL", conn.get())->entity(), total)
        << "the alias of a selected column";
    // Now a real column has the same name as the alias, which shows the order of the two lists.
    const NamedEntityList withTotal{NamedEntity::entityWithName("TOTAL", emp, conn.get())};
    OperationModel::prepareParsingParseTreeOperationForOperandTag("entity", &withTotal, &selected);
    EXPECT_EQ(OperationModel::withString("TOTAL", conn.get())->entity(), withTotal[0])
        << "columns come first";
    // The result is dropped because the side effect is what counts: making a plain operation ends
    // the lookup context. DEPT.ID, found a few lines above, no longer resolves after it.
    OperationModel::operation();
    EXPECT_FALSE(OperationModel::withString("DEPT.ID", conn.get())->entity()) << "no context, no column";
}

// Adding links between tables named by letters: the list after each step as "LEFT-RIGHT" words and
// its group numbers made relative (same letter, same group).
class JoinLinks : public QueryModel
{
protected:
    // Makes one table for each letter. They are not in the column map, so they have no columns,
    // and their links rest on the condition texts alone.
    void tables(SQLQuery &query, const QString &names)
    {
        for (const QChar c : names)
            byName[c] = table(query, QString(c));
    }
    // The pair is read by position, letter, dash, letter, so "A-B" gives the characters 0 and 2.
    // Both letters must have been passed to tables() before, or the lookup yields a null table.
    // The result is the link that holds the condition, which may be an older one, or null if the
    // link was refused.
    NEJoinLinkagePtr link(SQLQuery &query, const QString &pair, const QString &condition, int type = 0)
    {
        // "X = Y" becomes the operation X, "=", Y.
        const QStringList sides = condition.split(" = ");
        // A text without exactly one " = " gives an empty operation, which suits a natural join.
        const OperationModelPtr on = sides.size() == 2
                                         ? OperationModel::operationWithLeft(sides[0], sides[1], "=")
                                         : OperationModel::operation();
        return query.addJoinCondition(
            query.makeJoinConditionForTable(byName[pair[0]], byName[pair[2]], type, on));
    }
    // Real group numbers are not fixed, so the tests compare which links share a group and in what
    // order they stand.
    static QString layout(const SQLQuery &query)
    {
        QStringList words;
        QMap<uint64_t, QChar> groups;
        for (const NEJoinLinkagePtr &l : query.joinConditions) {
            // The right side of the assignment is evaluated before the map gets its new entry. The
            // first group therefore sees a size of 0 and becomes a, the second sees 1 and becomes
            // b.
            if (!groups.contains(l->groupID))
                groups[l->groupID] = QChar(char16_t(u'a' + groups.size()));
            words << QStringLiteral("%1-%2:%3")
                         .arg(l->leftTable()->name(), l->rightTable()->name())
                         .arg(groups[l->groupID]);
        }
        return words.join(' ');
    }
    // Filled by tables() and read by link(). A test that goes through several queries has to clear
    // it, or a letter could still lead to a table of the query before.
    QMap<QChar, NETablePtr> byName;
};

TEST_F(JoinLinks, GroupsStayContiguousTrees)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    tables(query, "ABCDEF");
    ASSERT_TRUE(link(query, "A-B", "A.X = B.X"));
    EXPECT_EQ(layout(query), "A-B:a");
    ASSERT_TRUE(link(query, "C-D", "C.X = D.X"));
    EXPECT_EQ(layout(query), "A-B:a C-D:b") << "unlinked tables start a group at the end";
    // B-C ties the two groups into one. The older links are rearranged so that each link after the
    // first starts from a table already in the chain: C-D brings C and D, C-B adds B, and B-A adds
    // A. For that the first link had to change its direction from A-B to B-A.
    ASSERT_TRUE(link(query, "B-C", "B.Y = C.Y"));
    EXPECT_EQ(layout(query), "C-D:a C-B:a B-A:a");
    EXPECT_TRUE(query.testAllClusteringConstrain());
    // The result is the number of links the table takes part in, not a yes or no: C stands in C-D
    // and C-B, which makes 2.
    EXPECT_EQ(query.isNETableParticipatedInJoin(byName['A']), 1);
    EXPECT_EQ(query.isNETableParticipatedInJoin(byName['C']), 2);
    EXPECT_EQ(query.isNETableParticipatedInJoin(byName['E']), 0);

    // B-A again with another condition: AND; the same operands again, in either order: refused.
    const NEJoinLinkagePtr again = link(query, "B-A", "B.W = A.W");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->condition()->stringValue(), "A.X = B.X AND B.W = A.W");
    EXPECT_FALSE(link(query, "A-B", "A.W = B.W"));
    EXPECT_FALSE(link(query, "A-B", "B.X = A.X"));
    EXPECT_FALSE(link(query, "A-B", "", 10)) << "a natural join between linked tables";
    // A cycle through the group merges into a link or is refused: never a fourth link among A-D.
    const NEJoinLinkagePtr merged = link(query, "A-C", "A.Z = C.Z");
    // Four tables connected as a tree need exactly three links. A fourth would close a cycle,
    // which a chain of JOINs cannot express, so the new condition has to go into an existing link.
    EXPECT_EQ(query.joinConditions.size(), 3);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged, query.joinConditions.last()) << "no A-C link: the group's last link, where C is in";
    EXPECT_EQ(merged->condition()->stringValue(), "A.X = B.X AND B.W = A.W AND A.Z = C.Z");
    ASSERT_TRUE(link(query, "E-F", "E.X = F.X"));
    EXPECT_EQ(layout(query), "C-D:a C-B:a B-A:a E-F:b");
}

// A condition closing a cycle stays inside its own group, on the link between its two tables when
// there is one, even when another group follows in the list.
TEST_F(JoinLinks, CycleConditionsStayInTheirGroup)
{
    // In the first row B and C have no link of their own, so the condition goes to A-C at index 1,
    // the last link of that group, where both tables are already joined. In the second row B-A is
    // the existing link A-B in reverse, so index 0 takes it, although other links of the group
    // follow.
    const struct
    {
        const char *tables;
        const char *links; // pairs and conditions, "|" between links
        const char *added, *condition;
        int receiver; // index of the link that takes the condition
        const char *written;
    } rows[] = {
        {"ABCDE", "A-B:A.X = B.X|A-C:A.Y = C.Y|D-E:D.Z = E.Z", "B-C", "B.W = C.W", 1,
         "FROM \"A\" INNER JOIN B ON A.X = B.X\n\t INNER JOIN C ON A.Y = C.Y AND B.W = C.W, \n\t\"D\" "
         "INNER JOIN \"E\" ON D.Z = E.Z"},
        {"ABCDEF", "A-B:A.X = B.X|A-C:A.Y = C.Y|B-F:B.V = F.V|D-E:D.Z = E.Z", "B-A", "A.W = B.W", 0,
         "FROM \"A\" INNER JOIN B ON A.X = B.X AND A.W = B.W\n\t INNER JOIN F ON B.V = F.V\n\t INNER JOIN C "
         "ON A.Y = C.Y, \n\t\"D\" INNER JOIN \"E\" ON D.Z = E.Z"},
    };
    for (const auto &r : rows) {
        SQLQuery query;
        query.m_lnkActiveDBConn = connectionOfType(3);
        byName.clear();
        tables(query, r.tables);
        // An entry is cut at its first colon: the part before it is the pair, and the rest is the
        // condition.
        for (const QString &entry : QString(r.links).split('|'))
            ASSERT_TRUE(link(query, entry.section(':', 0, 0), entry.section(':', 1))) << entry.toStdString();
        const QString before = layout(query);
        const NEJoinLinkagePtr merged = link(query, r.added, r.condition);
        ASSERT_TRUE(merged) << r.added;
        EXPECT_EQ(merged, query.joinConditions.at(r.receiver)) << r.added;
        // The condition changes a link's text but neither the order of the links nor their groups.
        EXPECT_EQ(layout(query), before);
        // The last link belongs to the other group. It must not receive the condition just because
        // it ends the whole list.
        EXPECT_EQ(query.joinConditions.last()->condition()->stringValue(), "D.Z = E.Z");
        // The text is built here, so this call has to come before stringValue after a change to
        // the model.
        query.updateAttributes();
        EXPECT_TRUE(query.stringValue().contains(r.written)) << query.stringValue().toStdString();
    }
}

TEST_F(JoinLinks, RemovingSplitsGroups)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    tables(query, "ABCD");
    link(query, "A-B", "A.X = B.X");
    link(query, "B-C", "B.X = C.X");
    link(query, "C-D", "C.X = D.X");
    EXPECT_EQ(layout(query), "A-B:a B-C:a C-D:a");
    // B-C is the only bridge between A-B and C-D. Without it the rest is no longer connected, so
    // the two links must get different group numbers.
    query.removeJoinConditionAtIndex(1);
    EXPECT_EQ(query.joinConditions.size(), 2);
    EXPECT_NE(query.joinConditions[0]->groupID, query.joinConditions[1]->groupID);
    EXPECT_TRUE(query.testAllClusteringConstrain());
    // Removes the links that D takes part in, here C-D, and leaves the other group alone.
    query.removeNETableParticipationInJoin(byName['D']);
    EXPECT_EQ(layout(query), "A-B:a");
}

TEST(JoinWords, ByServer)
{
    auto oracle = connectionOfType(3), pg = connectionOfType(2), mysql = connectionOfType(1),
         maria = connectionOfType(6);
    // Each row goes from the text to the type number and back to the words the server is given.
    // The way back uses one spelling per type, so LEFT JOIN returns as LEFT OUTER JOIN. The same
    // number may have different words on another server, which is why both directions need the
    // connection.
    const struct
    {
        const char *text;
        SQLConnection *conn;
        int type;
        const char *written;
    } rows[] = {
        {"FULL OUTER JOIN", oracle.get(), 0, "INNER JOIN"},
        {"FULL OUTER JOIN", pg.get(), 5, "FULL JOIN"},
        {"STRAIGHT_JOIN", mysql.get(), 4, "STRAIGHT_JOIN"},
        {"STRAIGHT_JOIN", maria.get(), 4, "STRAIGHT_JOIN"},
        {"STRAIGHT_JOIN", pg.get(), 0, "INNER JOIN"},
        {"LEFT JOIN", oracle.get(), 1, "LEFT OUTER JOIN"},
        {"NATURAL LEFT OUTER JOIN", oracle.get(), 11, "NATURAL LEFT JOIN"},
        {"JOIN", oracle.get(), 0, "INNER JOIN"},
        {"SOMETHING", oracle.get(), 0, "INNER JOIN"},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(JoinTypeFromString(r.text, r.conn), r.type) << r.text;
        EXPECT_EQ(StringFromQJoinType(JoinTypeFromString(r.text, r.conn), r.conn), r.written) << r.text;
    }
    // A number the server has no word for, or one that no join has, is written as INNER JOIN, so
    // the writer gets a usable word in either case.
    EXPECT_EQ(StringFromQJoinType(4, oracle.get()), "INNER JOIN");
    EXPECT_EQ(StringFromQJoinType(99, oracle.get()), "INNER JOIN");
    // Tells whether a join takes an ON condition: a full join does, a natural join does not.
    EXPECT_TRUE(JoinTypeHasExpression(5));
    EXPECT_FALSE(JoinTypeHasExpression(10));
}

TEST_F(QueryModel, WriterLaysOutTheSelect)
{
    // The example of the layout. Names are quoted by the server's rule above 3.23.5; the Oracle keyword
    // list that rule reads holds the one-letter words E and D, so there the aliases are quoted. A quoted
    // upper-case name is the same name to Oracle: the text means the same on both versions.
    struct Case
    {
        int version;
        QString text;
    };
    const Case cases[] = {
        {32305, "SELECT E.ENAME AS N, \n\tD.DNAME\nFROM EMP E LEFT OUTER JOIN DEPT D ON "
                "E.DEPTNO = D.DEPTNO\nWHERE E.SAL > 1000\nORDER BY N DESC"},
        {112040, "SELECT \"E\".ENAME AS N, \n\t\"D\".DNAME\nFROM EMP \"E\" LEFT OUTER JOIN DEPT \"D\" ON "
                 "E.DEPTNO = D.DEPTNO\nWHERE E.SAL > 1000\nORDER BY N DESC"},
    };
    for (const Case &c : cases) {
        // A new query for each version, with its connection set first, because the tables and
        // fields made below take it from there.
        SQLQuery query;
        query.m_lnkActiveDBConn = connectionOfType(3, c.version);
        const NETablePtr e = table(query, "EMP", "E"), d = table(query, "DEPT", "D");
        query.addJoinCondition(query.makeJoinConditionForTable(
            e, d, 1, OperationModel::withString("E.DEPTNO = D.DEPTNO", nullptr, false)));
        NESelectedFieldPtr name =
            query.addField(NamedEntity::entityWithPath("E.ENAME", query.m_lnkActiveDBConn.get()));
        // The next line uses the pointer, so a refused field has to end the test here.
        ASSERT_TRUE(name);
        name->alias = "N";
        ASSERT_TRUE(query.addField(NamedEntity::entityWithPath("D.DNAME", query.m_lnkActiveDBConn.get())));
        query.selectionCriterion = OperationModel::withString("E.SAL > 1000", nullptr, false);
        // The sort entry holds the same object as the select list. Its alias was set above, so
        // ORDER BY writes N and not E.ENAME.
        query.sortingPreference.append({name, "DESC"});
        query.updateAttributes();
        EXPECT_EQ(query.stringValue().toStdString(), c.text.toStdString()) << c.version;
        // The longer chain is checked once, with the version whose text has no quotes.
        if (c.version != 32305)
            continue;
        // A second link of the group continues the chain on a line of its own.
        const NETablePtr l = table(query, "LOC", "L");
        // D is already in the group of the first link, so this one continues that chain and does
        // not start a new one after a comma.
        query.addJoinCondition(query.makeJoinConditionForTable(
            d, l, 1, OperationModel::withString("D.LOC_ID = L.ID", nullptr, false)));
        query.updateAttributes();
        EXPECT_TRUE(query.stringValue().contains("FROM EMP E LEFT OUTER JOIN DEPT D ON E.DEPTNO = "
                                                 "D.DEPTNO\n\t LEFT OUTER JOIN LOC L ON D.LOC_ID = L.ID\n"))
            << query.stringValue().toStdString();
    }
}

TEST_F(QueryModel, WriterEdgeCases)
{
    const auto written = [](SQLQuery &query) {
        query.updateAttributes();
        return query.stringValue();
    };
    SQLQuery empty;
    empty.m_lnkActiveDBConn = connectionOfType(3);
    // A model with nothing in it gives an empty text and not a lone SELECT. DISTINCT alone is
    // enough to start one.
    EXPECT_EQ(written(empty), "");
    empty.isDistinct = true;
    EXPECT_EQ(written(empty), "SELECT DISTINCT ");

    SQLQuery twoTables;
    twoTables.m_lnkActiveDBConn = connectionOfType(3);
    table(twoTables, "EMP");
    table(twoTables, "DEPT");
    EXPECT_EQ(written(twoTables), "SELECT \nFROM EMP, DEPT") << "no asterisk is added";

    SQLQuery noTable;
    noTable.m_lnkActiveDBConn = connectionOfType(3);
    noTable.addField(NESelectedField::entityWithComplexExpression("1", noTable.m_lnkActiveDBConn.get()));
    noTable.selectionCriterion = OperationModel::withString("X = 1", nullptr, false);
    EXPECT_EQ(written(noTable), "SELECT 1") << "no FROM, so no WHERE";

    SQLQuery chainAndTable;
    chainAndTable.m_lnkActiveDBConn = connectionOfType(3);
    const NETablePtr a = table(chainAndTable, "EMP"), b = table(chainAndTable, "DEPT");
    table(chainAndTable, "LOC");
    // Type 10 is the natural join, which needs no condition, so null is allowed. The loose table
    // LOC follows after a comma on its own line, while the two unlinked tables further up share
    // one line.
    chainAndTable.addJoinCondition(chainAndTable.makeJoinConditionForTable(a, b, 10, nullptr));
    EXPECT_EQ(written(chainAndTable), "SELECT \nFROM EMP NATURAL JOIN DEPT, \n\tLOC")
        << "no ON for a natural join";

    // Quoting depends on the version: a lower-case Oracle name is quoted above 3.23.5.
    for (const auto &[version, text] : {std::pair<int, const char *>{32305, "SELECT \nFROM emp"},
                                        std::pair<int, const char *>{32306, "SELECT \nFROM \"emp\""}}) {
        // The two versions lie on either side of the limit: 32305 is the last without quotes and
        // 32306 the first with them. The quotes inside the given name keep it in lower case and
        // are not part of it, as the first text shows.
        SQLQuery lower;
        lower.m_lnkActiveDBConn = connectionOfType(3, version);
        lower.addTableWithKnownFieldNames(
            NETable::tableWithName("\"emp\"", nullptr, lower.m_lnkActiveDBConn.get()), {});
        EXPECT_EQ(written(lower), text) << version;
    }
}

TEST_F(QueryModel, ReadingThroughTheAnalyser)
{
    // Storage and connection have to be set before representsACorrectModel, which reads the text
    // and fills the model. The version 32305 keeps names unquoted, so the texts written back can
    // be compared directly.
    const auto read = [](SQLQuery &query, int type, const QString &text) {
        query.m_lnkActiveDBConn = connectionOfType(type, 32305);
        query.setLinkedStorage(std::make_shared<QString>(text));
        return query.representsACorrectModel();
    };
    SQLQuery query;
    EXPECT_FALSE(read(query, 3, "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL")) << "several statements";
    EXPECT_FALSE(read(query, 3, "UPDATE EMP SET SAL = 1")) << "not a query";
    EXPECT_FALSE(read(query, 3, "SELECT * FROM EMP E E E")) << "a syntax error";
    // A refused statement leaves no tables behind, so a caller does not get half a model.
    EXPECT_TRUE(query.referenceTables.isEmpty());
    EXPECT_FALSE(read(query, 9, "SELECT ENAME FROM EMP")) << "no dialect";

    // What the analyser refuses or reads only in part is no model: written back, a part read as the whole
    // would replace the statement by another.
    struct Unread
    {
        int type;
        const char *text, *why;
    } unread[] = {
        {3, "WITH W AS (SELECT ENAME FROM EMP) SELECT ENAME FROM W", "a WITH clause"},
        {3, "SELECT ENAME, ROW_NUMBER() OVER (ORDER BY SAL) FROM EMP", "an analytic function"},
        {3, "SELECT ENAME FROM EMP WHERE SAL > 1 UNION SELECT DNAME FROM DEPT", "a set operator"},
        {3, "SELECT ENAME FROM EMP E UNION ALL SELECT DNAME FROM DEPT", "UNION ALL after an alias"},
        {3, "SELECT ENAME FROM (SELECT ENAME FROM EMP) E UNION SELECT DNAME FROM DEPT",
         "a set operator after a derived table"},
        {2, "SELECT ename FROM emp INTERSECT SELECT dname FROM dept", "INTERSECT"},
        {4, "SELECT ENAME FROM EMP EXCEPT SELECT DNAME FROM DEPT", "EXCEPT"},
        {5, "SELECT ENAME FROM EMP UNION SELECT DNAME FROM DEPT", "UNION"},
        {1, "SELECT ENAME FROM EMP WHERE SAL > 1 UNION SELECT DNAME FROM DEPT", "UNION"},
        {3, "SELECT E.ENAME FROM (SELECT ENAME FROM EMP) E", "a derived table"},
        {3, "SELECT ENAME FROM EMP@REMOTE", "a table over a database link"},
        {3, "SELECT ENAME FROM EMP PARTITION (P1)", "a partition of a table"},
        {3, "SELECT E.ENAME, D.DNAME FROM EMP E JOIN (SELECT * FROM DEPT) D ON E.DEPTNO = D.DEPTNO",
         "a derived table in a join"},
        {3, "SELECT SYSDATE FROM DUAL", "DUAL, which the analyser gives no name"},
        {3, "SELECT EMP.ENAME FROM EMP FULL OUTER JOIN DEPT ON EMP.DEPTNO = DEPT.DEPTNO",
         "FULL OUTER JOIN, read as EMP aliased FULL and an OUTER JOIN"},
        {1, "SELECT EMP.ENAME FROM EMP FULL OUTER JOIN DEPT ON EMP.DEPTNO = DEPT.DEPTNO",
         "FULL OUTER JOIN in MySQL text"},
        {3, "SELECT ENAME FROM EMP GROUP BY ENAME ORDER BY ENAME LIMIT 5",
         "a LIMIT, which the model keeps not"},
        {2, "SELECT ename FROM emp LIMIT 5 OFFSET 2", "LIMIT and OFFSET"},
        {2, "SELECT ename IS DISTINCT FROM dname FROM emp",
         "a query the analyser ended too early, at another FROM"},
        {3, "SELECT ENAME FROM EMP GROUP BY ENAME FOR UPDATE", "a FOR UPDATE after the block read"},
        {3, "SELECT ENAME, ORDER X FROM EMP", "a comma before ORDER that is no ORDER BY"},
        {3, "SELECT ENAME FROM EMP WHERE SAL > 1 FOR UPDATE OF SAL NOWAIT",
         "a FOR UPDATE inside the block read"},
        {3, "SELECT /*+ FULL(E) */ E.ENAME FROM EMP E", "an optimizer hint"},
        {3, "SELECT --+ FULL(E)\n E.ENAME FROM EMP E", "a hint in a line comment"},
        {1, "SELECT /*+ BKA(EMP) */ ENAME FROM EMP", "a MySQL optimizer hint"},
        {1, "SELECT /*!40001 SQL_NO_CACHE */ ENAME FROM EMP", "a version comment the server runs"},
        {1, "SELECT HIGH_PRIORITY ENAME FROM EMP", "a select option"},
        {2, "SELECT ename FROM emp FOR UPDATE", "a PostgreSQL FOR UPDATE"},
        {2, "SELECT ename FROM emp FOR SHARE NOWAIT", "FOR SHARE"},
        {2, "SELECT ename FROM emp FETCH FIRST 3 ROWS ONLY", "FETCH FIRST"},
        {5, "SELECT TOP 5 ENAME FROM EMP", "TOP"},
    };
    // Every row gets a new query. With a shared one, tables left by an earlier row could hide or
    // fake a result.
    for (const Unread &u : unread) {
        SQLQuery fresh;
        EXPECT_FALSE(read(fresh, u.type, u.text)) << u.why;
        EXPECT_TRUE(fresh.referenceTables.isEmpty()) << u.why;
    }
    // Blanks, comments and a semicolon after the query are no text the model misses, nor a word of a
    // dropped clause in a string, a quoted name or a sub-query.
    for (const auto &[type, text] :
         {std::pair<int, const char *>{1, "SELECT ENAME FROM EMP; -- all of them"},
          std::pair<int, const char *>{2, "SELECT ename FROM emp /* all */ ;"},
          std::pair<int, const char *>{3, "SELECT ENAME FROM EMP ORDER BY ENAME;\n"},
          std::pair<int, const char *>{3,
                                       "SELECT ENAME FROM EMP WHERE JOB = 'FOR UPDATE' /* not + a hint */"},
          std::pair<int, const char *>{3, "SELECT \"FOR\" FROM EMP"},
          std::pair<int, const char *>{
              5, "SELECT ENAME FROM EMP WHERE DEPTNO IN (SELECT TOP 1 DEPTNO FROM DEPT)"}}) {
        SQLQuery fresh;
        EXPECT_TRUE(read(fresh, type, text)) << text;
        // Exactly one table also shows that the DEPT inside the sub-query was not taken for a
        // table of the outer FROM.
        EXPECT_EQ(fresh.referenceTables.size(), 1) << text;
    }
    // A query in a condition is no part of a compound one.
    SQLQuery nested;
    ASSERT_TRUE(
        read(nested, 3,
             "SELECT ENAME FROM EMP WHERE DEPTNO IN (SELECT DEPTNO FROM DEPT UNION SELECT 1 FROM DUAL)"));
    ASSERT_EQ(nested.referenceTables.size(), 1);
    EXPECT_EQ(std::static_pointer_cast<NETable>(nested.referenceTables[0])->originalName(), "EMP");

    ASSERT_TRUE(read(query, 3, "SELECT E.ENAME AS N, SUM(SAL), E.ENAME FROM EMP E ORDER BY N DESC, SAL"));
    ASSERT_EQ(query.referenceTables.size(), 1);
    const auto emp = std::static_pointer_cast<NETable>(query.referenceTables[0]);
    EXPECT_EQ(emp->originalName(), "EMP");
    EXPECT_EQ(emp->name(), "E");
    ASSERT_EQ(query.projectionFields.size(), 3);
    // The list holds plain entity pointers. The cast is valid because its entries are selected
    // fields, and a complex expression is one too.
    const auto *n = static_cast<NESelectedField *>(query.projectionFields[0].get());
    // The name stays that of the column; the alias is kept beside it and does not replace it as it
    // does for a table.
    EXPECT_EQ(n->name(), "ENAME");
    EXPECT_EQ(n->alias, "N");
    EXPECT_TRUE(n->fSortInOrderByStmt);
    EXPECT_TRUE(query.projectionFields[1]->isComplexExpression());
    EXPECT_EQ(query.projectionFields[1]->name(), "SUM(SAL)");
    EXPECT_TRUE(query.projectionFields[2]->isComplexExpression()) << "the second ENAME is its text";
    ASSERT_EQ(query.sortingPreference.size(), 2);
    // This compares pointers: ORDER BY N was resolved to the very object in the select list, so a
    // later change of its alias reaches both places.
    EXPECT_EQ(query.sortingPreference[0].value1, query.projectionFields[0]);
    EXPECT_EQ(query.sortingPreference[0].value2, "DESC");
    // SAL occurs in the select list just inside the text SUM(SAL), which is not a column, so the
    // sort gets an entity of its own.
    EXPECT_EQ(query.sortingPreference[1].value1->name(), "SAL") << "a column that is not selected";
    // The statement names no direction here; the reader fills in ASC, so the field is not empty.
    EXPECT_EQ(query.sortingPreference[1].value2, "ASC");

    // The same query object is read again. The new statement replaces the tables, fields and links
    // of the one before.
    ASSERT_TRUE(read(query, 3, "SELECT D.DNAME FROM EMP E NATURAL JOIN DEPT D"));
    ASSERT_EQ(query.joinConditions.size(), 1);
    EXPECT_EQ(query.joinConditions[0]->joinWords(), "NATURAL JOIN");
    ASSERT_TRUE(read(query, 3, "SELECT D.DNAME FROM EMP E JOIN DEPT D ON E.DEPTNO"));
    EXPECT_TRUE(query.joinConditions.isEmpty()) << "a single column is no condition";
    ASSERT_TRUE(
        read(query, 3,
             "SELECT E.ENAME FROM EMP E LEFT JOIN DEPT D ON E.DEPTNO = D.DEPTNO WHERE E.SAL > 10 GROUP BY "
             "E.ENAME HAVING COUNT(*) > 1"));
    ASSERT_EQ(query.joinConditions.size(), 1);
    EXPECT_EQ(query.joinConditions[0]->condition()->stringValue(), "E.DEPTNO = D.DEPTNO");
    EXPECT_EQ(query.selectionCriterion->stringValue(), "E.SAL > 10");
    EXPECT_EQ(query.groupByCriterion->stringValue(), "E.ENAME");
    EXPECT_EQ(query.groupingCriterion->stringValue(), "COUNT(*) > 1");
    query.updateAttributes();
    // updateAttributes writes into the linked text itself. The statement comes back in the
    // writer's form: LEFT JOIN has become LEFT OUTER JOIN and each clause stands on its own line.
    EXPECT_EQ(*query.linkedStorage(),
              "SELECT E.ENAME\nFROM EMP E LEFT OUTER JOIN DEPT D ON E.DEPTNO = D.DEPTNO\n"
              "WHERE E.SAL > 10\nGROUP BY E.ENAME\nHAVING COUNT(*) > 1");
    // Read back, the written text gives the same model.
    SQLQuery again;
    // Writing must be stable: once a text has the writer's form, reading and writing it again may
    // not change a character.
    ASSERT_TRUE(read(again, 3, *query.linkedStorage()));
    again.updateAttributes();
    EXPECT_EQ(*again.linkedStorage(), *query.linkedStorage());

    SQLQuery maria;
    EXPECT_TRUE(read(maria, 6, "SELECT `ENAME` FROM EMP")) << "MariaDB reads as MySQL";

    // An empty text: not correct, the links go, the rest stays.
    EXPECT_FALSE(read(query, 3, ""));
    EXPECT_TRUE(query.joinConditions.isEmpty());
    // The two tables are EMP and DEPT of the last statement that was read.
    EXPECT_EQ(query.referenceTables.size(), 2);
}

TEST_F(QueryModel, RemovingATableTakesItsLinksColumnsAndSorts)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    // Unlike the table() helper, addTable gets the columns itself, through the maker that the
    // fixture has installed.
    ASSERT_TRUE(query.addTable(NETable::tableWithName("EMP", nullptr, query.m_lnkActiveDBConn.get())));
    // The refused second EMP must not add its columns either, so 4 are available below and not 8.
    EXPECT_FALSE(query.addTable(NETable::tableWithName("EMP", nullptr, query.m_lnkActiveDBConn.get())));
    EXPECT_EQ(query.availableFields.size(), 4) << "columns from the table reader";
    const NETablePtr dept = table(query, "DEPT");
    const auto emp = std::static_pointer_cast<NETable>(query.referenceTables[0]);
    query.addJoinCondition(query.makeJoinConditionForTable(
        emp, dept, 0, OperationModel::withString("EMP.DEPTNO = DEPT.DEPTNO", nullptr, false)));
    query.ProjectAllFields();
    EXPECT_EQ(query.projectionFields.size(), 7) << "DEPTNO of both tables and the others";
    EXPECT_FALSE(query.addField(NamedEntity::entityWithPath("EMP.ENAME", query.m_lnkActiveDBConn.get())))
        << "selected";
    // EMP was added first and SAL is its third column, so it stands at index 2 of the select list.
    auto *sal = static_cast<NESelectedField *>(query.projectionFields[2].get());
    // The flag on the field and the entry in the sort list belong together, so the test sets both
    // by hand, as reading a statement would.
    sal->fSortInOrderByStmt = true;
    query.sortingPreference.append({query.projectionFields[2], "ASC"});
    ASSERT_TRUE(query.removeTable(emp));
    EXPECT_TRUE(query.joinConditions.isEmpty());
    EXPECT_TRUE(query.sortingPreference.isEmpty());
    // Of the 7 selected columns the 4 of EMP are gone, and the 3 of DEPT remain.
    EXPECT_EQ(query.projectionFields.size(), 3);
    EXPECT_EQ(query.availableFields.size(), 3);
    EXPECT_EQ(query.referenceTables.size(), 1);
    EXPECT_FALSE(query.removeTable(emp));
}

} // namespace

namespace {

// Parses one SELECT with the grammar of the query's connection and returns its tree. A tree may
// exist although just the start of the text matched, so the parser is also asked whether it
// reached the end. That answer belongs to the last parse and has to be read before the next one.
NamedValuePtr selectTree(const SQLQuery &query, const QString &text)
{
    BNFParser &parser = BNFParser::GetDefaultParser(query.m_lnkActiveDBConn.get());
    NamedValuePtr tree = parser.parseSentence(text, "<SELECT stmt>");
    EXPECT_TRUE(tree && parser.parseMatchedWholeSentence()) << text.toStdString();
    return tree;
}

} // namespace

TEST_F(QueryModel, ParseTreesFillTablesSelectListAndClauses)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    // This route fills the model from a parse tree and not through the query analyser. The
    // unquoted emp becomes EMP and the quoted "Dept" keeps its letters, while the alias e stays as
    // typed.
    query.interpretParseTree(selectTree(query,
                                        "SELECT ENAME, SUM(SAL), 5, UPPER(ENAME), SAL AS PAY FROM emp e "
                                        "LEFT JOIN \"Dept\" D ON e.DEPTNO = D.DEPTNO WHERE SAL > 1 "
                                        "GROUP BY ENAME HAVING SUM(SAL) > 2 ORDER BY ENAME DESC, SAL"));
    EXPECT_TRUE(query.m_fSelectStmt);
    ASSERT_EQ(query.referenceTables.size(), 2);
    EXPECT_EQ(std::static_pointer_cast<NETable>(query.referenceTables[0])->originalName(), "EMP");
    EXPECT_EQ(query.referenceTables[0]->name(), "e");
    EXPECT_EQ(std::static_pointer_cast<NETable>(query.referenceTables[1])->originalName(), "Dept");
    // The joined columns are not attributed to their tables on this route, so no link results.
    EXPECT_TRUE(query.joinConditions.isEmpty());

    QStringList items;
    for (const NamedEntityPtr &entity : query.projectionFields) {
        const auto *field = static_cast<const NESelectedField *>(entity.get());
        // The three parts are the shown text, the aggregate and the alias. A dash marks a null
        // alias, so that it can be told from an empty one.
        items << QString("%1|%2|%3")
                     .arg(field->stringValue(), field->aggregate, field->alias.isNull() ? "-" : field->alias);
    }
    // Known columns resolve to their table; constants and other functions stay expressions.
    EXPECT_EQ(items,
              QStringList({"e.ENAME||ENAME", "SUM(e.SAL)|SUM|", "5||-", "UPPER(ENAME)||-", "PAY||PAY"}));
    // In WHERE the bare SAL was resolved to the column of e; the HAVING text below keeps SAL as it
    // was written.
    EXPECT_EQ(query.selectionCriterion->stringValue(), "e.SAL > 1");
    EXPECT_EQ(query.groupByCriterion->stringValue(), "");
    EXPECT_EQ(query.groupingCriterion->stringValue(), "SUM(SAL) > 2");
    ASSERT_EQ(query.sortingPreference.size(), 2);
    EXPECT_EQ(query.sortingPreference[0].value2, "DESC");
    EXPECT_EQ(query.sortingPreference[1].value2, "ASC");
}

// An item with operators is read whole: a complex expression of its text, with its alias.
TEST_F(QueryModel, ParseTreeItemsWithOperatorsBecomeExpressions)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    // The three items cover an operator between operands, an expression with an alias, and a
    // leading sign. The text of an item is put together from its parts with blanks, so SAL*2 is
    // shown as SAL * 2.
    query.interpretParseTree(selectTree(query, "SELECT SAL*2, A+B AS C, -A FROM emp"));
    QStringList items;
    for (const NamedEntityPtr &entity : query.projectionFields) {
        const auto *field = static_cast<const NESelectedField *>(entity.get());
        items << QString("%1|%2").arg(field->stringValue(), field->alias.isNull() ? "-" : field->alias);
    }
    EXPECT_EQ(items, QStringList({"SAL * 2|-", "C|C", "- A|-"})); // an aliased item shows its alias
}

TEST_F(QueryModel, ParseTreeOperationsKeepTheirOperatorsAndParents)
{
    SQLQuery query;
    query.m_lnkActiveDBConn = connectionOfType(3);
    BNFParser &parser = BNFParser::GetDefaultParser(query.m_lnkActiveDBConn.get());
    const NamedValuePtr tree = parser.parseSentence("A = 1 AND NOT B < 2", "<BOOL-expr>");
    ASSERT_TRUE(tree && parser.parseMatchedWholeSentence());
    // With null for both lists no name resolves to a column, so A and B stay texts. The call has
    // to come before the tree is read, as a context from earlier would otherwise still apply.
    OperationModel::prepareParsingParseTreeOperationForOperandTag("entity", nullptr, nullptr);
    ParseTreeEnumerator enumerator(tree->children().front());
    const OperationModelPtr operation = OperationModel::operationFromParseTree(enumerator);
    ASSERT_TRUE(operation->isStructured());
    // AND binds more loosely than the comparisons and NOT, so it is the top of the structure and
    // each side becomes an operation of its own.
    EXPECT_EQ(itselfOrItsStringValue(*operation->objectForKey("op")), "AND");
    const auto left = std::get<OperationModelPtr>(*operation->objectForKey("left"));
    EXPECT_EQ(left->parent(), operation.get());
    EXPECT_EQ(left->stringValue(), "A = 1");
    const auto right = std::get<OperationModelPtr>(*operation->objectForKey("right"));
    EXPECT_EQ(right->stringValue(), "NOT B < 2");
    // A prefix operator has no left operand. The key is then missing altogether, so test the
    // result before using it.
    EXPECT_FALSE(right->objectForKey("left"));
    EXPECT_EQ(itselfOrItsStringValue(*right->objectForKey("op")), "NOT");
}

TEST(ParenthesesInJoins, FlattenOnlyWhenTheJoinOrderStays)
{
    // Joins are read from left to right, so parentheses around the first join change nothing. Each
    // one is replaced by a blank, which keeps the text's length and the position of the other
    // words. The parentheses in WHERE are no part of a join and stay.
    QString text = "SELECT * FROM (A JOIN B ON X) JOIN C ON Y WHERE (Z)";
    EXPECT_EQ(RemoveParenthesesInJoins(text, nullptr), 0);
    EXPECT_EQ(text, "SELECT * FROM  A JOIN B ON X  JOIN C ON Y WHERE (Z)");
    // Here B and C are joined first. Without the parentheses A and B would be, so the function
    // returns -1 and leaves the text untouched.
    text = "SELECT * FROM A JOIN (B JOIN C ON X) ON Y";
    EXPECT_EQ(RemoveParenthesesInJoins(text, nullptr), -1);
    EXPECT_EQ(text, "SELECT * FROM A JOIN (B JOIN C ON X) ON Y");
    text = "SELECT * FROM (A, B) JOIN C ON Y";
    EXPECT_EQ(RemoveParenthesesInJoins(text, nullptr), -1);
    // The result 0 also covers a text with nothing to remove, with or without a FROM; it is not a
    // count of removed pairs.
    text = "SELECT * FROM A JOIN B ON X, C JOIN D ON Y";
    EXPECT_EQ(RemoveParenthesesInJoins(text, nullptr), 0);
    text = "SELECT 1";
    EXPECT_EQ(RemoveParenthesesInJoins(text, nullptr), 0);
    EXPECT_EQ(text, "SELECT 1");
}
