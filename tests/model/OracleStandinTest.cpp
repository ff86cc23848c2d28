// The Oracle connection object on the stand-in server: the schema list with the current schema and
// the others, DBA detection by server release, and the grantable system privileges.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "Common/ObjectTypeId.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "model/PrivilegeTypes.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmServer_oracle.h"

#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using korvane::test::StandinServerProcess;

namespace {

QStringList names(const QList<std::shared_ptr<TAdmSchema>> &schemas)
{
    QStringList list;
    for (const auto &schema : schemas)
        list << schema->name();
    return list;
}

TEST_F(OracleServerOnStandin, SchemaListKeepsObjectsAndDropsTemporaryOnes)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    // The object is not connected yet and nothing here activates it, so this load also has to
    // bring up the connection before there can be a current schema.
    server->GetDatabases(true);
    ASSERT_TRUE(server->currentSchema()) << server->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(server->currentSchema()->name(), "SCOTT");
    EXPECT_TRUE(server->schemas().contains(server->currentSchema()));
    EXPECT_TRUE(names(server->otherSchemasGroup()->schemas()).contains("HR"));
    EXPECT_FALSE(names(server->otherSchemasGroup()->schemas()).contains("SCOTT"));

    const TAdmObjectSpacePtr scott = server->currentSchema();
    const TAdmObjectSpacePtr hr = server->FindDatabase("HR");
    // Comparing the shared pointers checks identity, not equal names: asking for a temporary HR
    // must give back the very object that the list holds.
    EXPECT_EQ(server->AddTmpDatabase("HR"), hr) << "a listed schema is answered, not added";
    // The baseline is taken after the HR request and before NOT_LISTED is added, so the same
    // number serves twice: listed + 1 with the temporary schema, and listed again once the reload
    // has dropped it.
    const qsizetype listed = server->schemas().size();
    const TAdmObjectSpacePtr temporary = server->AddTmpDatabase("NOT_LISTED");
    EXPECT_EQ(server->schemas().size(), listed + 1);
    EXPECT_FALSE(
        server->otherSchemasGroup()->schemas().contains(std::dynamic_pointer_cast<TAdmSchema>(temporary)));

    server->GetSchemas(true);
    EXPECT_EQ(server->currentSchema(), scott) << "a reload keeps the object of a listed schema";
    EXPECT_EQ(server->FindDatabase("HR"), hr);
    EXPECT_FALSE(server->FindDatabase("NOT_LISTED")) << "a reload drops a temporary schema";
    EXPECT_EQ(server->schemas().size(), listed);
    // The current schema is in schemas() but not in the group of the others, hence one less than
    // the list.
    EXPECT_EQ(server->otherSchemasGroup()->numberOfSchemas(), listed - 1);
}

TEST_F(OracleServerOnStandin, DictionaryRightsDecideByRelease)
{
    struct Case
    {
        const char *banner;
        const char *flags;
        bool dba;
    };
    // The same flag is tried on two releases: "anytable" makes scott a DBA on 8.1.7 but not on
    // 9.2, where it takes the "dba" flag. The 10.2 row has no flag and stands for an ordinary
    // user.
    const Case cases[] = {
        {kBanner817, "anytable", true}, {kBanner92, "anytable", false}, {kBanner92, "dba", true},
        {kBanner102, "", false},        {kBanner112, "dba", true},
    };
    for (const Case &c : cases) {
        // Each case gets a server process of its own, because banner and user flags are options
        // given at its start.
        auto server = open(c.banner, c.flags);
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->Activate()) << server->sqlConnection()->getLastErrorMessage().toStdString();
        server->GetDBAUser(true);
        // Finding out the rights must leave no error behind on the connection, also for a user who
        // turns out not to have them.
        EXPECT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
        EXPECT_EQ(server->DBAUser(), c.dba) << c.banner << " " << c.flags;
        // The check after closing means something for the cases with dba true: there the flag was
        // set a moment ago and has to fall back to false.
        ASSERT_TRUE(server->Close());
        EXPECT_FALSE(server->DBAUser()) << "closing forgets the rights";
    }
}

// Reading another schema's tables leaves the session's current schema alone: an unqualified name
// the user runs afterwards still means the user's own table.
TEST_F(OracleServerOnStandin, LoadingTablesKeepsTheCurrentSchema)
{
    auto server = open(kBanner112, "dba");
    ASSERT_TRUE(server && server->Activate());
    ASSERT_EQ(runStatement(*server, "CREATE TABLE SCOTT_ONLY (X NUMBER)"), "");
    ASSERT_EQ(runStatement(*server, "CREATE TABLE HR.HR_ONLY (X NUMBER)"), "");
    auto hr = activeSchema(server, "HR");
    ASSERT_TRUE(hr);
    // Puts the session on SCOTT explicitly, whatever logging in and activating HR did to it, so
    // that a change seen below can only come from loading the tables.
    ASSERT_EQ(runStatement(*server, "ALTER SESSION SET CURRENT_SCHEMA = SCOTT"), "");
    // The first load has to come before the refresh, since the two may take different paths to the
    // same tables.
    for (const bool refresh : {false, true}) {
        SCOPED_TRACE(refresh ? "refreshed" : "first load");
        EXPECT_TRUE(hr->GetSelectedTypeOfObjects(true, kTypeIdTable, refresh));
        EXPECT_TRUE(hr->FindTable("HR_ONLY")) << "the schema's tables are read all the same";
        // SCOTT_ONLY exists in SCOTT alone. Had the load left the session on HR, the unqualified
        // name would not resolve and the message would not be empty.
        EXPECT_EQ(runStatement(*server, "SELECT COUNT(*) FROM SCOTT_ONLY"), "");
    }
}

TEST_F(OracleServerOnStandin, SupportedPrivilegesAreQueriedOnce)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QList<int> privileges = server->GetSupportedPrivs();
    // The map's known names in NAME order: all system privileges of the program's list, CREATE TYPE
    // among them; the four names of later releases that the list does not know are left out.
    QStringList names;
    // The 3 is the server type the fixture also creates its server object with. Upper case keeps
    // the comparison with the sorted list below from depending on letter case.
    for (const int type : privileges)
        names << PrivilegeStringFromType(static_cast<uint32_t>(type), 3).toUpper();
    EXPECT_EQ(privileges.size(), 175);
    EXPECT_TRUE(names.contains("CREATE TYPE") && names.contains("CREATE ANY TYPE") &&
                names.contains("CREATE SESSION") && names.contains("SYSOPER"))
        << names.join(", ").toStdString();
    // Sorting compares character by character, so "CREATE ANY TYPE" comes before "CREATE SESSION"
    // and that before "CREATE TYPE".
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted) << "in NAME order";
    const QList<int> expected = privileges;
    EXPECT_EQ(privileges, expected);
    // With the process stopped a new query could not be answered, so an equal list afterwards can
    // only be the one kept from the first call.
    process()->stop();
    EXPECT_EQ(server->GetSupportedPrivs(), expected) << "the cached list needs no server";
}

// SCOTT's indexes as the dictionary lists them: a named and an unnamed key, a unique index with a
// DESC column and an expression index.
class OracleIndexesOnStandin : public OracleServerOnStandin
{
protected:
    // Starts a server of the banner, logs in, creates the sample tables and returns the SCOTT
    // object, not activated. It replaces the server member, so objects from an earlier call belong
    // to another server. Null means that the start, the login or the lookup of SCOTT failed; a
    // refused CREATE is only recorded as a test failure, and the remaining statements still run.
    std::shared_ptr<TAdmSchema_oracle> scottWithIndexes(const std::string &banner)
    {
        server = open(banner);
        if (!server || !server->Activate())
            return nullptr;
        SQLConnectionBase *c = server->sqlConnection().get();
        // Four indexes result: DEPT's unnamed key gets one with a name from the server, PK_EMP
        // brings its own, and two come from the CREATE INDEX statements. The tests below count on
        // that number and on these names.
        for (
            const char *statement :
            {"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))",
             "CREATE TABLE EMP (EMPNO NUMBER(4), ENAME VARCHAR2(10), DEPTNO NUMBER(2), CONSTRAINT PK_EMP PRIMARY KEY (EMPNO))",
             "CREATE UNIQUE INDEX EMP_DEPT_NAME_UX ON EMP (DEPTNO, ENAME DESC)",
             "CREATE INDEX EMP_UPPER_IX ON EMP (UPPER(ENAME))"}) {
            c->queryString(statement);
            if (!c->getLastErrorMessage().isEmpty())
                ADD_FAILURE() << statement << ": " << c->getLastErrorMessage().toStdString();
        }
        server->GetSchemas(true);
        return std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
    }
    // The rows of a statement as dictionaries, or nothing with the server's message in error.
    QVariantList rows(const QString &statement, QString *error)
    {
        // Both the result and the message come from the same connection, and the message is taken
        // right after the statement, before rows are fetched. The caller's error string is
        // overwritten on each call, so it has to be checked before the next one.
        SQLConnectionBase *c = server->sqlConnection().get();
        std::unique_ptr<SQLResult> result = c->queryString(statement);
        *error = c->getLastErrorMessage();
        QVariantList list;
        // Fetches up to 100 rows at a time until a batch is invalid. A refused statement without a
        // result starts with an invalid batch, so the body is skipped and the null result is never
        // dereferenced.
        for (QVariant batch = result ? result->fetchRowsAsDictionaries(100) : QVariant(); batch.isValid();
             batch = result->fetchRowsAsDictionaries(100))
            list += batch.toList();
        // The result is closed explicitly once its rows are read, before the connection is used
        // for the next statement.
        if (result)
            result->fetchIsOver();
        return list;
    }
    // Definitions of the schema's indexes in the order of the schema loaders.
    QMap<QString, std::shared_ptr<TAdmIndex_oracle>>
    definitions(const std::shared_ptr<TAdmSchema_oracle> &schema, bool skipKeyIndexes)
    {
        // QMap keeps its keys sorted, which is why a test can compare keys() with a list in
        // alphabetical order.
        QMap<QString, std::shared_ptr<TAdmIndex_oracle>> indexes;
        QString error;
        const QVariantList design =
            rows(TAdmIndex_oracle::GetDesignInfoQueryForObject(schema.get(), skipKeyIndexes), &error);
        EXPECT_EQ(error, "");
        bool anyJoin = false;
        for (const QVariant &row : design) {
            const QString name = row.toMap().value("INDEX_NAME").toString();
            // An index may come in several rows. The first row of a name makes operator[] insert a
            // null pointer, which is filled through this reference; later rows of that name find
            // the object and add to it.
            auto &index = indexes[name];
            if (!index) {
                index = std::static_pointer_cast<TAdmIndex_oracle>(
                    TAdmIndex::GetInstanceByContext(schema->sharedConnection()));
                // Holder and connection are set before the first row is handed over, so that the
                // index knows its schema and server when it reads the row.
                index->setHolder(schema);
                index->setConnection(schema->sharedConnection());
            }
            index->setDesignInfo(row.toMap());
            anyJoin = anyJoin || index->isJoin();
        }
        const int version = schema->sharedConnection()->version;
        // The join query runs if a design row marked a join index, and on 9.x in any case. With
        // version 81700 and no such row it must be skipped, because 8.1.7 has no
        // ALL_JOIN_IND_COLUMNS and would answer ORA-00942.
        if (anyJoin || (version >= 90000 && version <= 99999)) {
            for (const QVariant &row :
                 rows(TAdmIndex_oracle::GetJoinInfoQueryForObject(schema.get()), &error)) {
                // value() does not insert, so a join row of an index that is not in the map, such
                // as a skipped key index, is passed over. With operator[] it would leave a null
                // entry for the last loop to dereference.
                if (auto index = indexes.value(row.toMap().value("INDEX_NAME").toString())) {
                    index->setIsJoin(true);
                    index->addJoinInfo(row.toMap());
                }
            }
            EXPECT_EQ(error, "");
        }
        // Finishing an index needs all of its design and join rows, so it happens once per index
        // at the very end. The column texts and the emptied join list are checked on the finished
        // objects.
        for (const auto &index : indexes)
            index->afterSetDesignInfo();
        return indexes;
    }
    // Shared by the helpers and the tests; null until scottWithIndexes() has run.
    std::shared_ptr<TAdmServer_oracle> server;
};

TEST_F(OracleIndexesOnStandin, QueriesFillIndexesOnEveryRelease)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto scott = scottWithIndexes(banner);
        ASSERT_TRUE(scott);
        QString error;
        QStringList listed;
        // Basic info gives one row per index, so each row gets an object of its own here, unlike
        // the merging in definitions().
        for (const QVariant &row : rows(TAdmIndex_oracle::GetBasicInfoQueryForObject(scott.get()), &error)) {
            auto index = std::static_pointer_cast<TAdmIndex_oracle>(
                TAdmIndex::GetInstanceByContext(scott->sharedConnection()));
            index->setConnection(scott->sharedConnection());
            index->setBasicInfo(row.toMap());
            listed << index->name();
            EXPECT_EQ(index->degree(), 1) << "the blank-padded degree reads as a number";
            EXPECT_TRUE(index->valid());
        }
        ASSERT_EQ(error, "");
        ASSERT_EQ(listed.size(), 4) << listed.join(", ").toStdString();
        // The list is in name order, which puts the generated SYS_C name last. Its digits are up
        // to the server, so only the prefix is checked.
        EXPECT_EQ(listed.mid(0, 3), QStringList({"EMP_DEPT_NAME_UX", "EMP_UPPER_IX", "PK_EMP"}));
        EXPECT_TRUE(listed.value(3).startsWith("SYS_C")) << "an unnamed key's index";

        const auto all = definitions(scott, false);
        EXPECT_EQ(all.size(), 4);
        ASSERT_TRUE(all.value("PK_EMP"));
        EXPECT_EQ(all.value("PK_EMP")->getListFromColumns(), "EMPNO ASC");
        // Skipping key indexes takes away PK_EMP and the SYS_C one, leaving two of the four.
        const auto designed = definitions(scott, true);
        EXPECT_EQ(designed.keys(), QStringList({"EMP_DEPT_NAME_UX", "EMP_UPPER_IX"}))
            << "key indexes are left out";
        ASSERT_TRUE(designed.value("EMP_DEPT_NAME_UX"));
        EXPECT_EQ(designed.value("EMP_DEPT_NAME_UX")->type, 2);
        // Oracle keeps a DESC column as an expression, so ENAME comes back in double quotes while
        // the plain column DEPTNO does not.
        EXPECT_EQ(designed.value("EMP_DEPT_NAME_UX")->getListFromColumns(), "DEPTNO ASC, \"ENAME\" DESC");
        EXPECT_EQ(designed.value("EMP_UPPER_IX")->getListFromColumns(), "UPPER(ENAME) ASC");
        EXPECT_TRUE(designed.value("EMP_UPPER_IX")->joinColumns().isEmpty())
            << "the duplicated list of 9.x is dropped";
    }
}

TEST_F(OracleIndexesOnStandin, DictionaryViewsNeedRightsAndReleases)
{
    auto scott = scottWithIndexes(kBanner817);
    ASSERT_TRUE(scott);
    QString error;
    rows("SELECT INDEX_NAME, VISIBILITY FROM SYS.ALL_INDEXES", &error);
    EXPECT_TRUE(error.startsWith("ORA-00904")) << error.toStdString() << ": a column of a later release";
    rows("SELECT INDEX_NAME, COMPRESSION FROM SYS.ALL_INDEXES", &error);
    EXPECT_EQ(error, "") << "8.1.7 has the columns of 8.1";
    rows("SELECT * FROM SYS.ALL_JOIN_IND_COLUMNS", &error);
    EXPECT_TRUE(error.startsWith("ORA-00942")) << error.toStdString() << ": join indexes came with 9.0";
    // Sets the flag by hand although scott was opened without rights. The query then names the
    // DBA_ views, and the server must refuse it.
    server->setDBAUser(true);
    rows(TAdmIndex_oracle::GetBasicInfoQueryForObject(scott.get()), &error);
    EXPECT_TRUE(error.startsWith("ORA-00942")) << "scott may not read the DBA_ views";
}

TEST_F(OracleIndexesOnStandin, DdlPaneShowsTheServersTextOrTheFallback)
{
    auto scott = scottWithIndexes(kBanner112);
    ASSERT_TRUE(scott);
    auto index = std::static_pointer_cast<TAdmIndex_oracle>(
        TAdmIndex::GetInstanceByContext(scott->sharedConnection()));
    index->setConnection(scott->sharedConnection());
    index->setHolder(scott);
    index->setName("EMP_UPPER_IX");
    EXPECT_EQ(index->getObjectDDL(), "CREATE INDEX EMP_UPPER_IX ON EMP (UPPER(ENAME))");
    // For an index the server does not know, the text is an SQL comment instead of a statement,
    // and the raw server error must not show in it.
    index->setName("NOT_THERE");
    EXPECT_TRUE(index->getObjectDDL().startsWith("-- ")) << index->getObjectDDL().toStdString();
    EXPECT_FALSE(index->getObjectDDL().contains("ORA-31603"));
}

TEST_F(OracleIndexesOnStandin, MissingObjectsAnswerTheServersErrors)
{
    auto scott = scottWithIndexes(kBanner112);
    ASSERT_TRUE(scott);
    SQLConnectionBase *c = server->sqlConnection().get();
    c->queryString("DROP INDEX \"SCOTT\".\"NO_SUCH_IX\"");
    EXPECT_TRUE(c->getLastErrorMessage().startsWith("ORA-01418")) << c->getLastErrorMessage().toStdString();
    c->queryString("DROP INDEX \"SCOTT\".\"EMP_UPPER_IX\"");
    EXPECT_EQ(c->getLastErrorMessage(), "");
    QString error;
    EXPECT_EQ(rows("SELECT INDEX_NAME FROM SYS.ALL_INDEXES WHERE INDEX_NAME = 'EMP_UPPER_IX'", &error).size(),
              0)
        << "the dictionary follows the catalog";
    // The sample schema has no trigger at all, so this name cannot exist.
    c->queryString("ALTER TRIGGER \"SCOTT\".\"TR\" ENABLE");
    EXPECT_TRUE(c->getLastErrorMessage().startsWith("ORA-04080")) << c->getLastErrorMessage().toStdString();
}

// A trigger's statements in order, each with the server's answer and what ALL_TRIGGERS then shows.
TEST_F(OracleIndexesOnStandin, TriggerStatementsAnswerAsTheServer)
{
    ASSERT_TRUE(scottWithIndexes(kBanner112));
    struct Case
    {
        const char *statement, *error, *shown; // shown: "STATUS TRIGGERING_EVENT" of TR_X, empty when none
    };
    // The cases run in order on one server and each starts from what the one before left. The
    // refused second CREATE must leave the INSERT trigger in place, and a failed TR_Y must not
    // touch TR_X; the repeated DROP finds nothing.
    const Case cases[] = {
        {"CREATE TRIGGER TR_X BEFORE INSERT ON EMP FOR EACH ROW BEGIN NULL; END;", "", "ENABLED INSERT"},
        {"CREATE TRIGGER TR_X BEFORE DELETE ON EMP BEGIN NULL; END;", "ORA-04081", "ENABLED INSERT"},
        {"CREATE OR REPLACE TRIGGER TR_X AFTER UPDATE ON EMP BEGIN NULL; END;", "", "ENABLED UPDATE"},
        {"CREATE TRIGGER TR_Y BEFORE INSERT ON NO_SUCH_TABLE BEGIN NULL; END;", "ORA-00942",
         "ENABLED UPDATE"},
        {"ALTER TRIGGER TR_X DISABLE", "", "DISABLED UPDATE"},
        {"ALTER TRIGGER TR_X COMPILE DEBUG", "", "DISABLED UPDATE"},
        {"ALTER TRIGGER TR_X ENABLE", "", "ENABLED UPDATE"},
        {"DROP TRIGGER TR_X", "", ""},
        {"DROP TRIGGER TR_X", "ORA-04080", ""},
    };
    SQLConnectionBase *c = server->sqlConnection().get();
    for (const Case &k : cases) {
        SCOPED_TRACE(k.statement);
        c->queryString(k.statement);
        // Copied before rows() runs, because its query on the same connection replaces the last
        // message.
        const QString message = c->getLastErrorMessage();
        // An empty expected error demands an empty message; otherwise the message has to start
        // with the code, whatever text follows it.
        EXPECT_TRUE(*k.error ? message.startsWith(k.error) : message.isEmpty()) << message.toStdString();
        QString error;
        QStringList shown;
        for (const QVariant &row : rows("SELECT STATUS, TRIGGERING_EVENT FROM SYS.ALL_TRIGGERS WHERE OWNER = "
                                        "'SCOTT' AND TRIGGER_NAME = 'TR_X'",
                                        &error))
            shown << row.toMap().value("STATUS").toString() + ' ' +
                         row.toMap().value("TRIGGERING_EVENT").toString();
        EXPECT_EQ(error, "");
        // With the trigger dropped there is no row, so the joined list is empty and equals the
        // empty expected text.
        EXPECT_EQ(shown.join(',').toStdString(), k.shown);
    }
}

} // namespace

// Rename and drop from the main window: SQLite cannot rename an index, so the stand-in builds it
// again under the new name; the server's refusals come back as its errors.
TEST_F(OracleIndexesOnStandin, IndexIsRenamedAndDropped)
{
    auto scott = scottWithIndexes(kBanner112);
    ASSERT_TRUE(scott);
    ASSERT_TRUE(scott->Activate());
    auto index = std::static_pointer_cast<TAdmIndex_oracle>(
        TAdmIndex::GetInstanceByContext(scott->sharedConnection()));
    index->setConnection(scott->sharedConnection());
    index->setHolder(scott);
    index->setName("EMP_UPPER_IX");
    EXPECT_FALSE(index->rename("EMP_UPPER_IX")) << "the same name sends nothing";
    // Lower case and a space make a name that works only in double quotes, so this also tests the
    // quoting of the new name.
    ASSERT_TRUE(index->rename("Emp Upper"));
    index->setName("Emp Upper");
    EXPECT_EQ(index->getObjectDDL().toStdString(),
              korvane::test::OracleDdlGolden("index-standin-renamed.sql").trimmed().toStdString());

    struct Refusal
    {
        const char *statement, *error;
    };
    // In order: a name already taken, an index that does not exist, RENAME without TO, and a stray
    // word after the new name.
    for (const Refusal &r : {Refusal{"ALTER INDEX \"Emp Upper\" RENAME TO EMP_DEPT_NAME_UX", "ORA-00955"},
                             Refusal{"ALTER INDEX SCOTT.NOT_THERE RENAME TO X", "ORA-01418"},
                             Refusal{"ALTER INDEX EMP_DEPT_NAME_UX RENAME EMP_UX", "ORA-00905"},
                             Refusal{"ALTER INDEX EMP_DEPT_NAME_UX RENAME TO A B", "ORA-00922"}}) {
        QString error;
        rows(QString::fromLatin1(r.statement), &error);
        EXPECT_TRUE(error.startsWith(QLatin1String(r.error))) << r.statement << ": " << error.toStdString();
    }

    // An index built with options keeps them under its new name; an older index of that name leaves none.
    SQLConnectionBase *c = server->sqlConnection().get();
    // The first "Emp Name" is made with PCTFREE 5 and dropped again. If its options stayed behind,
    // the index later renamed to that name would show 5 instead of its own 20.
    for (const char *statement :
         {"CREATE INDEX \"Emp Name\" ON EMP (ENAME) PCTFREE 5", "DROP INDEX \"Emp Name\"",
          "CREATE INDEX EMP_NAME_IX ON EMP (ENAME) TABLESPACE TOOLS PCTFREE 20 COMPRESS 1 "
          "PARALLEL 2 INVISIBLE"}) {
        c->queryString(statement);
        ASSERT_EQ(c->getLastErrorMessage(), "") << statement;
    }
    index->setName("EMP_NAME_IX");
    ASSERT_TRUE(index->rename("Emp Name"));
    // Joins the five values with blanks, or gives an empty string when no index has the name.
    // DEGREE is trimmed because the dictionary pads it with blanks.
    const auto options = [&](const char *name) {
        QString error;
        QStringList shown;
        for (const QVariant &row :
             rows(QStringLiteral(
                      "SELECT TABLESPACE_NAME, PCT_FREE, PREFIX_LENGTH, TRIM(DEGREE) DEGREE, VISIBILITY "
                      "FROM SYS.ALL_INDEXES WHERE INDEX_NAME = '%1'")
                      .arg(QLatin1String(name)),
                  &error)) {
            const QVariantMap m = row.toMap();
            shown << QStringList{m.value("TABLESPACE_NAME").toString(), m.value("PCT_FREE").toString(),
                                 m.value("PREFIX_LENGTH").toString(), m.value("DEGREE").toString(),
                                 m.value("VISIBILITY").toString()}
                         .join(' ');
        }
        EXPECT_EQ(error, "");
        return shown.join(',').toStdString();
    };
    // Traced from the statement: TABLESPACE TOOLS, PCTFREE 20, COMPRESS 1 as the prefix length,
    // PARALLEL 2 as the degree, then INVISIBLE.
    EXPECT_EQ(options("Emp Name"), "TOOLS 20 1 2 INVISIBLE");
    EXPECT_EQ(options("EMP_NAME_IX"), "");
    // Points the object back at the index renamed first, so that the drop below removes that one.
    index->setName("Emp Upper");

    ASSERT_TRUE(index->drop());
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return index->drop(); }, "ORA-01418")) << "already gone";
}
