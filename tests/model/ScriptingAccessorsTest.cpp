// Element lookups by name for scripts: a connection's databases, a schema's tables and queries, as
// the lists hold them at the time of the call.
#include "ModelFixtures.h"
#include "model/TAdmQuery.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmSchema_oracle.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// Opens setTables to the tests, so a schema can hold tables without a statement being sent.
class SchemaWithTables : public TAdmSchema_oracle
{
public:
    void giveTables(const QList<TAdmTablePtr> &list) { setTables(list); }
};

// A plain struct that each test creates for itself, so no schema or query list carries over from
// one test to the next.
struct ScriptingFixture
{
    ScriptingFixture()
    {
        server = TAdmServer::GetInstanceByServerType(3);
        server->setName(QStringLiteral("Sales"));
        // A schema's queries are read from a folder named after it below this path, which is why
        // the second test writes to /HR/monthly.sql under it.
        server->setSavepath(QDir::homePath() + QStringLiteral("/scripting/Sales"));
    }
    // Makes a schema that knows its server but is not yet in the server's list; AddSchema is a
    // separate step.
    std::shared_ptr<SchemaWithTables> schemaNamed(const QString &name)
    {
        auto schema = NewModelObject<SchemaWithTables>(server->sqlConnection());
        schema->initWithSharedConnection(server->sqlConnection());
        schema->setName(name);
        schema->setServer(server);
        return schema;
    }
    TAdmServerPtr server;
};

} // namespace

TEST(ScriptingAccessors, DatabasesByExactNameFirstOfEqualNames)
{
    ScriptingFixture f;
    EXPECT_EQ(f.server->getName(), QStringLiteral("Sales"));
    EXPECT_EQ(f.server->valueInDatabasesWithName(QStringLiteral("HR")), nullptr) << "not loaded: nothing";
    // Two distinct objects with the same name. The order of the AddSchema calls decides which one
    // is found.
    auto first = f.schemaNamed(QStringLiteral("HR"));
    auto second = f.schemaNamed(QStringLiteral("HR"));
    auto scott = f.schemaNamed(QStringLiteral("SCOTT"));
    f.server->AddSchema(first);
    f.server->AddSchema(second);
    f.server->AddSchema(scott);
    struct Case
    {
        // "hr" finds nothing although HR is listed, as the comparison is exact, and an empty name
        // matches no schema.
        const char *name;
        TAdmObjectSpacePtr want;
    } cases[] = {{"HR", first}, {"SCOTT", scott}, {"hr", nullptr}, {"", nullptr}};
    for (const Case &c : cases)
        EXPECT_EQ(f.server->valueInDatabasesWithName(QString::fromLatin1(c.name)), c.want) << c.name;
}

TEST(ScriptingAccessors, TablesAndQueriesOfASchemaLoadNothing)
{
    ScriptingFixture f;
    auto hr = f.schemaNamed(QStringLiteral("HR"));
    // The folder must exist before the file is opened, since QFile does not create directories.
    QDir().mkpath(f.server->savepath() + QStringLiteral("/HR"));
    QFile file(f.server->savepath() + QStringLiteral("/HR/monthly.sql"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("select 1 from dual");
    file.close();
    EXPECT_EQ(hr->valueInQueriesWithName(QStringLiteral("monthly")), nullptr) << "the folder is not read";
    // Only this call reads the folder. The query is then found as "monthly", without the .sql
    // ending.
    hr->GetQueriesLocalAndReloadCategories(false);
    ASSERT_TRUE(hr->valueInQueriesWithName(QStringLiteral("monthly")));
    EXPECT_EQ(hr->valueInQueriesWithName(QStringLiteral("monthly")),
              hr->FindQuery(QStringLiteral("monthly")));

    // The lookup does not trigger a table load; EMP is found only once giveTables has put it in
    // the list.
    EXPECT_EQ(hr->valueInTablesWithName(QStringLiteral("EMP")), nullptr);
    auto emp = NewModelObject<TAdmTable>(f.server->sqlConnection());
    emp->setName(QStringLiteral("EMP"));
    hr->giveTables({emp});
    EXPECT_EQ(hr->valueInTablesWithName(QStringLiteral("EMP")), emp);
    EXPECT_EQ(hr->valueInTablesWithName(QStringLiteral("DEPT")), nullptr);
}
