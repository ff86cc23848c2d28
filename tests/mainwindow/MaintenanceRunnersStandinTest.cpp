// The maintenance statements on the stand-in server and the runners that apply a maintenance word
// to the selected rows: ascending row order, other kinds passed over, the first failure ends the
// run after its alert, one list refresh after any success, one materialized view redrawn instead.

#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "access/SQLResult.h"
#include "mainwindow/commands/ResourceActions.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmView_oracle.h"

#include <gtest/gtest.h>

namespace {

// The focused list as the runner sees it.
class RecordingHost : public MaintenanceRunnerHost
{
public:
    // Accepts by plain equality, so a runner gets past the guard when guardType equals the type id
    // it asks about. With guardType 1 a table runner proceeds; with 4 it is turned away whatever
    // the rows hold.
    bool guardAccepts(int typeId) const override { return guardType == typeId; }
    QList<std::shared_ptr<TAdmObject>> selectedRowObjects() const override { return rows; }
    // Records instead of reloading, so a test can tell no refresh from one and from several, and
    // see which action was asked for.
    void refresh(const QString &action) override { refreshes << action; }
    void reloadRow(const std::shared_ptr<TAdmObject> &object) override { reloaded << object; }

    // Type ids used in these tests: 1 table, 4 view, 5 routine, 55 index, 56 materialized view.
    int guardType = 0;
    QList<std::shared_ptr<TAdmObject>> rows;
    QStringList refreshes;
    QList<std::shared_ptr<TAdmObject>> reloaded;
};

// Each test calls scott() first: it fills server and schema, which are null until then and which
// the other helpers dereference.
class MaintenanceOnStandin : public OracleServerOnStandin
{
protected:
    // Statements run in the given order, so a table must precede its indexes and views. A refused
    // one is reported but does not stop the rest. The result tells only whether the schema was
    // found and its tables were read, which is why callers wrap it in ASSERT_TRUE.
    bool scott(std::initializer_list<const char *> statements)
    {
        server = open(kBanner112);
        schema = activeSchema(server, "SCOTT");
        for (const char *statement : statements)
            EXPECT_EQ(run(statement), "") << statement;
        // The tables are read after the statements have run, so that table() can find the ones
        // just created.
        return schema && schema->RealGetTables(false, true);
    }
    QString run(const QString &statement) { return runStatement(*server, statement); }
    // The first column of the first row, "" for none.
    QString firstValue(const QString &statement)
    {
        std::unique_ptr<SQLResult> result = server->sqlConnection()->queryString(statement);
        const QVariant row = result ? result->fetchRowAsArray() : QVariant();
        // A missing result, a missing row and a NULL value all end as "": an invalid QVariant
        // gives an empty list, and value(0) of that gives another invalid QVariant.
        return row.toList().value(0).toString();
    }
    std::shared_ptr<TAdmTable_oracle> table(const char *name)
    {
        return std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
    }
    const MaintenanceRunner &runner(const char *name)
    {
        const MaintenanceRunner *found = MaintenanceRunnerNamed(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

} // namespace

TEST_F(MaintenanceOnStandin, IndexAndViewMaintenanceNeedTheirObject)
{
    ASSERT_TRUE(scott({"CREATE TABLE EMP (EMPNO NUMBER(4), SAL NUMBER(7,2))",
                       "CREATE INDEX EMP_SAL ON EMP (SAL)", "CREATE VIEW EMPS AS SELECT EMPNO FROM EMP"}));
    // An empty answer means the statement succeeded. The refusals cover an absent name, a name
    // that belongs to another kind of object (EMP is a table, neither index nor view) and an
    // unknown owner.
    const struct
    {
        const char *statement, *answer;
    } cases[] = {
        {"ALTER INDEX EMP_SAL REBUILD", ""},
        {"ALTER INDEX SCOTT.EMP_SAL UNUSABLE", ""},
        {"alter index \"SCOTT\".\"EMP_SAL\" coalesce", ""},
        {"ALTER INDEX EMP_SAL COMPUTE STATISTICS", ""},
        {"ALTER INDEX NO_SUCH REBUILD", "ORA-01418: specified index does not exist"},
        {"ALTER INDEX EMP REBUILD", "ORA-01418: specified index does not exist"},
        {"ALTER INDEX NOBODY.EMP_SAL REBUILD", "ORA-01418: specified index does not exist"},
        {"ALTER VIEW EMPS COMPILE", ""},
        {"ALTER VIEW SCOTT.EMPS COMPILE", ""},
        {"ALTER VIEW NO_SUCH COMPILE", "ORA-00942: table or view does not exist"},
        {"ALTER VIEW EMP COMPILE", "ORA-00942: table or view does not exist"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(run(c.statement), c.answer) << c.statement;
    // The index is still there and still renames.
    EXPECT_EQ(run("ALTER INDEX EMP_SAL RENAME TO EMP_SAL2"), "");
    EXPECT_EQ(
        firstValue("SELECT COUNT(*) FROM ALL_INDEXES WHERE OWNER = 'SCOTT' AND INDEX_NAME = 'EMP_SAL2'"),
        "1");
}

TEST_F(MaintenanceOnStandin, ModelObjectsRunTheirWordsOnTheirQuotedNames)
{
    ASSERT_TRUE(scott({"CREATE TABLE EMP (EMPNO NUMBER(4), SAL NUMBER(7,2))",
                       "CREATE INDEX EMP_SAL ON EMP (SAL)", "CREATE VIEW EMPS AS SELECT EMPNO FROM EMP",
                       "CREATE PROCEDURE RAISE_SAL AS BEGIN NULL; END;"}));
    // The objects are built by hand rather than loaded, so they carry only a holder and, for the
    // index, a connection. The loop below gives them their names.
    auto index = std::make_shared<TAdmIndex_oracle>();
    index->setHolder(schema);
    index->setConnection(schema->sharedConnection());
    auto view = std::make_shared<TAdmView_oracle>();
    view->initWithHolder(schema);
    auto routine = std::make_shared<TAdmStoredProc_oracle>();
    routine->setHolder(schema);
    // As the schema's loader leaves it.
    routine->setProcedureType("PROCEDURE");
    // The name setter is kept per row because the loop renames each object twice, first to an
    // existing name and then to GONE. The first two rows share one index object, so the second
    // must restore the name the first one spoiled.
    struct Row
    {
        int typeId;
        std::shared_ptr<TAdmObject> object;
        std::function<void(const char *)> name;
        const char *word;
    } rows[] = {
        {55, index, [&](const char *n) { index->setName(n); }, "REBUILD"},
        {55, index, [&](const char *n) { index->setName(n); }, "COMPUTE STATISTICS"},
        {4, view, [&](const char *n) { view->setName(n); }, "COMPILE"},
        {5, routine, [&](const char *n) { routine->setName(n); }, "COMPILE DEBUG"},
    };
    // Runs parallel to rows: entry i is the existing object that row i alters, hence EMP_SAL
    // twice.
    const char *names[] = {"EMP_SAL", "EMP_SAL", "EMPS", "RAISE_SAL"};
    for (size_t i = 0; i < std::size(rows); ++i) {
        rows[i].name(names[i]);
        // Starts false, so finding it true afterwards proves that the call set it.
        bool ofKind = false;
        EXPECT_TRUE(AlterObjectOfKind(rows[i].typeId, *rows[i].object, rows[i].word, &ofKind))
            << rows[i].word;
        EXPECT_TRUE(ofKind);
        // The same word on a name that is not there: the server's error in an alert, NO.
        rows[i].name("GONE");
        // Created after the successful call and anew in each pass, so the alert it waits for
        // belongs to the failing word.
        korvane::test::AlertCatcher alerts;
        EXPECT_FALSE(AlterObjectOfKind(rows[i].typeId, *rows[i].object, rows[i].word, &ofKind))
            << rows[i].word;
        EXPECT_TRUE(alerts.waitFor(1));
        EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-")) << alerts.texts().join(" ").toStdString();
    }
    // An object of another kind is not altered.
    bool ofKind = true;
    // Type 1 asks for a table while the object is a view. The flag starts true here, so the false
    // below was written by the call.
    EXPECT_FALSE(AlterObjectOfKind(1, *view, "MOVE", &ofKind));
    EXPECT_FALSE(ofKind);
}

TEST_F(MaintenanceOnStandin, ARunStopsAtTheFirstFailureAndRefreshesOnce)
{
    ASSERT_TRUE(scott({"CREATE TABLE BONUS (ID NUMBER)", "CREATE TABLE DEPT (ID NUMBER)",
                       "CREATE TABLE EMP (ID NUMBER)", "CREATE VIEW EMPS AS SELECT ID FROM EMP"}));
    // Fetched before DEPT is dropped: the model object outlives the server's table, which is how
    // the run meets a row that fails.
    auto bonus = table("BONUS"), dept = table("DEPT"), emp = table("EMP");
    ASSERT_TRUE(bonus && dept && emp);
    auto view = std::make_shared<TAdmView_oracle>();
    view->initWithHolder(schema);
    view->setName("EMPS");
    // Asks the server's dictionary, not the model object, so it shows which tables the statement
    // really reached.
    const auto tableLock = [&](const char *name) {
        return firstValue(
            QString("SELECT TABLE_LOCK FROM ALL_TABLES WHERE TABLE_NAME = '%1'").arg(name).toUtf8());
    };
    // The second table has been dropped since the list was read.
    ASSERT_EQ(run("DROP TABLE DEPT PURGE"), "");
    RecordingHost host;
    host.guardType = 1;
    // BONUS is altered, the view is passed over, DEPT fails and EMP is never reached. The mixed
    // order lets one run show all three rules.
    host.rows = {bonus, view, dept, emp};
    {
        korvane::test::AlertCatcher alerts;
        // Counts the rows altered, here BONUS alone; neither the skipped view nor the failed DEPT
        // adds to it.
        EXPECT_EQ(RunMaintenance(runner("TableRightClickAction:"), "DISABLE TABLE LOCK", host), 1);
        EXPECT_TRUE(alerts.waitFor(1));
        EXPECT_EQ(alerts.texts().size(), 1);
        EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-00942")) << alerts.texts().join(" ").toStdString();
    }
    // The earlier success still earns its refresh although the run ended in a failure.
    EXPECT_EQ(host.refreshes, QStringList{"RefreshTable:"});
    EXPECT_EQ(tableLock("BONUS"), "DISABLED");
    EXPECT_EQ(tableLock("EMP"), "ENABLED") << "the row after the failure is not visited";

    // The first one failing: one alert, no refresh.
    host.refreshes.clear();
    // BONUS is left out, being DISABLED already. EMP is still ENABLED, so it would show if the run
    // went on past DEPT.
    host.rows = {dept, emp};
    {
        korvane::test::AlertCatcher alerts;
        EXPECT_EQ(RunMaintenance(runner("TableRightClickAction:"), "DISABLE TABLE LOCK", host), 0);
        EXPECT_TRUE(alerts.waitFor(1));
    }
    EXPECT_TRUE(host.refreshes.isEmpty());
    EXPECT_EQ(tableLock("EMP"), "ENABLED");

    // The guard's row is a view: the table word runs nowhere.
    host.guardType = 4;
    host.rows = {emp};
    // The selected row is a table the word could alter, so the zero comes from the guard and not
    // from the row's kind.
    EXPECT_EQ(RunMaintenance(runner("TableRightClickAction:"), "DISABLE TABLE LOCK", host), 0);
    EXPECT_EQ(tableLock("EMP"), "ENABLED");
    // Nothing selected: nothing runs.
    host.guardType = 1;
    host.rows.clear();
    // The guard accepts tables again, so this zero comes from the empty selection. The check after
    // it covers the guarded run too, since refreshes was last cleared before both.
    EXPECT_EQ(RunMaintenance(runner("TableRightClickAction:"), "DISABLE TABLE LOCK", host), 0);
    EXPECT_TRUE(host.refreshes.isEmpty());
}

// Both runs alter one view and return 1, yet only the first redraws a row. The number of selected
// rows decides, not the number altered.
TEST_F(MaintenanceOnStandin, OneMaterializedViewIsRedrawnWhereSeveralRowsRefreshTheList)
{
    ASSERT_TRUE(scott({"CREATE TABLE SALES (ID NUMBER PRIMARY KEY, AMOUNT NUMBER)",
                       "CREATE MATERIALIZED VIEW MV1 AS SELECT ID, AMOUNT FROM SALES"}));
    auto view = std::make_shared<TAdmMaterializedView_oracle>();
    view->initWithHolder(schema);
    view->setConnection(schema->sharedConnection());
    view->setName("MV1");
    RecordingHost host;
    // The guard must name the materialized view kind, or the runner would stop before looking at
    // the rows.
    host.guardType = 56;
    host.rows = {view};
    EXPECT_EQ(RunMaintenance(runner("MaterializedViewRightClickAction:"), "COMPILE", host), 1);
    EXPECT_TRUE(host.refreshes.isEmpty());
    // An ASSERT, because front() on an empty list below would be undefined.
    ASSERT_EQ(host.reloaded.size(), 1);
    EXPECT_EQ(host.reloaded.front(), view);

    host.reloaded.clear();
    // SALES is a table, so it is passed over, but it still makes this a selection of two.
    host.rows = {table("SALES"), view};
    EXPECT_EQ(RunMaintenance(runner("MaterializedViewRightClickAction:"), "CONSIDER FRESH", host), 1);
    EXPECT_EQ(host.refreshes, QStringList{"RefreshMaterializedView:"});
    EXPECT_TRUE(host.reloaded.isEmpty());
}
