// The schema's trigger list on the stand-in server: table triggers the server created, schema and
// database triggers given by the dictionary seed, and from 11.0 the triggers each one follows.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

namespace {

class SchemaTriggersOnStandin : public OracleServerOnStandin
{
protected:
    // scott with EMP and, unless seeded, two triggers of its own on it.
    std::shared_ptr<TAdmSchema_oracle> scott(const std::string &banner, const std::string &flags,
                                             const std::vector<std::string> &seeds, bool ownTriggers = true)
    {
        std::vector<std::string> options;
        for (const std::string &seed : seeds)
            options.insert(options.end(),
                           {"--dictionary", qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() +
                                                "/tests/model/data/" + seed});
        options.push_back("--fault-control");
        server = open(banner, flags, options);
        if (!server || !server->Activate())
            return nullptr;
        QStringList statements = {"CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), SAL "
                                  "NUMBER(7,2), DEPTNO NUMBER(2))"};
        if (ownTriggers)
            statements
                << "CREATE TRIGGER EMP_BU BEFORE UPDATE OF SAL, ENAME, DEPTNO ON EMP FOR EACH ROW BEGIN "
                   "NULL; END;"
                << "CREATE TRIGGER EMP_AI AFTER INSERT OR DELETE ON EMP BEGIN NULL; END;";
        for (const QString &statement : statements) {
            const QString message = runStatement(*server, statement);
            if (!message.isEmpty())
                ADD_FAILURE() << statement.toStdString() << ": " << message.toStdString();
        }
        return activeSchema(server, "SCOTT");
    }
    std::shared_ptr<TAdmTrigger_oracle> trigger(const QString &name) const
    {
        return std::dynamic_pointer_cast<TAdmTrigger_oracle>(schema->FindTrigger(name));
    }
    QStringList names() const
    {
        QStringList list;
        for (const TAdmNamedObjectPtr &object : schema->triggers())
            list << object->name();
        return list;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

const QString kLongName = QStringLiteral("ÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüßÄÖÜäöüß");

TEST_F(SchemaTriggersOnStandin, TableTriggersMergeTheirColumnRowsOnEveryRelease)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        schema = scott(banner, "", {});
        ASSERT_TRUE(schema);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            schema->GetTriggers(true);
            ASSERT_EQ(server->sqlConnection()->getLastErrorMessage().toStdString(), "");
            EXPECT_EQ(names(), QStringList({"EMP_AI", "EMP_BU"})) << "one trigger for its three rows";
            auto update = trigger("EMP_BU");
            ASSERT_TRUE(update);
            EXPECT_EQ(update->updateOfColumnList(), QStringList({"DEPTNO", "ENAME", "SAL"}))
                << "in column-name order, not doubled by the reload";
            EXPECT_TRUE(update->updateEvent() && !update->insertEvent() && !update->deleteEvent());
            EXPECT_TRUE(update->before());
            EXPECT_FALSE(update->forEachStatement());
            EXPECT_TRUE(update->valid());
            EXPECT_TRUE(update->enabled());
            EXPECT_EQ(update->tableName(), "EMP");
            EXPECT_EQ(update->owner(), "SCOTT");
            EXPECT_EQ(update->holder(), schema);
            EXPECT_EQ(update->refNew(), "NEW");
            EXPECT_EQ(update->refOld(), "OLD");
            EXPECT_EQ(update->statement(), "BEGIN NULL; END;");
            auto insert = trigger("EMP_AI");
            ASSERT_TRUE(insert);
            EXPECT_TRUE(insert->insertEvent() && insert->deleteEvent() && !insert->updateEvent());
            EXPECT_TRUE(insert->forEachStatement());
            EXPECT_TRUE(insert->updateOfColumnList().isEmpty());
        }
        const auto first = schema->FindTrigger("EMP_BU");
        schema->GetTriggers(true);
        EXPECT_EQ(schema->FindTrigger("EMP_BU"), first) << "found again, not made anew";
    }
}

TEST_F(SchemaTriggersOnStandin, SchemaAndDatabaseTriggersListTheirEvents)
{
    for (const char *flags : {"", "dba"}) {
        SCOPED_TRACE(flags);
        schema = scott(kBanner102, flags, {"schema-triggers.sql"});
        ASSERT_TRUE(schema);
        schema->GetTriggers(true);
        ASSERT_EQ(server->sqlConnection()->getLastErrorMessage().toStdString(), "");
        EXPECT_EQ(names(), QStringList({"DDL_GUARD", "EMP_AI", "EMP_BU", "LOGON_AUDIT", kLongName}));

        auto logon = trigger("LOGON_AUDIT");
        ASSERT_TRUE(logon);
        EXPECT_EQ(logon->baseObjectType(), "SCHEMA");
        EXPECT_EQ(logon->updateOfColumnList(), QStringList({"LOGON", "LOGOFF"}));
        EXPECT_FALSE(logon->updateEvent() || logon->insertEvent() || logon->deleteEvent());
        EXPECT_FALSE(logon->before());

        auto ddl = trigger("DDL_GUARD");
        ASSERT_TRUE(ddl);
        EXPECT_EQ(ddl->updateOfColumnList(), QStringList({"CREATE", "DROP"}));
        EXPECT_TRUE(ddl->before());
        EXPECT_FALSE(ddl->valid()) << "the object's status";

        // The description is longer in bytes than in characters: the word stands past the character
        // count, and the commented word before it is not taken.
        auto errors = trigger(kLongName);
        ASSERT_TRUE(errors);
        EXPECT_EQ(errors->baseObjectType(), "DATABASE");
        EXPECT_EQ(errors->updateOfColumnList(), QStringList({"ERROR", "SERVERERROR"}));
        EXPECT_EQ(errors->statement(), "CALL log_error");
        EXPECT_FALSE(errors->enabled());
    }
}

TEST_F(SchemaTriggersOnStandin, FollowsOrderingFromEleven)
{
    struct Case
    {
        const char *banner;
        std::vector<std::string> seeds;
        QStringList follows;
    };
    const Case cases[] = {
        {kBanner102, {"table-details.sql"}, {}},
        {kBanner112, {"table-details.sql", "trigger-ordering.sql"}, {"SCOTT.EMP_AID", "HR.audit"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.banner);
        schema = scott(c.banner, "", c.seeds, false);
        ASSERT_TRUE(schema);
        for (int pass = 0; pass < 2; ++pass) {
            schema->GetTriggers(true);
            ASSERT_EQ(server->sqlConnection()->getLastErrorMessage().toStdString(), "");
            auto update = trigger("EMP_BU");
            ASSERT_TRUE(update);
            QStringList follows;
            for (const TAdmTriggerPtr &other : update->followsList())
                follows << other->owner() + "." + other->name();
            EXPECT_EQ(follows, c.follows) << "reloading starts the list afresh";
            auto call = trigger("EMP_AID");
            ASSERT_TRUE(call);
            EXPECT_TRUE(call->followsList().isEmpty()) << "PRECEDES is not FOLLOWS";
            auto compound = trigger("EMP_CT");
            ASSERT_TRUE(compound);
            EXPECT_EQ(compound->compound(), c.banner == kBanner112);
        }
    }
}

TEST_F(SchemaTriggersOnStandin, FailedStatementKeepsOrEmptiesTheList)
{
    schema = scott(kBanner102, "", {});
    ASSERT_TRUE(schema);
    for (const bool showError : {true, false}) {
        SCOPED_TRACE(showError);
        schema->GetTriggers(true);
        ASSERT_EQ(names(), QStringList({"EMP_AI", "EMP_BU"}));
        korvane::test::AlertCatcher alerts;
        ASSERT_EQ(process()->setFaults({1, 942, -1, 0}), 0);
        schema->GetTriggers(showError);
        EXPECT_EQ(names(), showError ? QStringList({"EMP_AI", "EMP_BU"}) : QStringList());
        if (showError) {
            EXPECT_TRUE(alerts.waitFor(1));
            EXPECT_TRUE(alerts.texts().join(" ").contains("ORA-00942"));
        }
        process()->setFaults({});
    }
}

} // namespace
