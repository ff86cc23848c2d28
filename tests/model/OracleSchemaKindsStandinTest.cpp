// Every lazily loaded kind of a schema on the stand-in, on each release with and without the rights
// of a DBA: loaded through its type id as the main window asks for it, listing what the server holds
// of that kind, and nothing, without a statement error, where the release has no such objects.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmSchema.h"
#include "model/oracle/TAdmSchema_oracle.h"

namespace {

class SchemaKindsOnStandin : public OracleServerOnStandin
{
protected:
    std::shared_ptr<TAdmSchema_oracle> scott(const std::string &banner)
    {
        const std::string data =
            qEnvironmentVariable("KORVANE_SOURCE_DIR").toStdString() + "/tests/model/data/";
        // The XML schema rows give the columns of 11.0 and later: seeded there only.
        std::vector<std::string> seeds{"--dictionary", data + "java-objects.sql"};
        if (banner == kBanner112)
            seeds.insert(seeds.end(), {"--dictionary", data + "xml-schemas.sql"});
        server = open(banner, "dba", seeds);
        if (!server || !server->Activate())
            return nullptr;
        for (const char *statement :
             {"CREATE TABLE EMP (EMPNO NUMBER PRIMARY KEY, ENAME VARCHAR2(10))",
              "CREATE INDEX EMP_NAME ON EMP (ENAME)", "CREATE SEQUENCE EMP_SEQ",
              "CREATE SYNONYM EMP_SYN FOR EMP", "CREATE DATABASE LINK OTHER_DB USING 'orcl'",
              "CREATE TRIGGER EMP_BI BEFORE INSERT ON EMP FOR EACH ROW BEGIN NULL; END;",
              "CREATE MATERIALIZED VIEW LOG ON EMP", "CREATE TABLE GONE (A NUMBER)", "DROP TABLE GONE"}) {
            const QString message = runStatement(*server, statement);
            if (!message.isEmpty()) {
                ADD_FAILURE() << statement << ": " << message.toStdString();
                return nullptr;
            }
        }
        return activeSchema(server, "SCOTT");
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

QStringList namesOf(const QList<TAdmNamedObjectPtr> &objects)
{
    QStringList names;
    for (const TAdmNamedObjectPtr &object : objects)
        names << object->name();
    names.sort();
    return names;
}

TEST_F(SchemaKindsOnStandin, EveryKindListsPerReleaseWithAndWithoutDbaRights)
{
    using List = QList<TAdmNamedObjectPtr> (TAdmSchema_oracle::*)() const;
    const struct
    {
        int typeId;
        const char *kind;
        List list;
        int from; // the first release that has objects of the kind here
        qsizetype count;
        QString oneName; // one object the list must hold, or empty
    } kinds[] = {
        {22, "sequences", &TAdmSchema_oracle::sequences, 0, 1, "EMP_SEQ"},
        {41, "synonyms", &TAdmSchema_oracle::synonyms, 0, 1, "EMP_SYN"},
        {48, "database links", &TAdmSchema_oracle::databaselinks, 0, 1, "OTHER_DB"},
        {53, "triggers", &TAdmSchema_oracle::triggers, 0, 1, "EMP_BI"},
        // The primary key's index is listed too.
        {55, "indexes", &TAdmSchema_oracle::indexes, 0, 2, "EMP_NAME"},
        // The stand-in makes no materialized views: the list reads empty without an error.
        {56, "materialized views", &TAdmSchema_oracle::materializedviews, 0, 0, ""},
        {57, "materialized view logs", &TAdmSchema_oracle::materializedviewslogs, 0, 1, "EMP"},
        // 9.2 lists XML schemas; the seed gives rows from 11.0.
        {72, "XML schemas", &TAdmSchema_oracle::xmlschemas, 110000, 3, ""},
        {70, "Java", &TAdmSchema_oracle::java, 0, 3, "/7f3c2a1b_Greeter"},
        {73, "recycle bin", &TAdmSchema_oracle::recyclebinobjects, 100000, 1, ""},
    };
    for (const char *banner : {kBanner817, kBanner92, kBanner102, kBanner112}) {
        auto schema = scott(banner);
        ASSERT_TRUE(schema) << banner;
        const int version = schema->sharedConnection()->version;
        for (const auto &k : kinds) {
            QStringList listed[2];
            for (const bool dba : {false, true}) {
                SCOPED_TRACE(std::string(banner) + ", " + k.kind + (dba ? ", DBA" : ""));
                server->setDBAUser(dba);
                korvane::test::AlertCatcher alerts;
                EXPECT_TRUE(schema->GetSelectedTypeOfObjects(true, k.typeId, true));
                EXPECT_TRUE(alerts.texts().isEmpty()) << alerts.texts().join(" ").toStdString();
                EXPECT_TRUE(schema->IsObjectGottenForExtraSelectedType(k.typeId))
                    << schema->sharedConnection()->getLastErrorMessage().toStdString();
                listed[dba] = namesOf(((*schema).*k.list)());
                EXPECT_EQ(listed[dba].size(), version >= k.from ? k.count : 0)
                    << listed[dba].join(", ").toStdString();
                if (version >= k.from && !k.oneName.isEmpty()) {
                    EXPECT_TRUE(listed[dba].contains(k.oneName)) << listed[dba].join(", ").toStdString();
                }
            }
            EXPECT_EQ(listed[0], listed[1]) << banner << ", " << k.kind << ": the same objects either way";
        }
    }
}

} // namespace
