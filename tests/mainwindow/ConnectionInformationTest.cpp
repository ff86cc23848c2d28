// The connection pane's field texts from the facts of the selected connection.

#include "mainwindow/InformationPanes.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>

namespace {

// Checks how the facts of the selected connection become the texts of the information pane, with
// no window or server involved. Each test starts from the facts of an Oracle connection, changes
// the ones it is about and compares the resulting fields. Two outcomes must not be mixed up: the
// localized not-available text is shown as such, while a database or schema without a value tells
// the pane to keep what it shows.
ConnectionInformationFacts oracle()
{
    ConnectionInformationFacts f;
    f.hasConnection = true;
    f.serverType = 3;
    f.name = "db";
    f.serverInfo = "Oracle Database 11g Release 11.2.0.4.0\nPL/SQL Release 11.2.0.4.0";
    f.host = "10.0.0.5";
    f.schemaName = "SCOTT";
    return f;
}

} // namespace

TEST(ConnectionInformation, FieldsDescribeTheConnectionAndItsTunnel)
{
    const QString na = Localized("notavailable");
    ConnectionInformationFacts sslSsh = oracle();
    sslSsh.ssl = sslSsh.ssh = true;
    // HTTP is set here too, yet the expected text is Oracle (SSL, SSH). It is named in the row
    // where it is the only one set.
    sslSsh.http = true;
    ConnectionInformationFacts ssl = oracle();
    ssl.ssl = true;
    ConnectionInformationFacts ssh = oracle();
    ssh.ssh = true;
    ConnectionInformationFacts http = oracle();
    http.http = true;
    const QList<QPair<ConnectionInformationFacts, QString>> rows = {
        {oracle(), "Oracle"},  {sslSsh, "Oracle (SSL, SSH)"}, {ssl, "Oracle (SSL)"},
        {ssh, "Oracle (SSH)"}, {http, "Oracle (HTTP)"},
    };
    for (const auto &[facts, serverType] : rows)
        EXPECT_EQ(ConnectionInformationFieldsOf(facts).serverType, serverType) << serverType.toStdString();

    const ConnectionInformationFields f = ConnectionInformationFieldsOf(oracle());
    EXPECT_EQ(f.connectionName, "db");
    EXPECT_EQ(f.serverVersion, "Oracle Database 11g Release 11.2.0.4.0PL/SQL Release 11.2.0.4.0")
        << "the banner's lines run together";
    EXPECT_EQ(f.host, "10.0.0.5");
    // The facts hold no catalog name, so the database shows the not-available text rather than
    // having no value.
    EXPECT_EQ(f.database, na);
    EXPECT_EQ(f.schema, "SCOTT");
    EXPECT_FALSE(f.projectShown);
}

TEST(ConnectionInformation, MissingFactsShowNotAvailable)
{
    const QString na = Localized("notavailable");
    ConnectionInformationFacts bare = oracle();
    bare.serverInfo.clear();
    bare.host.clear();
    // The schema name is an optional and is reset, where the version and host are emptied strings.
    // All three end as the same text.
    bare.schemaName.reset();
    const ConnectionInformationFields f = ConnectionInformationFieldsOf(bare);
    EXPECT_EQ(f.serverVersion, na);
    EXPECT_EQ(f.host, na);
    EXPECT_EQ(f.schema, na);

    // No connection: names n/a, database and schema keep what they show.
    const ConnectionInformationFields none = ConnectionInformationFieldsOf({});
    EXPECT_EQ(none.serverType, na);
    EXPECT_EQ(none.connectionName, na);
    EXPECT_FALSE(none.database.has_value());
    EXPECT_FALSE(none.schema.has_value());

    // The project row only while signed in; its text n/a without a named project.
    ConnectionInformationFacts cloud = oracle();
    cloud.signedIn = true;
    EXPECT_TRUE(ConnectionInformationFieldsOf(cloud).projectShown);
    EXPECT_EQ(ConnectionInformationFieldsOf(cloud).project, na);
    cloud.projectName = "Team";
    EXPECT_EQ(ConnectionInformationFieldsOf(cloud).project, "Team");
    // Signing out wins over the project name: Team is still in the facts, but the row is hidden
    // and its text falls back to not available.
    cloud.signedIn = false;
    EXPECT_FALSE(ConnectionInformationFieldsOf(cloud).projectShown);
    EXPECT_EQ(ConnectionInformationFieldsOf(cloud).project, na);
}

TEST(ConnectionInformation, OtherServersFillDatabaseAndSchemaTheirWay)
{
    const QString na = Localized("notavailable");
    ConnectionInformationFacts pg = oracle();
    pg.serverType = 2;
    pg.catalogName = "postgres";
    pg.schemaName = "public";
    EXPECT_EQ(ConnectionInformationFieldsOf(pg).serverType, "PostgreSQL");
    EXPECT_EQ(ConnectionInformationFieldsOf(pg).database, "postgres");
    EXPECT_EQ(ConnectionInformationFieldsOf(pg).schema, "public");
    // From the same facts, postgres as catalog and public as schema, type 1 shows public as the
    // database and no schema. The schema name moves to the database row and the catalog name goes
    // unused.
    ConnectionInformationFacts mysql = pg;
    mysql.serverType = 1;
    EXPECT_EQ(ConnectionInformationFieldsOf(mysql).database, "public");
    EXPECT_EQ(ConnectionInformationFieldsOf(mysql).schema, na);
    ConnectionInformationFacts other = pg;
    // A type without a known name shows not available as its type, and its schema has no value, so
    // the old text stays.
    other.serverType = 9;
    EXPECT_EQ(ConnectionInformationFieldsOf(other).serverType, na);
    EXPECT_FALSE(ConnectionInformationFieldsOf(other).schema.has_value());
}
