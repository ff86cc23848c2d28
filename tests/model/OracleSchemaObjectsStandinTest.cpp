// Sequences, synonyms and database links on the stand-in server: created from the model's
// statements (or the designers' statement shapes), listed by the schema's loaders, reloaded,
// altered, renamed, dropped and shown in the DDL pane; and the server's refusals.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmFieldDef.h"
#include "model/TAdmSchema.h"
#include "model/oracle/OracleDictionaryRows.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmSynonym_oracle.h"
#include "platform/Localized.h"

namespace {

// Gives the tests a logged-on server and SCOTT's schema. scott() has to succeed before run() or
// send() is called, because both reach the connection through the server member, which is null
// until then.
class SchemaObjectsOnStandin : public OracleServerOnStandin
{
protected:
    // Opens a server with this banner and these flags and answers SCOTT's activated schema, or
    // null when opening, activating or finding it fails; callers assert on the result. A further
    // call replaces the server member, so in the loops over banners run() and send() work on the
    // server of the current pass.
    std::shared_ptr<TAdmSchema_oracle> scott(const std::string &banner, const std::string &flags = "")
    {
        server = open(banner, flags);
        if (!server || !server->Activate())
            return nullptr;
        // The schema list is loaded first, and SCOTT is then looked up in the server by name.
        server->GetSchemas(true);
        // The cast also gives null when nothing is found, so one test before Activate() covers
        // both a missing schema and one of another class.
        auto schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (schema)
            schema->Activate();
        return schema;
    }
    // Runs a statement; answers the server's message (empty on success).
    QString run(const QString &statement)
    {
        SQLConnectionBase *c = server->sqlConnection().get();
        // Clears what an earlier statement left behind, so that the message answered below can
        // only belong to this statement. Tests often run a statement that must succeed right after
        // one that must fail.
        c->_clearErrorBuffer();
        c->queryString(statement);
        return c->getLastErrorMessage();
    }
    // A generated statement as the designer sends it: without the semicolon its preview ends it with,
    // which the server refuses (ORA-00911).
    QString send(const QString &statement)
    {
        // Takes off one character, and only if it is a semicolon; other text goes out unchanged.
        return run(statement.endsWith(QLatin1Char(';')) ? statement.chopped(1) : statement);
    }
    // Set by scott() and kept as a member so that the tests can also use it directly, for example
    // to switch the DBA user or to hold public objects.
    std::shared_ptr<TAdmServer_oracle> server;
};

// Finds an object in a loader's list by its exact name, so "Jobs" and "JOBS" are different. The
// first object with the name decides: if it is not a T, the answer is null and the search does not
// go on. Callers assert on the pointer before using it.
template <class T> std::shared_ptr<T> first(const QList<TAdmNamedObjectPtr> &list, const QString &name)
{
    for (const TAdmNamedObjectPtr &object : list)
        if (object->name() == name)
            return std::dynamic_pointer_cast<T>(object);
    return nullptr;
}

// Takes one sequence through its whole life on two releases. The steps build on each other: the
// reloaded object is the base for the change, and the renamed one is dropped twice.
TEST_F(SchemaObjectsOnStandin, SequenceIsCreatedAlteredReloadedRenamedAndDropped)
{
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner);
        ASSERT_TRUE(schema);
        // The new sequence gets no name of its own; the name goes to GetAddChangeSQL, where a null
        // original asks for a CREATE statement.
        auto fresh = TAdmSequence::GetInstanceByContext(schema->sharedConnection());
        fresh->setHolder(schema);
        fresh->setIncrementBy("1");
        fresh->setLastNumber("1");
        fresh->setHasCache(false);
        ASSERT_EQ(run(fresh->GetAddChangeSQL(nullptr, "ORDERS_SEQ")), "");

        // The list is read again after the create, the rename and the drop, so what is checked is
        // what the server now holds and not the objects used to change it.
        schema->GetSequences(true);
        auto loaded = first<TAdmSequence>(schema->sequences(), "ORDERS_SEQ");
        ASSERT_TRUE(loaded);
        // Twenty-eight nines do not fit a 64-bit integer, which ends at 19 digits, and a double
        // would round them. The value must therefore stay a string on its way from the server.
        EXPECT_EQ(loaded->maxValue(), "9999999999999999999999999999") << "28 digits survive as text";
        EXPECT_EQ(loaded->cache(), "0");
        EXPECT_FALSE(loaded->hasCache()) << "CACHE_SIZE 0 reloads as NOCACHE";
        EXPECT_EQ(loaded->owner(), "SCOTT");
        // trimmed() takes off white space around the stored text, such as a final line break,
        // which the generated statement lacks.
        EXPECT_EQ(
            loaded->GetAddChangeSQL(nullptr, QString()).toStdString(),
            korvane::test::OracleDdlGolden("sequence-create-from-cache-zero.sql").trimmed().toStdString());

        // The copy is edited while the loaded object stays as the original to compare with. Only
        // differences produce a statement, so an untouched copy gives an empty text.
        auto copy = loaded->copySequence();
        EXPECT_EQ(copy->GetAddChangeSQL(loaded.get(), QString()), "") << "an unedited copy";
        copy->setIncrementBy("5");
        ASSERT_EQ(run(copy->GetAddChangeSQL(loaded.get(), QString())), "");
        // Running the ALTER changes the server but not this object, which still holds the
        // increment 1. GetSequenceInfo() reads it again; after that it agrees with the edited
        // copy, and compare() reports no change.
        ASSERT_TRUE(loaded->GetSequenceInfo().isWhole());
        EXPECT_EQ(loaded->incrementBy(), "5");
        EXPECT_EQ(loaded->lastNumber(), "1");
        EXPECT_EQ(copy->compare(*loaded), TAdmCompareUnchanged);

        EXPECT_TRUE(static_cast<TAdmSequence_oracle *>(loaded.get())
                        ->getObjectDDL()
                        .startsWith("CREATE SEQUENCE \"SCOTT\".\"ORDERS_SEQ\" MINVALUE 1 MAXVALUE"));
        ASSERT_TRUE(loaded->rename("ORDERS_SEQ2"));
        schema->GetSequences(true);
        // A count of one shows that the sequence was renamed and that no second one was left under
        // the old name.
        ASSERT_EQ(schema->sequences().size(), 1);
        auto renamed = first<TAdmSequence>(schema->sequences(), "ORDERS_SEQ2");
        ASSERT_TRUE(renamed);
        EXPECT_EQ(renamed->incrementBy(), "5");
        ASSERT_TRUE(renamed->drop());
        schema->GetSequences(true);
        EXPECT_TRUE(schema->sequences().isEmpty());

        // The object outlives its sequence, so a second drop() can be tried: it must fail with an
        // alert that carries the server's error.
        EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return renamed->drop(); }, "ORA-02289"))
            << "already gone";
    }
}

// The stand-in refuses what the server refuses, with its error.
TEST_F(SchemaObjectsOnStandin, ServerRefusesSequenceSynonymAndLinkStatements)
{
    // Opened without the "dba" flag, which is why the public synonym and link statements and the
    // DBA_ view are refused below. The schema itself is not needed, only the server that scott()
    // sets.
    ASSERT_TRUE(scott(kBanner112));
    // These three objects exist so that the same names can be refused as duplicates, and S1 also
    // serves the ALTER cases.
    ASSERT_EQ(run("CREATE SEQUENCE S1"), "");
    ASSERT_EQ(run("CREATE SYNONYM SY FOR SCOTT.EMP"), "");
    ASSERT_EQ(run("CREATE DATABASE LINK L1 USING 'orcl'"), "");
    struct Case
    {
        const char *statement;
        const char *error; // the start of the server's message
    };
    // S2 can be used in row after row because a refused CREATE leaves nothing behind; if one
    // passed, the next would answer ORA-00955. The bounds are tried just outside the limits: START
    // WITH 0 is below the default minimum of 1, 11 is above the maximum of 10, and CACHE 1 is
    // below the smallest size of 2.
    const Case cases[] = {
        {"CREATE SEQUENCE S1", "ORA-00955"},
        {"CREATE SEQUENCE S2 INCREMENT BY 0", "ORA-04002"},
        {"CREATE SEQUENCE S2 MINVALUE 10 MAXVALUE 5", "ORA-04004"},
        {"CREATE SEQUENCE S2 START WITH 0", "ORA-04006"},
        {"CREATE SEQUENCE S2 MAXVALUE 10 START WITH 11", "ORA-04008"},
        {"CREATE SEQUENCE S2 CACHE 1", "ORA-04010"},
        {"CREATE SEQUENCE S2 SOMETIMES", "ORA-00933"},
        {"ALTER SEQUENCE S1 START WITH 5", "ORA-02283"},
        {"ALTER SEQUENCE S1", "ORA-02286"},
        {"ALTER SEQUENCE NONE INCREMENT BY 2", "ORA-02289"},
        {"DROP SEQUENCE NONE", "ORA-02289"},
        {"CREATE SEQUENCE HR.S3", "ORA-01031"},
        {"CREATE SYNONYM SY FOR SCOTT.DEPT", "ORA-00955"},
        {"CREATE SYNONYM SZ SCOTT.DEPT", "ORA-00905"},
        {"DROP SYNONYM NONE", "ORA-01434"},
        {"DROP PUBLIC SYNONYM NONE", "ORA-01031"},
        {"CREATE PUBLIC SYNONYM P FOR SCOTT.EMP", "ORA-01031"},
        {"CREATE DATABASE LINK L1", "ORA-02011"},
        {"CREATE DATABASE LINK L2 CONNECT TO HR", "ORA-00922"},
        {"DROP DATABASE LINK NONE", "ORA-02024"},
        {"CREATE PUBLIC DATABASE LINK P USING 'x'", "ORA-01031"},
        {"SELECT * FROM DBA_SYNONYMS", "ORA-00942"},
    };
    // The message part is evaluated only when the check fails. It then runs the statement a second
    // time, so the text shown is that of the second run.
    for (const Case &c : cases)
        EXPECT_TRUE(run(c.statement).startsWith(c.error))
            << c.statement << ": " << run(c.statement).toStdString();
    // SY exists, and a plain CREATE was refused above with ORA-00955; OR REPLACE must get past
    // that.
    EXPECT_EQ(run("CREATE OR REPLACE SYNONYM SY FOR SCOTT.DEPT"), "");
}

// Private synonyms are tested through the schema's list, the public one through an object built by
// hand, since the schema's list leaves it out.
TEST_F(SchemaObjectsOnStandin, SynonymsListRenameAndDropByTheirKind)
{
    // The "dba" flag gives the user the rights that CREATE PUBLIC SYNONYM needs; without it the
    // statement answers ORA-01031.
    auto schema = scott(kBanner112, "dba");
    ASSERT_TRUE(schema);
    ASSERT_EQ(run("CREATE SYNONYM EMP_S FOR SCOTT.EMP"), "");
    // The quotes keep the mixed case. Unquoted, the server would store the name as JOBS and the
    // lookup of "Jobs" below would find nothing.
    ASSERT_EQ(run("CREATE SYNONYM \"Jobs\" FOR HR.JOBS@REMOTE.WORLD"), "");
    ASSERT_EQ(run("CREATE PUBLIC SYNONYM PUB_S FOR SCOTT.EMP"), "");
    // Switching the DBA user changes which dictionary view the loader reads. Three synonyms exist,
    // and both views must give the same two, without PUB_S.
    for (bool dba : {false, true}) {
        server->setDBAUser(dba);
        schema->GetSynonyms(true);
        ASSERT_EQ(schema->synonyms().size(), 2) << "private synonyms only, from either view";
    }
    auto local = first<TAdmSynonym>(schema->synonyms(), "EMP_S");
    auto remote = first<TAdmSynonym>(schema->synonyms(), "Jobs");
    ASSERT_TRUE(local && remote);
    // The values come in the order name, target owner, target object and link, and the labels must
    // match them in number.
    EXPECT_EQ(local->getObjectValues(), (QVariantList{"EMP_S", "SCOTT", "EMP", ""})) << "no link: empty";
    EXPECT_EQ(remote->getObjectValues(), (QVariantList{"Jobs", "HR", "JOBS", "REMOTE.WORLD"}));
    EXPECT_EQ(local->getObjectLabels().size(), 4);
    EXPECT_EQ(local->getObjectDDL(), "CREATE OR REPLACE SYNONYM \"SCOTT\".\"EMP_S\" FOR \"SCOTT\".\"EMP\"");

    // The new name holds a blank and small letters, so the rename works only if the generated
    // statement quotes it.
    ASSERT_TRUE(remote->rename("Jobs 2"));
    schema->GetSynonyms(true);
    EXPECT_TRUE(first<TAdmSynonym>(schema->synonyms(), "Jobs 2")) << "mixed case survives the rename";

    // A public synonym belongs to no schema, so its holder is the server. Only the name and the
    // public flag are set here; the target SCOTT.EMP in the DDL below has to come from the server.
    auto publicSynonym = TAdmSynonym::GetInstanceByContext(server->sqlConnection());
    publicSynonym->setName("PUB_S");
    publicSynonym->setPublic(true);
    publicSynonym->setHolder(server);
    publicSynonym->setConnection(server->sqlConnection());
    EXPECT_FALSE(publicSynonym->rename("PUB_T")) << "public synonyms have no rename";
    EXPECT_EQ(publicSynonym->getObjectDDL(),
              "CREATE OR REPLACE PUBLIC SYNONYM \"PUB_S\" FOR \"SCOTT\".\"EMP\"")
        << "asked with owner PUBLIC";
    ASSERT_TRUE(publicSynonym->drop());
    // With the synonym gone there is no DDL to show, and the text is a commented line instead of a
    // statement.
    EXPECT_TRUE(publicSynonym->getObjectDDL().startsWith("-- ")) << "dropped";
    ASSERT_TRUE(local->drop());
    schema->GetSynonyms(true);
    // Of the two private synonyms, the renamed "Jobs 2" is left.
    EXPECT_EQ(schema->synonyms().size(), 1);
}

// Covers private links from the schema's list and a public link built by hand. As with synonyms,
// the list holds private ones only: three links are created and two are listed.
TEST_F(SchemaObjectsOnStandin, DatabaseLinksListAndDropOnTheirHolder)
{
    auto schema = scott(kBanner112, "dba");
    ASSERT_TRUE(schema);
    // The user is written unquoted and in small letters, so the server stores it as HR, while the
    // host is a string literal and keeps its case as orcl. The expectations below rely on both.
    ASSERT_EQ(run("CREATE DATABASE LINK REMOTE.WORLD CONNECT TO hr IDENTIFIED BY secret USING 'orcl'"), "");
    ASSERT_EQ(run("CREATE DATABASE LINK BARE"), "");
    ASSERT_EQ(run("CREATE PUBLIC DATABASE LINK PUB_L USING 'pub'"), "");
    schema->GetDatabaseLinks(true);
    ASSERT_EQ(schema->databaselinks().size(), 2);
    auto remote = first<TAdmDatabaseLink>(schema->databaselinks(), "REMOTE.WORLD");
    auto bare = first<TAdmDatabaseLink>(schema->databaselinks(), "BARE");
    ASSERT_TRUE(remote && bare);
    EXPECT_EQ(remote->userName(), "HR");
    EXPECT_EQ(remote->host(), "orcl");
    EXPECT_FALSE(remote->created().isEmpty());
    // Only the first three values are compared, since what follows includes the creation date,
    // which differs from run to run.
    EXPECT_EQ(bare->getObjectValues().mid(0, 3), (QVariantList{"BARE", "", ""})) << "NULL user and host";
    EXPECT_EQ(remote->owner(), "SCOTT");
    // A database link has no rename here: the call answers false, and the DDL read next still
    // carries the old name.
    EXPECT_FALSE(remote->rename("OTHER"));
    const QString ddl = remote->getObjectDDL();
    EXPECT_TRUE(ddl.startsWith("CREATE DATABASE LINK \"REMOTE.WORLD\" CONNECT TO \"HR\""))
        << ddl.toStdString();
    EXPECT_FALSE(ddl.contains("secret")) << "the password is never kept";

    // The public link is tied to the connection object through setServer(), where the public
    // synonym used setHolder(). The host is not set, so 'pub' in the DDL shows that it was read
    // from the server.
    auto publicLink = TAdmDatabaseLink::GetInstanceByContext(server->sqlConnection());
    publicLink->setName("PUB_L");
    publicLink->setIsPublic(true);
    publicLink->setServer(server);
    publicLink->setConnection(server->sqlConnection());
    EXPECT_EQ(publicLink->getObjectDDL(), "CREATE PUBLIC DATABASE LINK \"PUB_L\" USING 'pub'");
    ASSERT_TRUE(publicLink->drop()) << "through the connection object";
    ASSERT_TRUE(bare->drop());
    schema->GetDatabaseLinks(true);
    // BARE is dropped and PUB_L was never in this list, so REMOTE.WORLD remains.
    EXPECT_EQ(schema->databaselinks().size(), 1);
}

// An empty list reads its views on every release.
TEST_F(SchemaObjectsOnStandin, MaterializedViewListReadsTheViewsOfItsRelease)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner);
        ASSERT_TRUE(schema);
        // Has to exist before the loader runs, so that an alert raised during loading is caught. A
        // new one in each pass keeps the releases apart.
        korvane::test::AlertCatcher alerts;
        schema->GetMaterializedViews(true);
        // A failed query could leave an empty list as well, so the empty list proves something
        // only together with an empty error message and no alerts.
        EXPECT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
        EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
        EXPECT_TRUE(schema->materializedviews().isEmpty());
    }
}

// The log views of every release are there (empty: the stand-in makes no logs); their DBA_ forms
// need the rights, and a log's DDL falls back to the commented line.
TEST_F(SchemaObjectsOnStandin, MaterializedViewLogViewsOfEveryRelease)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner, "dba");
        ASSERT_TRUE(schema);
        korvane::test::AlertCatcher alerts;
        schema->GetMaterializedViewsLogs(true);
        EXPECT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
        EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
        EXPECT_TRUE(schema->materializedviewslogs().isEmpty());

        // EMP has no log, so the detail queries find no rows. They must still run without an
        // error, which shows that the views and columns they name exist on this release.
        auto log = TAdmMaterializedViewLog::GetInstanceByContext(schema->sharedConnection());
        log->setName("EMP");
        log->setHolder(schema);
        log->setConnection(schema->sharedConnection());
        // Both settings are tried because a DBA user's detail is read from the DBA_ views and
        // another user's is not.
        for (bool dba : {false, true}) {
            server->setDBAUser(dba);
            log->obtainObjectDetail();
            EXPECT_EQ(log->sharedConnection()->getLastErrorMessage(), "") << dba;
        }
        EXPECT_TRUE(log->getObjectDDL().startsWith("-- "));
    }
    // Opened again without the "dba" flag, this time to see the DBA_ view refused.
    ASSERT_TRUE(scott(kBanner112));
    EXPECT_TRUE(run("SELECT * FROM DBA_MVIEW_LOG_FILTER_COLS").startsWith("ORA-00942")) << "needs the rights";
    EXPECT_TRUE(
        run("SELECT DBMS_METADATA.GET_DEPENDENT_DDL('MATERIALIZED_VIEW_LOG', 'EMP', 'SCOTT') AS DDL FROM "
            "DUAL")
            .startsWith("ORA-31608: specified object of type MATERIALIZED_VIEW_LOG not found"));
}

// A log on a master with a two-column key and three filter columns, created as the log designer
// writes it on each release: listed and reloaded (the filter columns for a dba user only), its
// master's columns with their key positions, maintained, shown in the DDL pane and dropped; and the
// server's refusals.
TEST_F(SchemaObjectsOnStandin, MaterializedViewLogsAreCreatedListedReloadedAndDropped)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner, "dba");
        ASSERT_TRUE(schema);
        // True for each banner but 8.1.7. The std::string makes this a comparison of the text; two
        // char pointers would be compared by address.
        const bool nine = std::string(banner) != kBanner817;
        ASSERT_EQ(run("CREATE TABLE ORDERS (ORDER_ID NUMBER(8), LINE NUMBER(4), AMOUNT NUMBER, CUSTOMER "
                      "VARCHAR2(30), ITEM VARCHAR2(30), NOTE VARCHAR2(100), CONSTRAINT PK_ORDERS PRIMARY KEY "
                      "(ORDER_ID, LINE))"),
                  "");
        // NOTES has no primary key, which the refusals below depend on.
        ASSERT_EQ(run("CREATE TABLE NOTES (TEXT VARCHAR2(100))"), "");
        // The 8.1.7 form has no SEQUENCE and no INCLUDING NEW VALUES, so the flags read back later
        // are compared with nine. It also names no tablespace, yet USERS is expected on every
        // release.
        ASSERT_EQ(
            run(nine
                    ? "CREATE MATERIALIZED VIEW LOG ON SCOTT.ORDERS TABLESPACE USERS NOLOGGING PARALLEL WITH "
                      "PRIMARY KEY, SEQUENCE (AMOUNT, CUSTOMER, ITEM) INCLUDING NEW VALUES"
                    : "CREATE MATERIALIZED VIEW LOG ON ORDERS NOLOGGING PARALLEL WITH PRIMARY KEY (AMOUNT, "
                      "CUSTOMER, ITEM)"),
            "");
        // ORDERS already has its log, hence ORA-12000. NOTES cannot have a primary key log, hence
        // ORA-12014; WITH ROWID needs no key, so that statement gets as far as the unknown column
        // NOPE. All six are refused, so the list loaded next must hold exactly one log.
        for (const auto &[statement, error] :
             {std::pair{"CREATE MATERIALIZED VIEW LOG ON ORDERS", "ORA-12000"},
              std::pair{"CREATE MATERIALIZED VIEW LOG ON NO_SUCH", "ORA-00942"},
              std::pair{"CREATE MATERIALIZED VIEW LOG ON NOTES", "ORA-12014"},
              std::pair{"CREATE MATERIALIZED VIEW LOG ON NOTES WITH ROWID (NOPE)", "ORA-00904"},
              std::pair{"DROP MATERIALIZED VIEW LOG ON NOTES", "ORA-12002"},
              std::pair{"ALTER MATERIALIZED VIEW LOG ON NOTES SHRINK SPACE", "ORA-12002"}}) {
            EXPECT_TRUE(run(QString::fromLatin1(statement)).startsWith(QLatin1String(error))) << statement;
        }

        korvane::test::AlertCatcher alerts;
        schema->GetMaterializedViewsLogs(true);
        EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
        ASSERT_EQ(schema->materializedviewslogs().size(), 1);
        auto log = first<TAdmMaterializedViewLog>(schema->materializedviewslogs(), "ORDERS");
        ASSERT_TRUE(log);
        EXPECT_EQ(log->logTableName(), "MLOG$_ORDERS");
        EXPECT_EQ(log->tablespaceName(), "USERS");
        for (bool dba : {false, true}) {
            server->setDBAUser(dba);
            log->obtainObjectDetail();
            // The names of the filter columns are there for a DBA user only, but
            // hasFilterColumns() must be true for both: having such columns and knowing their
            // names are separate facts.
            EXPECT_EQ(log->filterColumns(), dba ? QStringList({"AMOUNT", "CUSTOMER", "ITEM"}) : QStringList())
                << "three qualified names once each for a dba user, none for others";
            EXPECT_TRUE(log->hasFilterColumns());
            EXPECT_TRUE(log->primaryKey());
            EXPECT_FALSE(log->rowId());
            EXPECT_EQ(log->sequence(), nine);
            EXPECT_EQ(log->newValues(), nine);
            // PARALLEL without a number asks for the default degree. The model holds that as -1
            // and shows it as DEFAULT in the object's values.
            EXPECT_EQ(log->degree(), -1);
            EXPECT_EQ(log->logging(), "NOLOGGING");
            EXPECT_EQ(log->getObjectValues().value(11).toString(), "DEFAULT");
        }
        // Puts each column and its place in the primary key into one text. The places start at 1,
        // so 0 means a column outside the key: LINE is 2 and AMOUNT is 0.
        QStringList columns;
        for (const auto &column : log->GetColumnList("ORDERS"))
            columns << column->name() + QLatin1Char(' ') + QString::number(column->primaryKeyOrder());
        EXPECT_EQ(columns.join(", ").toStdString(),
                  "ORDER_ID 1, LINE 2, AMOUNT 0, CUSTOMER 0, ITEM 0, NOTE 0");
        // The DDL spells out the default, so the 8.1.7 log, created without a word about new
        // values, shows EXCLUDING NEW VALUES.
        EXPECT_EQ(log->getObjectDDL().toStdString(),
                  nine ? "CREATE MATERIALIZED VIEW LOG ON \"SCOTT\".\"ORDERS\" WITH PRIMARY KEY, SEQUENCE "
                         "(\"AMOUNT\", \"CUSTOMER\", \"ITEM\") INCLUDING NEW VALUES"
                       : "CREATE MATERIALIZED VIEW LOG ON \"SCOTT\".\"ORDERS\" WITH PRIMARY KEY (\"AMOUNT\", "
                         "\"CUSTOMER\", \"ITEM\") EXCLUDING NEW VALUES");

        // The order matters: shrinking is refused with ORA-10636 until row movement is enabled,
        // and the same action must pass afterwards.
        EXPECT_FALSE(log->runAlterAction("SHRINK SPACE")) << "no row movement yet";
        // Waits for the alert to arrive before its text is read.
        EXPECT_TRUE(alerts.waitFor(1));
        EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-10636")) << alerts.texts().join(" ").toStdString();
        EXPECT_TRUE(log->runAlterAction("ENABLE ROW MOVEMENT"));
        EXPECT_TRUE(log->runAlterAction("SHRINK SPACE"));
        // The detail is read again because the new row movement state has to come from the server.
        log->obtainObjectDetail();
        EXPECT_EQ(log->rowMovement(), "ENABLED");

        EXPECT_TRUE(log->drop());
        EXPECT_TRUE(run("DROP MATERIALIZED VIEW LOG ON ORDERS").startsWith("ORA-12002"));
        schema->GetMaterializedViewsLogs(true);
        EXPECT_TRUE(schema->materializedviewslogs().isEmpty());
        // A dropped master takes its log along.
        ASSERT_EQ(run("CREATE MATERIALIZED VIEW LOG ON ORDERS"), "");
        ASSERT_EQ(run("DROP TABLE ORDERS"), "");
        // The master is created again under the same name, so a log left behind by DROP TABLE
        // would show up in the list as the log of the new ORDERS.
        ASSERT_EQ(run("CREATE TABLE ORDERS (ORDER_ID NUMBER PRIMARY KEY)"), "");
        schema->GetMaterializedViewsLogs(true);
        EXPECT_TRUE(schema->materializedviewslogs().isEmpty());
    }
}

// A view designed with a schedule, made from the generator's statements on each release the
// loaders tell apart: listed, reloaded by the designer's query as designed, an unedited copy asks
// for nothing, a changed query is dropped, created and commented again, and the view drops.
TEST_F(SchemaObjectsOnStandin, MaterializedViewIsCreatedReloadedAsDesignedAndCreatedAgain)
{
    using View = TAdmMaterializedView_oracle;
    // The start is kept as an SQL expression, not as a date. It is compared as text after the
    // reload, so it is written in the very form the loader gives back.
    const QString start = "TO_DATE('2026-12-17 18:00:00', 'YYYY-MM-DD HH24:MI:SS')";
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner);
        ASSERT_TRUE(schema);
        const int32_t version = schema->sharedConnection()->version;
        // The amounts 10 and 20 lie on either side of the limit of 15 used later, so the changed
        // query can be told from the old one by its row count.
        ASSERT_EQ(run("CREATE TABLE SALES (ID NUMBER PRIMARY KEY, AMOUNT NUMBER)"), "");
        ASSERT_EQ(run("INSERT INTO SALES VALUES (1, 10)"), "");
        ASSERT_EQ(run("INSERT INTO SALES VALUES (2, 20)"), "");
        // Makes a view that hangs on this pass's schema and uses its connection, but has no name
        // or content yet. One is filled in as the design, the other loaded from the server.
        const auto view = [&] {
            auto v = std::make_shared<View>();
            v->initWithHolder(schema);
            v->setConnection(schema->sharedConnection());
            return v;
        };
        auto designed = view();
        designed->setText("SELECT ID, AMOUNT FROM SALES");
        designed->setRefreshMode("AUTOMATIC");
        designed->setRefreshStartWith(start);
        designed->setRefreshNext("SYSDATE + 1");
        designed->setRefreshMethod("COMPLETE");
        designed->setRefreshType("ROWID");
        designed->setBuild("IMMEDIATE");
        // Query rewrite is asked for from 9.0 on only, and the reload below expects the same
        // limit.
        designed->setQueryRewrite(version >= 90000);
        designed->setComment("Daily");
        // One statement creates the view and the second comments on it, so they have to be sent in
        // this order.
        const QStringList created = designed->getCreateSQLs("SALES_MV");
        ASSERT_EQ(created.size(), 2);
        // The wording follows the release with two different limits: below 9.0 the view is created
        // as a SNAPSHOT, and below 10.0 its comment is set with COMMENT ON TABLE. A 9.2 server
        // therefore gets the new CREATE and the old COMMENT.
        EXPECT_TRUE(
            created[0].startsWith(version >= 90000 ? "CREATE MATERIALIZED VIEW " : "CREATE SNAPSHOT "));
        EXPECT_TRUE(
            created[1].startsWith(version >= 100000 ? "COMMENT ON MATERIALIZED VIEW " : "COMMENT ON TABLE "));
        for (const QString &statement : created)
            ASSERT_EQ(send(statement), "") << statement.toStdString();

        korvane::test::AlertCatcher alerts;
        schema->GetMaterializedViews(true);
        EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
        ASSERT_EQ(schema->materializedviews().size(), 1);
        auto listed = first<View>(schema->materializedviews(), "SALES_MV");
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->text(), designed->text());
        EXPECT_EQ(listed->comment(), "Daily");

        // This object knows only its name, so whatever it holds after loadInfo() came from the
        // server and not from the design.
        auto loaded = view();
        loaded->setName("SALES_MV");
        ASSERT_TRUE(loaded->loadInfo().isWhole())
            << loaded->sharedConnection()->getLastErrorMessage().toStdString();
        // Joining the properties gives one comparison whose failure shows all of them at once.
        EXPECT_EQ(QStringList({loaded->text(), loaded->refreshMode(), loaded->refreshStartWith(),
                               loaded->refreshNext(), loaded->refreshMethod(), loaded->refreshType(),
                               loaded->build(), loaded->comment()})
                      .join('|')
                      .toStdString(),
                  QStringList({designed->text(), "AUTOMATIC", start, "SYSDATE + 1", "COMPLETE", "ROWID",
                               version >= 81000 ? "IMMEDIATE" : "", "Daily"})
                      .join('|')
                      .toStdString());
        EXPECT_EQ(loaded->queryRewrite(), version >= 90000);
        EXPECT_TRUE(loaded->useIndex());
        // This guards against changes nobody made: a property that reloads in another form than
        // the generator expects would make an unedited view ask to be created again.
        EXPECT_TRUE(loaded->copy()->GetAddChangeSQL(loaded.get(), QString()).isEmpty())
            << loaded->copy()->GetAddChangeSQL(loaded.get(), QString()).join("\n").toStdString();

        auto edited = loaded->copy();
        edited->setText("SELECT ID, AMOUNT FROM SALES WHERE AMOUNT > 15");
        const QStringList again = edited->GetAddChangeSQL(loaded.get(), QString());
        // The query of a materialized view cannot be altered in place, so the view is dropped and
        // created. The drop takes the comment along, which is why a third statement sets it again.
        ASSERT_EQ(again.size(), 3) << again.join("\n").toStdString();
        EXPECT_TRUE(again[0].startsWith("DROP "));
        for (const QString &statement : again)
            ASSERT_EQ(send(statement), "") << statement.toStdString();
        // The view has been created anew under the same name, so the same object can be loaded
        // again and must show the new query and the old comment.
        ASSERT_TRUE(loaded->loadInfo().isWhole());
        EXPECT_EQ(loaded->text(), edited->text());
        EXPECT_EQ(loaded->comment(), "Daily");
        QVariantList rows;
        ASSERT_TRUE(OracleDictionary::fetchRows(server->sqlConnection().get(), "SELECT ID FROM SALES_MV",
                                                false, &rows));
        // Of the rows (1, 10) and (2, 20) only the second has an amount above 15.
        EXPECT_EQ(rows.size(), 1) << "the container holds the new query's rows";

        loaded->obtainObjectDetail();
        const QStringList labels = loaded->getObjectLabels();
        const QVariantList values = loaded->getObjectValues();
        // Labels and values are two lists that belong together by position, so the lookups below
        // are valid only if their sizes agree.
        ASSERT_EQ(labels.size(), values.size());
        // The refresh method has the label "type" before 9.0. Should the label be missing,
        // indexOf() gives -1 and value() an empty variant, so the comparison fails without reading
        // outside the list.
        EXPECT_EQ(
            values.value(labels.indexOf(Localized(version >= 90000 ? "refreshmethod" : "type"))).toString(),
            "COMPLETE");
        EXPECT_EQ(values.value(labels.indexOf(Localized("comment"))).toString(), "Daily");
        // The DDL says MATERIALIZED VIEW on 8.1.7 too, although the view was created there as a
        // SNAPSHOT.
        EXPECT_TRUE(loaded->getObjectDDL().startsWith("CREATE MATERIALIZED VIEW \"SCOTT\".\"SALES_MV\""))
            << loaded->getObjectDDL().toStdString();

        // The view was dropped and created since the list was last read, so drop() is called on an
        // object from a new list.
        schema->GetMaterializedViews(true);
        auto relisted = first<View>(schema->materializedviews(), "SALES_MV");
        ASSERT_TRUE(relisted);
        ASSERT_TRUE(relisted->drop());
        schema->GetMaterializedViews(true);
        EXPECT_TRUE(schema->materializedviews().isEmpty());
    }
}

// The holder chain of objects as the loaders place them: a sequence climbs to its schema and the
// connection object, a public synonym to the connection object it hangs on; an Oracle object has no
// catalog, and an object without a holder reaches nothing.
TEST_F(SchemaObjectsOnStandin, HolderChainsClimbToTheSchemaAndTheConnectionObject)
{
    // The "dba" flag is needed for the public synonym.
    auto schema = scott(kBanner112, "dba");
    ASSERT_TRUE(schema);
    ASSERT_EQ(run("CREATE SEQUENCE ORDERS_SEQ"), "");
    ASSERT_EQ(run("CREATE PUBLIC SYNONYM PUB_EMP FOR SCOTT.EMP"), "");
    schema->GetSequences(true);
    server->GetPublicSynonyms(true);
    auto sequence = first<TAdmSequence>(schema->sequences(), "ORDERS_SEQ");
    auto synonym = first<TAdmSynonym_oracle>(server->publicsynonyms(), "PUB_EMP");
    ASSERT_TRUE(sequence && synonym);
    // Has a connection but no holder. That it reaches no server below shows that the climb follows
    // holders only.
    auto loose = TAdmSequence::GetInstanceByContext(schema->sharedConnection());

    EXPECT_EQ(getSchemaEntity(sequence.get()), schema.get());
    EXPECT_EQ(getServerEntity(sequence.get()), server.get());
    EXPECT_EQ(getServerEntity(schema.get()), server.get());
    EXPECT_EQ(getServerEntity(synonym.get()), server.get());
    // The climb starts at the object itself: the server is its own server, and the schema is its
    // own database level.
    EXPECT_EQ(getServerEntity(server.get()), server.get());
    EXPECT_EQ(getDatabaseLevelEntity(sequence.get()), schema.get())
        << "an Oracle schema is the database level";
    EXPECT_EQ(getDatabaseLevelEntity(schema.get()), schema.get());
    // The casts give the three objects one pointer type, which the braced list needs.
    for (TAdmNamedObject *object :
         {static_cast<TAdmNamedObject *>(sequence.get()), static_cast<TAdmNamedObject *>(schema.get()),
          static_cast<TAdmNamedObject *>(synonym.get())})
        EXPECT_EQ(getCatalogEntity(object), nullptr) << "no catalog above " << object->name().toStdString();
    // The synonym's holder is the server, so the climb passes neither a schema nor a database
    // level and must answer null for both.
    EXPECT_EQ(getSchemaEntity(synonym.get()), nullptr) << "the connection object holds it, no schema";
    EXPECT_EQ(getDatabaseLevelEntity(synonym.get()), nullptr);
    EXPECT_EQ(getSchemaEntity(loose.get()), nullptr);
    EXPECT_EQ(getServerEntity(loose.get()), nullptr);
    EXPECT_EQ(getDatabaseLevelEntity(loose.get()), nullptr);
    EXPECT_EQ(getNameForNonNullable(sequence.get()), "ORDERS_SEQ");
    // Null is allowed here and gives an empty name, so callers need no test of their own.
    EXPECT_EQ(getNameForNonNullable(nullptr), "");
}

} // namespace
