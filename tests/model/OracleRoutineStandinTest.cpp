// Oracle procedures and functions on the stand-in server: duplicated into a schema under the first
// free name of their kind, from their stored source or from the server's DDL, compiled, and shown in
// the information pane with the rows and privileges of their release.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmStoredProc_oracle.h"
#include "platform/Localized.h"

namespace {

class RoutinesOnStandin : public OracleServerOnStandin
{
protected:
    // scott (with the rights of a DBA) holding procedure P and function F; hr holding procedures P
    // and P_copy and function Q.
    bool start(const std::string &banner, const std::vector<std::string> &options = {})
    {
        server = open(banner, "dba", options);
        if (!server || !server->Activate())
            return false;
        for (const char *statement :
             {"CREATE PROCEDURE P (A IN NUMBER) IS\n-- \xc3\xa9t\xc3\xa9\nBEGIN\n  NULL;\nEND;",
              "CREATE FUNCTION F RETURN NUMBER IS BEGIN RETURN 1; END;",
              "CREATE PROCEDURE Q IS BEGIN NULL; END;", "CREATE PROCEDURE HR.P IS BEGIN NULL; END;",
              "CREATE PROCEDURE HR.\"P_copy\" IS BEGIN NULL; END;",
              "CREATE FUNCTION HR.Q RETURN NUMBER IS BEGIN RETURN 0; END;"}) {
            const QString message = runStatement(*server, QString::fromUtf8(statement));
            if (!message.isEmpty()) {
                ADD_FAILURE() << statement << ": " << message.toStdString();
                return false;
            }
        }
        scott = activeSchema(server, "SCOTT");
        hr = activeSchema(server, "HR");
        if (!scott || !hr)
            return false;
        scott->GetStoredProcs();
        return true;
    }
    static std::shared_ptr<TAdmStoredProc_oracle> routine(TAdmSchema &schema, const QString &name,
                                                          const QString &type)
    {
        return std::dynamic_pointer_cast<TAdmStoredProc_oracle>(
            schema.FindStoredProcOfProcedureType(name, type));
    }
    // "name:type" of every routine of the schema, read again.
    static QStringList routineNames(TAdmSchema &schema)
    {
        schema.GetStoredProcs();
        QStringList names;
        for (const TAdmNamedObjectPtr &object : schema.storedprocs()) {
            auto r = std::dynamic_pointer_cast<TAdmStoredProc>(object);
            names << r->name() + ":" + r->procedureType();
        }
        names.sort();
        return names;
    }
    // The routine's source as the dictionary keeps it.
    static QString source(TAdmSchema &schema, const QString &name, const QString &type)
    {
        schema.GetStoredProcs();
        auto r = routine(schema, name, type);
        if (!r)
            return QStringLiteral("<none>");
        r->obtainObjectDetailWithReplace(false);
        return r->definition();
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> scott, hr;
};

const QString kBodyOfP =
    "(A IN NUMBER) IS\n" + QString::fromUtf8("-- \xc3\xa9t\xc3\xa9") + "\nBEGIN\n  NULL;\nEND;";

TEST_F(RoutinesOnStandin, DuplicateTakesTheFirstFreeNameOfItsKind)
{
    ASSERT_TRUE(start(kBanner112));
    auto p = routine(*scott, "P", "PROCEDURE");
    ASSERT_TRUE(p);
    // hr holds P and P_copy: the copy is P_copy2, with P's source under the new name.
    EXPECT_TRUE(p->duplicateTo(hr.get()));
    EXPECT_EQ(routineNames(*hr),
              QStringList({"P:PROCEDURE", "P_copy2:PROCEDURE", "P_copy:PROCEDURE", "Q:FUNCTION"}));
    EXPECT_EQ(source(*hr, "P_copy2", "PROCEDURE"), "CREATE\nPROCEDURE \"P_copy2\" " + kBodyOfP);
    // Into its own schema: P_copy.
    EXPECT_TRUE(p->duplicateTo(scott.get()));
    EXPECT_EQ(source(*scott, "P_copy", "PROCEDURE"), "CREATE\nPROCEDURE \"P_copy\" " + kBodyOfP);
    // A function of the name is no routine of the kind: procedure Q keeps its name, and the server
    // refuses it, as procedures and functions share their names.
    auto q = routine(*scott, "Q", "PROCEDURE");
    ASSERT_TRUE(q);
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return q->duplicateTo(hr.get()); }, "ORA-00955"));
    EXPECT_EQ(source(*hr, "Q", "FUNCTION"), "CREATE\nFUNCTION Q RETURN NUMBER IS BEGIN RETURN 0; END;")
        << "the function stays";
}

TEST_F(RoutinesOnStandin, DuplicateThroughTheServersDDL)
{
    ASSERT_TRUE(start(kBanner102));
    auto p = routine(*scott, "P", "PROCEDURE");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->runDuplicateSQL(hr.get(), "P_ddl"));
    EXPECT_EQ(source(*hr, "P_ddl", "PROCEDURE"), "CREATE\nPROCEDURE \"P_ddl\"  " + kBodyOfP);
    // The name the DDL writes is taken: the server's message.
    EXPECT_TRUE(
        korvane::test::FailsWithAlert([&] { return p->runDuplicateSQL(hr.get(), "Q"); }, "ORA-00955"));
    // A routine the server no longer has: the metadata package's message, nothing created.
    ASSERT_EQ(runStatement(*server, "DROP FUNCTION SCOTT.F"), "");
    auto f = routine(*scott, "F", "FUNCTION");
    ASSERT_TRUE(f);
    EXPECT_TRUE(
        korvane::test::FailsWithAlert([&] { return f->runDuplicateSQL(hr.get(), "F"); }, "ORA-31603"));
    EXPECT_FALSE(routineNames(*hr).contains("F:FUNCTION"));
}

TEST_F(RoutinesOnStandin, CompileAndDropRunOnTheServer)
{
    ASSERT_TRUE(start(kBanner102));
    auto p = routine(*scott, "P", "PROCEDURE");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->runAlterAction("COMPILE DEBUG"));
    scott->GetStoredProcs();
    EXPECT_EQ(routine(*scott, "P", "PROCEDURE")->compiledDebug().toString(), "TRUE");
    EXPECT_TRUE(p->runAlterAction("COMPILE"));
    scott->GetStoredProcs();
    EXPECT_EQ(routine(*scott, "P", "PROCEDURE")->compiledDebug().toString(), "FALSE");
    EXPECT_TRUE(p->drop());
    EXPECT_EQ(routineNames(*scott), QStringList({"F:FUNCTION", "Q:PROCEDURE"}));
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return p->runAlterAction("COMPILE"); }, "ORA-04043"));
}

TEST_F(RoutinesOnStandin, InformationRowsPrivilegesAndDDLByRelease)
{
    const struct
    {
        const char *banner;
        qsizetype rows;
        QStringList privileges;
    } cases[] = {
        {kBanner817, 16, {"12"}},
        {kBanner92, 16, {"211", "12"}},
        {kBanner102, 16, {"211", "12"}},
        {kBanner112, 19, {"211", "12"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.banner);
        ASSERT_TRUE(start(c.banner));
        auto p = routine(*scott, "P", "PROCEDURE");
        ASSERT_TRUE(p);
        const QStringList labels = p->getObjectLabels();
        const QVariantList values = p->getObjectValues();
        ASSERT_EQ(labels.size(), c.rows);
        ASSERT_EQ(values.size(), c.rows);
        EXPECT_EQ(labels.first(), Localized("objectname"));
        EXPECT_EQ(values.at(0).toString(), "P");
        EXPECT_EQ(values.at(1).toString(), "PROCEDURE");
        EXPECT_EQ(values.at(labels.indexOf(Localized("status"))).toString(), "VALID");
        EXPECT_EQ(labels.contains(Localized("overload")), c.rows == 19);
        if (c.rows == 19) {
            EXPECT_EQ(values.at(labels.indexOf(Localized("objectid"))).toString(), p->oid().toString());
            EXPECT_FALSE(p->oid().toString().isEmpty());
        }
        EXPECT_EQ(p->GetSupportedPrivs(), c.privileges);
        if (c.banner != kBanner817) {
            EXPECT_TRUE(p->getObjectDDL().contains("PROCEDURE \"SCOTT\".\"P\""))
                << p->getObjectDDL().toStdString();
        }
    }
}

// A read of a routine's source cut at any fetch (the client asks 256 lines a round trip) never
// stands for its source: the definition stays as it was, and a duplicate creates nothing.
TEST_F(RoutinesOnStandin, ASourceCutPartWayIsNeverTakenForTheSource)
{
    ASSERT_TRUE(start(kBanner112, {"--fault-control"}));
    QString body = "CREATE PROCEDURE LONG_ONE IS\nBEGIN\n";
    for (int line = 0; line < 700; ++line)
        body += QString("  NULL; -- line %1\n").arg(line);
    body += "END;";
    ASSERT_EQ(runStatement(*server, body), "");
    const QString whole = source(*scott, "LONG_ONE", "PROCEDURE");
    ASSERT_TRUE(whole.endsWith("END;")) << whole.toStdString();
    auto longOne = routine(*scott, "LONG_ONE", "PROCEDURE");
    ASSERT_TRUE(longOne);
    struct Cut
    {
        const char *name;
        int32_t afterFetches;
        uint32_t failCode; // 0: the session is dropped
    };
    const Cut cuts[] = {
        {"before the first fetch", 0, 1555},
        {"in the middle", 1, 1555},
        {"at the last fetch", 2, 1555},
        {"session dropped in the middle", 1, 0},
    };
    for (const Cut &cut : cuts) {
        SCOPED_TRACE(cut.name);
        ASSERT_TRUE(server->Activate());
        standin::FaultSwitches fault;
        fault.dropAfterFetches = cut.afterFetches;
        fault.fetchText = "SYS.ALL_SOURCE";
        fault.fetchFailCode = cut.failCode;
        ASSERT_EQ(process()->setFaults(fault), 0);
        longOne->obtainObjectDetailWithReplace(false);
        EXPECT_EQ(process()->setFaults({}), 1) << "the cut struck";
        EXPECT_EQ(longOne->definition(), whole);

        ASSERT_TRUE(server->Activate());
        ASSERT_EQ(process()->setFaults(fault), 0);
        EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return longOne->duplicateTo(hr.get()); },
                                                  cut.failCode ? "ORA-01555" : "ORA-03113"));
        EXPECT_EQ(process()->setFaults({}), 1) << "the cut struck";
        ASSERT_TRUE(server->Activate());
        EXPECT_FALSE(routineNames(*hr).contains("LONG_ONE:PROCEDURE")) << "nothing created";
    }
}

} // namespace
