// The materialized view log designer's statements without a widget: CREATE clause by clause, the
// keyword of old releases, the parallel degree as chosen, and ALTER of only what was changed or
// added against the log as loaded.
#include "ModelFixtures.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/objects/MaterializedViewLogRules.h"
#include "model/oracle/TAdmMaterializedViewLog.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Only the master is set, with no schema, so the statements in these tests read ON EMP. The
// remaining fields keep their defaults, and such a form yields a statement without a single
// optional clause.
MaterializedViewLogForm onEmp()
{
    MaterializedViewLogForm form;
    form.master = "EMP";
    return form;
}

// The version goes both to the rules and to the connection they are given, so the two cannot
// disagree. That connection is a temporary that lives until the return statement ends.
QString logCreate(const MaterializedViewLogForm &form, int version = 112040)
{
    return MaterializedViewLogCreateSQL(form, version, PlainConnection(kServerTypeOracle, version).get());
}

// A log on EMP with a primary key and row ids, caching, no parallelism, with the filter column SAL.
std::shared_ptr<TAdmMaterializedViewLog> loadedLog(int64_t degree = 1)
{
    auto log = TAdmMaterializedViewLog::GetInstanceByContext(nullptr);
    log->setName("EMP");
    log->setPrimaryKey(true);
    log->setRowId(true);
    log->setCache(true);
    // Read back into a form, 1 means parallel off, 4 means parallel on with degree "4", and -1
    // means parallel on with an empty degree.
    log->setDegree(degree);
    log->setLogging("LOGGING");
    log->setFilterColumns({"SAL"});
    return log;
}

// The form is what the user wants and the log is what it is compared with; an empty result means
// there is nothing to alter.
QString logAlter(const MaterializedViewLogForm &form, TAdmMaterializedViewLog &log, int version = 112040)
{
    return MaterializedViewLogAlterSQL(form, log, version, PlainConnection(kServerTypeOracle, version).get());
}

} // namespace

TEST(MaterializedViewLogRules, CreateWritesWhatTheLogRecordsAndHowItsTableIsKept)
{
    MaterializedViewLogForm form = onEmp();
    form.primaryKey.on = form.rowId.on = true;
    EXPECT_EQ(logCreate(form), "CREATE MATERIALIZED VIEW LOG ON EMP WITH PRIMARY KEY,ROWID");
    EXPECT_EQ(logCreate(form, 80600), "CREATE SNAPSHOT LOG ON EMP WITH PRIMARY KEY,ROWID");

    form.filterColumns = {"SAL", "COMM"};
    EXPECT_EQ(logCreate(form),
              "CREATE MATERIALIZED VIEW LOG ON EMP WITH PRIMARY KEY,ROWID (\"SAL\",\"COMM\")");
    // Filter columns alone are enough for a WITH clause, even with no option ticked.
    form.primaryKey.on = form.rowId.on = false;
    // A name that already carries quotes is not quoted twice, and a bare one is quoted as typed:
    // sal becomes "sal", not "SAL".
    form.filterColumns = {"\"Mixed\"", "sal"};
    EXPECT_EQ(logCreate(form), "CREATE MATERIALIZED VIEW LOG ON EMP WITH (\"Mixed\",\"sal\")");

    // Clause order matters here: the log table's own clauses come before WITH, the recorded
    // options after it, and the new values clause last.
    MaterializedViewLogForm all = onEmp();
    all.objectId.on = all.sequence.on = true;
    all.tablespace = "USERS";
    all.logging = "NOLOGGING";
    all.cache = "CACHE";
    all.newValues = "INCLUDING";
    EXPECT_EQ(logCreate(all), "CREATE MATERIALIZED VIEW LOG ON EMP TABLESPACE \"USERS\" NOLOGGING CACHE "
                              "WITH OBJECT ID,SEQUENCE INCLUDING NEW VALUES");
    EXPECT_EQ(logCreate(onEmp()), "CREATE MATERIALIZED VIEW LOG ON EMP");
}

TEST(MaterializedViewLogRules, TheParallelDegreeIsWrittenAsChosen)
{
    const struct
    {
        bool on;
        const char *degree;
        const char *clause;
    } cases[] = {
        {true, "2", " PARALLEL 2"}, {true, "4", " PARALLEL 4"}, {true, "", " PARALLEL"},
        {true, "1", " PARALLEL"},   {false, "4", ""},           {false, "", ""},
    };
    // Degree "1" gives the same bare PARALLEL as an empty one, and a degree left in the field is
    // ignored once parallel is off.
    for (const auto &c : cases) {
        MaterializedViewLogForm form = onEmp();
        form.parallel = c.on;
        form.degree = c.degree;
        EXPECT_EQ(logCreate(form), QString("CREATE MATERIALIZED VIEW LOG ON EMP") + c.clause)
            << c.on << c.degree;
    }
}

TEST(MaterializedViewLogRules, AlterSaysOnlyWhatChangedOrWasAdded)
{
    auto log = loadedLog();
    const MaterializedViewLogForm loaded = MaterializedViewLogFormOfModel(*log);
    // An option the log already has arrives ticked and disabled, while one it lacks stays enabled
    // so that it can be added.
    EXPECT_TRUE(loaded.primaryKey.on && !loaded.primaryKey.enabled);
    EXPECT_TRUE(loaded.sequence.enabled);
    EXPECT_EQ(loaded.cache, "CACHE");
    EXPECT_EQ(loaded.newValues, "EXCLUDING");
    EXPECT_FALSE(loaded.parallel);
    EXPECT_EQ(logAlter(loaded, *log), "");

    MaterializedViewLogForm form = loaded;
    form.cache = "NOCACHE";
    EXPECT_EQ(logAlter(form, *log), "ALTER MATERIALIZED VIEW LOG ON EMP NOCACHE");
    EXPECT_EQ(logAlter(form, *log, 80600), "ALTER SNAPSHOT LOG ON EMP NOCACHE");

    // Starting again from the loaded form drops the NOCACHE change, so ADD SEQUENCE stands alone.
    form = loaded;
    form.sequence.on = true;
    EXPECT_EQ(logAlter(form, *log), "ALTER MATERIALIZED VIEW LOG ON EMP ADD SEQUENCE");
    // The form now holds SAL and COMM, but the log already records SAL, so the statement adds only
    // COMM.
    form.filterColumns << "COMM";
    form.newValues = "INCLUDING";
    form.logging = "NOLOGGING";
    EXPECT_EQ(logAlter(form, *log),
              "ALTER MATERIALIZED VIEW LOG ON EMP NOLOGGING ADD SEQUENCE (\"COMM\") INCLUDING NEW VALUES");

    form = loaded;
    form.parallel = true;
    form.degree = "2";
    EXPECT_EQ(logAlter(form, *log), "ALTER MATERIALIZED VIEW LOG ON EMP PARALLEL 2");

    auto parallel = loadedLog(4);
    form = MaterializedViewLogFormOfModel(*parallel);
    EXPECT_EQ(form.degree, "4");
    EXPECT_EQ(logAlter(form, *parallel), "");
    // The degree still reads "4" here; turning parallel off is what decides, and it must be
    // written as NOPARALLEL because the log has a degree to remove.
    form.parallel = false;
    EXPECT_EQ(logAlter(form, *parallel), "ALTER MATERIALIZED VIEW LOG ON EMP NOPARALLEL");

    auto byDefault = loadedLog(-1);
    form = MaterializedViewLogFormOfModel(*byDefault);
    EXPECT_TRUE(form.parallel);
    EXPECT_EQ(form.degree, "");
    EXPECT_EQ(logAlter(form, *byDefault), "");
}

TEST(MaterializedViewLogRules, ThePhysicalAttributesSheetsValuesFollowTheCacheClause)
{
    MaterializedViewLogForm form = onEmp();
    form.rowId.on = true;
    form.cache = "CACHE";
    form.phyAttrs.setPctFree("20");
    form.phyAttrs.setIniTrans("4");
    EXPECT_EQ(logCreate(form), "CREATE MATERIALIZED VIEW LOG ON EMP CACHE PCTFREE 20 INITRANS 4 WITH ROWID");

    // Against the log as loaded only what the sheet changed is written.
    auto log = loadedLog();
    // Set before the form is taken from the log, so 20 is the starting value: unchanged it writes
    // nothing, and 30 writes PCTFREE 30.
    log->phyAttrs()->setPctFree("20");
    form = MaterializedViewLogFormOfModel(*log);
    EXPECT_EQ(form.phyAttrs.pctFree(), "20");
    EXPECT_EQ(logAlter(form, *log), "");
    form.phyAttrs.setPctFree("30");
    form.cache = "NOCACHE";
    EXPECT_EQ(logAlter(form, *log), "ALTER MATERIALIZED VIEW LOG ON EMP NOCACHE PCTFREE 30");
}
