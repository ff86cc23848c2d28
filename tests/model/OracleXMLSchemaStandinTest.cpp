// XML schemas on the stand-in server (rows given by the dictionary seed): listed by the schema's
// loader per release, found again by URL, local flag and id, compiled, purged and deleted through
// their model objects; the information pane's rows per release.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/ModelConnection.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

namespace {

// The schemas are not registered through statements but put into the server's dictionary by a seed
// script, so a test states at the start whether it wants them.
class XMLSchemasOnStandin : public OracleServerOnStandin
{
protected:
    std::shared_ptr<TAdmSchema_oracle> scott(const std::string &banner, bool seeded)
    {
        // The script is found through KORVANE_SOURCE_DIR, which has to be set for the seeded
        // tests; unset, the path would begin at "/tests".
        const std::string seed =
            qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/xml-schemas.sql";
        // The dba flag is needed because the first test reads both the DBA and the ALL views.
        // Without a seed no extra arguments are passed.
        server = open(banner, "dba",
                      seeded ? std::vector<std::string>{"--dictionary", seed} : std::vector<std::string>{});
        return activeSchema(server, "SCOTT");
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

// The URL alone is not enough: po.xsd is registered twice, once local and once global, and the
// flag tells them apart. Returns null if no entry matches both.
std::shared_ptr<TAdmXMLSchema> schemaOf(const TAdmSchema_oracle &schema, const QString &url, bool local)
{
    for (const TAdmNamedObjectPtr &object : schema.xmlschemas())
        if (auto xml = std::dynamic_pointer_cast<TAdmXMLSchema>(object);
            xml && xml->name() == url && xml->local() == local)
            return xml;
    return nullptr;
}

TEST_F(XMLSchemasOnStandin, SchemasLoadPerReleaseAndAreFoundAgain)
{
    auto schema = scott(kBanner112, true);
    ASSERT_TRUE(schema);
    for (bool dba : {false, true}) {
        SCOPED_TRACE(dba ? "DBA_XML_SCHEMAS" : "ALL_XML_SCHEMAS");
        // The flag switches which dictionary view the loader reads, and both have to give the same
        // three schemas.
        server->setDBAUser(dba);
        schema->GetXMLSchemas(true);
        ASSERT_EQ(schema->xmlschemas().size(), 3);
    }
    auto local = schemaOf(*schema, "http://example.org/po.xsd", true);
    auto global = schemaOf(*schema, "http://example.org/po.xsd", false);
    auto inventory = schemaOf(*schema, "http://example.org/inv.xsd", true);
    ASSERT_TRUE(local && global && inventory);
    EXPECT_EQ(local->schemaID(), "0A1B2C3D4E5F60718293A4B5C6D7E8F9");
    EXPECT_EQ(global->schemaID(), "00FF00FF00FF00FF00FF00FF00FF00FF");
    EXPECT_EQ(local->schemaDoc(), "<schema xmlns=\"http://www.w3.org/2001/XMLSchema\"/>");
    EXPECT_EQ(local->internalObjectName(), "XD4C2A");
    EXPECT_EQ(local->hierarchyType(), "RESMETADATA");
    EXPECT_TRUE(global->binary());
    EXPECT_TRUE(inventory->hidden());
    EXPECT_FALSE(local->hidden());
    schema->GetXMLSchemas(true);
    // Shared pointers compare by address, so this shows that a second load keeps the object made
    // by the first and does not put a new one in its place. Pointers held elsewhere stay valid
    // across a reload.
    EXPECT_EQ(schemaOf(*schema, "http://example.org/po.xsd", true), local) << "found by URL, flag and id";
    EXPECT_EQ(schemaOf(*schema, "http://example.org/po.xsd", false), global);
    // Without an identifier the URL and the flag decide; with one it decides alone.
    EXPECT_EQ(schema->FindXMLSchema("http://example.org/po.xsd", true, ""), local);
    EXPECT_EQ(schema->FindXMLSchema("http://example.org/po.xsd", false, ""), global);
    // URL and flag both fit another entry or none here, yet the id finds the local po.xsd. In the
    // next line URL and flag fit, but no schema has the id FFFF, so the result is null.
    EXPECT_EQ(schema->FindXMLSchema("http://example.org/inv.xsd", false, local->schemaID()), local);
    EXPECT_EQ(schema->FindXMLSchema("http://example.org/po.xsd", true, "FFFF"), nullptr);

    // The three actions hit three different schemas. Compiling keeps its schema, purging and
    // dropping remove theirs, so one of three is left after the reload.
    EXPECT_TRUE(local->runAlterAction("COMPILE"));
    EXPECT_TRUE(global->runAlterAction("PURGE"));
    EXPECT_TRUE(inventory->drop());
    schema->GetXMLSchemas(true);
    ASSERT_EQ(schema->xmlschemas().size(), 1);
    EXPECT_EQ(schemaOf(*schema, "http://example.org/po.xsd", true), local);
    // The object outlives its schema on the server, so a second drop still sends its statement and
    // gets the server's error.
    EXPECT_TRUE(korvane::test::FailsWithAlert([&] { return inventory->drop(); }, "ORA-31000"))
        << "gone already";
}

TEST_F(XMLSchemasOnStandin, OlderReleasesRunNoStatementOrTheirOwnColumns)
{
    for (const char *banner : {kBanner817, kBanner92, kBanner102}) {
        SCOPED_TRACE(banner);
        auto schema = scott(banner, false);
        ASSERT_TRUE(schema);
        SQLConnectionBase *c = schema->sharedConnection().get();
        // Errors left from connecting are cleared first, so that the check after the load speaks
        // of the load alone.
        c->_clearErrorBuffer();
        schema->GetXMLSchemas(true);
        EXPECT_TRUE(schema->xmlschemas().isEmpty());
        EXPECT_TRUE(ConnectionSucceeded(c)) << c->getLastErrorMessage().toStdString();
        // The direct query shows what the loader has to avoid: on 8.1.7 it fails with ORA-00942,
        // while the load just before left no error. On 9.2 and 10.2 it runs.
        c->queryString("SELECT SCHEMA_URL FROM ALL_XML_SCHEMAS");
        EXPECT_EQ(c->getLastErrorMessage().startsWith("ORA-00942"), std::string(banner) == kBanner817)
            << "the view comes with 9.2";
    }
}

TEST(XMLSchemaModel, StatementsAndPaneRowsByRelease)
{
    // 3 is the server type of Oracle.
    auto connection = NewConnectionForServerType(3);
    auto xml = TAdmXMLSchema::GetInstanceByContext(connection);
    xml->setConnection(connection);
    xml->setName("http://example.org/o'brien.xsd");
    xml->setSchemaID("");
    // The quote in the URL is doubled, and the tabs belong to the expected text. Delete and
    // compile name the schema by its URL, purge by its id.
    EXPECT_EQ(
        xml->dropStatement(),
        "BEGIN XDB.DBMS_XMLSCHEMA.DELETESCHEMA( \t\tschemaurl=>'http://example.org/o''brien.xsd'); END;");
    EXPECT_EQ(xml->alterStatement("COMPILE"),
              "BEGIN XDB.DBMS_XMLSchema.COMPILESCHEMA(schemaurl => 'http://example.org/o''brien.xsd'); END;");
    EXPECT_EQ(xml->alterStatement("PURGE"), "BEGIN XDB.DBMS_XMLSchema.PURGESCHEMA(''); END;")
        << "an empty id is an empty literal";
    xml->setSchemaID("AB'); DROP USER X; --");
    EXPECT_EQ(xml->alterStatement("PURGE"),
              "BEGIN XDB.DBMS_XMLSchema.PURGESCHEMA('AB''); DROP USER X; --'); END;")
        << "an id cannot end the literal";
    const struct
    {
        int32_t version;
        qsizetype rows;
    } releases[] = {{100000, 5}, {102000, 6}, {110000, 9}};
    for (const auto &r : releases) {
        // The model object shares this connection, so a new version shows in the next call without
        // building the object again. Labels and values must grow together, since the pane pairs
        // them by position.
        connection->version = r.version;
        EXPECT_EQ(xml->getObjectLabels().size(), r.rows) << r.version;
        EXPECT_EQ(xml->getObjectValues().size(), r.rows) << r.version;
    }
}

} // namespace
