// The Oracle connection object on the stand-in server: the schema list with the current schema and
// the others, DBA detection by server release, and the grantable system privileges.
#include "ModelFixtures.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "model/PrivilegeTypes.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "standins/StandinServerProcess.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

using korvane::test::StandinServerProcess;

namespace {

const char *const kBanner817 = "Oracle8i Enterprise Edition Release 8.1.7.0.0 - Production";
const char *const kBanner92 = "Oracle9i Enterprise Edition Release 9.2.0.1.0 - Production";
const char *const kBanner102 = "Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production";
const char *const kBanner112 = "Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production";

// A server of its own per case, with scott (the user given as flags) and hr.
class OracleServerOnStandin : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("ORACLE_HOME", StandinServerProcess::oracleHome().c_str(), 1);
    }
    std::shared_ptr<TAdmServer_oracle> open(const std::string &banner, const std::string &scottFlags = "")
    {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::string scott = "scott:tiger";
        if (!scottFlags.empty())
            scott += ":" + scottFlags;
        m_server = std::make_unique<StandinServerProcess>(
            korvane::test::TestHomePath() + "/oracle-" + name + "-" + std::to_string(++m_count),
            std::vector<std::string>{"--banner", banner, "--user", scott, "--user", "hr:hr"});
        if (!m_server->start())
            return nullptr;
        auto server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        server->setName("demo");
        server->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
            QString("demo"), QString("127.0.0.1"), QString::number(m_server->port()), QString(""), 0,
            QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("scott"),
            QString("tiger"), QString(""), QByteArray(), false, QString("")));
        return server;
    }
    StandinServerProcess *process() const { return m_server.get(); }

private:
    std::unique_ptr<StandinServerProcess> m_server;
    int m_count = 0;
};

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
    server->GetDatabases(true);
    ASSERT_TRUE(server->currentSchema()) << server->sqlConnection()->getLastErrorMessage().toStdString();
    EXPECT_EQ(server->currentSchema()->name(), "SCOTT");
    EXPECT_TRUE(server->schemas().contains(server->currentSchema()));
    EXPECT_TRUE(names(server->otherSchemasGroup()->schemas()).contains("HR"));
    EXPECT_FALSE(names(server->otherSchemasGroup()->schemas()).contains("SCOTT"));

    const TAdmObjectSpacePtr scott = server->currentSchema();
    const TAdmObjectSpacePtr hr = server->FindDatabase("HR");
    EXPECT_EQ(server->AddTmpDatabase("HR"), hr) << "a listed schema is answered, not added";
    const qsizetype listed = server->schemas().size();
    const TAdmObjectSpacePtr temporary = server->AddTmpDatabase("NOT_LISTED");
    EXPECT_EQ(server->schemas().size(), listed + 1);
    EXPECT_FALSE(server->otherSchemasGroup()->schemas().contains(std::dynamic_pointer_cast<TAdmSchema>(temporary)));

    server->GetSchemas(true);
    EXPECT_EQ(server->currentSchema(), scott) << "a reload keeps the object of a listed schema";
    EXPECT_EQ(server->FindDatabase("HR"), hr);
    EXPECT_FALSE(server->FindDatabase("NOT_LISTED")) << "a reload drops a temporary schema";
    EXPECT_EQ(server->schemas().size(), listed);
    EXPECT_EQ(server->otherSchemasGroup()->numberOfSchemas(), listed - 1);
}

TEST_F(OracleServerOnStandin, DictionaryRightsDecideByRelease)
{
    struct Case {
        const char *banner;
        const char *flags;
        bool dba;
    };
    const Case cases[] = {
        {kBanner817, "anytable", true},
        {kBanner92, "anytable", false},
        {kBanner92, "dba", true},
        {kBanner102, "", false},
        {kBanner112, "dba", true},
    };
    for (const Case &c : cases) {
        auto server = open(c.banner, c.flags);
        ASSERT_TRUE(server);
        ASSERT_TRUE(server->Activate()) << server->sqlConnection()->getLastErrorMessage().toStdString();
        server->GetDBAUser(true);
        EXPECT_EQ(server->sqlConnection()->getLastErrorMessage(), "");
        EXPECT_EQ(server->DBAUser(), c.dba) << c.banner << " " << c.flags;
        ASSERT_TRUE(server->Close());
        EXPECT_FALSE(server->DBAUser()) << "closing forgets the rights";
    }
}

TEST_F(OracleServerOnStandin, SupportedPrivilegesAreQueriedOnce)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QList<int> privileges = server->GetSupportedPrivs();
    // The map's known names in NAME order; the name the program's list does not know is left out.
    QList<int> expected;
    for (const char *name : {"ALTER ANY TABLE", "ALTER SYSTEM", "CREATE ANY TABLE", "CREATE PROCEDURE",
                             "CREATE SEQUENCE", "CREATE SESSION", "CREATE TABLE", "CREATE TRIGGER", "CREATE VIEW",
                             "SELECT ANY DICTIONARY", "SELECT ANY TABLE"})
        expected << static_cast<int>(PrivilegeTypeFromString(name, 3, true));
    EXPECT_EQ(privileges, expected);
    process()->stop();
    EXPECT_EQ(server->GetSupportedPrivs(), expected) << "the cached list needs no server";
}

} // namespace
