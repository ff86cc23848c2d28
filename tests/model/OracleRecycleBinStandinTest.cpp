// The recycle bin on the stand-in server: dropped tables kept under their bin names, listed by the
// schema's loader, purged and restored by their entries; the server's refusals; the bin of a schema
// other than the connected user's.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

namespace {

class RecycleBinOnStandin : public OracleServerOnStandin
{
protected:
    std::shared_ptr<TAdmSchema_oracle> schemaOn(const std::string &banner, const QString &schemaName,
                                                const std::string &flags = "dba")
    {
        server = open(banner, flags);
        return activeSchema(server, schemaName);
    }
    QString run(const QString &statement) { return runStatement(*server, statement); }
    QStringList tableNames(TAdmSchema_oracle &schema)
    {
        schema.RealGetTables(false, true);
        QStringList names;
        for (const TAdmTablePtr &table : schema.tables())
            names << table->name();
        return names;
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

std::shared_ptr<TAdmRecycleBinObject> binEntry(const TAdmSchema_oracle &schema, const QString &originalName)
{
    for (const TAdmNamedObjectPtr &object : schema.recyclebinobjects())
        if (object->name() == originalName)
            return std::dynamic_pointer_cast<TAdmRecycleBinObject>(object);
    return nullptr;
}

TEST_F(RecycleBinOnStandin, DroppedTablesArePurgedAndRestoredThroughTheirEntries)
{
    for (bool dba : {false, true}) {
        SCOPED_TRACE(dba ? "DBA_RECYCLEBIN" : "USER_RECYCLEBIN");
        auto schema = schemaOn(kBanner102, "SCOTT");
        ASSERT_TRUE(schema);
        server->setDBAUser(dba);
        ASSERT_EQ(run("CREATE TABLE ORDERS (ID NUMBER PRIMARY KEY, ITEM VARCHAR2(20))"), "");
        ASSERT_EQ(run("CREATE INDEX ORDERS_ITEM ON ORDERS (ITEM)"), "");
        ASSERT_EQ(run("CREATE TABLE ITEMS (NAME VARCHAR2(20))"), "");
        ASSERT_EQ(run("INSERT INTO ITEMS VALUES ('lamp')"), "");
        ASSERT_EQ(run("COMMIT"), "");
        const auto indexNames = [&] {
            schema->GetIndexes(true);
            QStringList names;
            for (const TAdmNamedObjectPtr &index : schema->indexes())
                names << index->name();
            return names;
        };
        ASSERT_TRUE(indexNames().contains("ORDERS_ITEM"));
        const TAdmNamedObjectPtr listedIndex = schema->FindIndex("ORDERS_ITEM");
        EXPECT_TRUE(indexNames().contains("ORDERS_ITEM"));
        EXPECT_EQ(schema->FindIndex("ORDERS_ITEM"), listedIndex) << "found again by name";
        ASSERT_EQ(run("DROP TABLE ORDERS CASCADE CONSTRAINTS"), "");
        for (const QString &name : indexNames())
            EXPECT_FALSE(name.startsWith("BIN$") || name == "ORDERS_ITEM") << name.toStdString();
        ASSERT_EQ(run("DROP TABLE ITEMS"), "");
        EXPECT_FALSE(tableNames(*schema).contains("ORDERS"));
        EXPECT_FALSE(tableNames(*schema).contains("ITEMS"));

        schema->GetRecycleBinObjects(true);
        ASSERT_EQ(schema->recyclebinobjects().size(), 3) << "two tables and the named index";
        auto orders = binEntry(*schema, "ORDERS");
        auto index = binEntry(*schema, "ORDERS_ITEM");
        auto items = binEntry(*schema, "ITEMS");
        ASSERT_TRUE(orders && index && items);
        EXPECT_TRUE(orders->objectName().startsWith("BIN$")) << orders->objectName().toStdString();
        EXPECT_NE(orders->objectName(), items->objectName());
        EXPECT_EQ(orders->type(), "TABLE");
        EXPECT_EQ(index->type(), "INDEX");
        EXPECT_EQ(orders->operation(), "DROP");
        EXPECT_EQ(orders->canUndrop(), "YES");
        EXPECT_EQ(index->canUndrop(), "NO");
        EXPECT_EQ(index->baseObject(), orders->purgeObject()) << "the index belongs to its table";
        EXPECT_TRUE(orders->canFlashback());
        EXPECT_FALSE(index->canFlashback()) << "an index is only purged";
        EXPECT_EQ(orders->getObjectLabels().size(), orders->getObjectValues().size());
        EXPECT_EQ(orders->getObjectValues().value(1), orders->objectName());

        // The bin's tables are objects of the schema under their bin names, and can be read.
        server->sqlConnection()->_clearErrorBuffer();
        auto objects = server->sqlConnection()->queryString(
            QString("SELECT OBJECT_TYPE FROM ALL_OBJECTS WHERE OWNER = 'SCOTT' AND OBJECT_NAME = '%1'")
                .arg(items->objectName()));
        EXPECT_EQ(objects ? objects->fetchRowsAsArrays(10).toList().size() : 0, 1);
        EXPECT_EQ(run(QString("SELECT NAME FROM \"%1\"").arg(items->objectName())), "");

        // Reloading finds each entry again by its bin name.
        schema->GetRecycleBinObjects(true);
        EXPECT_EQ(binEntry(*schema, "ITEMS"), items);

        EXPECT_TRUE(index->drop()) << "PURGE INDEX";
        schema->GetRecycleBinObjects(true);
        EXPECT_EQ(schema->recyclebinobjects().size(), 2);
        EXPECT_TRUE(orders->drop()) << "PURGE TABLE";
        schema->GetRecycleBinObjects(true);
        ASSERT_EQ(schema->recyclebinobjects().size(), 1);
        EXPECT_FALSE(binEntry(*schema, "ORDERS"));

        EXPECT_TRUE(items->runAlterAction("FLASHBACK"));
        EXPECT_TRUE(tableNames(*schema).contains("ITEMS"));
        auto rows = server->sqlConnection()->queryString("SELECT NAME FROM ITEMS");
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->fetchRowsAsArrays(10).toList().size(), 1) << "the rows come back with the table";
        schema->GetRecycleBinObjects(true);
        EXPECT_TRUE(schema->recyclebinobjects().isEmpty());
    }
}

TEST_F(RecycleBinOnStandin, TriggersAndSettingsStayWithABinnedTable)
{
    auto schema = schemaOn(kBanner112, "SCOTT");
    ASSERT_TRUE(schema);
    for (const char *statement :
         {"CREATE TABLE ORDERS (ID NUMBER PRIMARY KEY, ITEM VARCHAR2(20)) PCTFREE 20",
          "COMMENT ON TABLE ORDERS IS 'open orders'",
          "CREATE TRIGGER ORDERS_BU BEFORE UPDATE OF ITEM ON ORDERS FOR EACH ROW BEGIN NULL; END;"})
        ASSERT_EQ(run(statement), "") << statement;
    const auto triggerNames = [&] {
        schema->GetTriggers(true);
        QStringList names;
        for (const TAdmNamedObjectPtr &trigger : schema->triggers())
            names << trigger->name();
        return names;
    };
    const auto orders = [&]() -> std::shared_ptr<TAdmTable_oracle> {
        if (!tableNames(*schema).contains("ORDERS"))
            return nullptr;
        return std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable("ORDERS"));
    };
    ASSERT_EQ(triggerNames(), QStringList({"ORDERS_BU"}));

    ASSERT_EQ(run("DROP TABLE ORDERS"), "");
    EXPECT_TRUE(triggerNames().isEmpty()) << "a trigger in the bin is not listed";
    schema->GetRecycleBinObjects(true);
    auto table = binEntry(*schema, "ORDERS");
    auto trigger = binEntry(*schema, "ORDERS_BU");
    ASSERT_TRUE(table && trigger);
    EXPECT_EQ(trigger->type(), "TRIGGER");
    EXPECT_TRUE(trigger->objectName().startsWith("BIN$"));
    EXPECT_EQ(trigger->baseObject(), table->purgeObject()) << "the trigger belongs to its table";
    EXPECT_EQ(trigger->canUndrop(), "NO");

    ASSERT_TRUE(table->runAlterAction("FLASHBACK"));
    auto restored = orders();
    ASSERT_TRUE(restored);
    ASSERT_TRUE(restored->normalPhyAttrs());
    EXPECT_EQ(restored->normalPhyAttrs()->pctFree(), "20") << "the settings come back with the table";
    EXPECT_EQ(restored->comment(), "open orders");
    // The trigger comes back on the table under the name it had in the bin, as the server does.
    const QStringList names = triggerNames();
    ASSERT_EQ(names, QStringList({trigger->objectName()}));
    auto back = std::dynamic_pointer_cast<TAdmTrigger_oracle>(schema->FindTrigger(names.first()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tableName(), "ORDERS");
    EXPECT_EQ(back->updateOfColumnList(), QStringList({"ITEM"}));
    schema->GetRecycleBinObjects(true);
    EXPECT_TRUE(schema->recyclebinobjects().isEmpty());

    // Purged, the table takes its trigger and settings along.
    ASSERT_EQ(run("DROP TABLE ORDERS"), "");
    ASSERT_EQ(run("PURGE RECYCLEBIN"), "");
    ASSERT_EQ(run("CREATE TABLE ORDERS (ID NUMBER)"), "");
    EXPECT_TRUE(triggerNames().isEmpty());
    restored = orders();
    ASSERT_TRUE(restored && restored->normalPhyAttrs());
    EXPECT_NE(restored->normalPhyAttrs()->pctFree(), "20");
    EXPECT_EQ(restored->comment(), "");
}

TEST_F(RecycleBinOnStandin, TheServerRefusesWhatTheBinCannotDo)
{
    auto schema = schemaOn(kBanner112, "SCOTT", "");
    ASSERT_TRUE(schema);
    ASSERT_EQ(run("CREATE TABLE T (A NUMBER)"), "");
    ASSERT_EQ(run("DROP TABLE T"), "");
    ASSERT_EQ(run("CREATE TABLE T (B NUMBER)"), "");
    schema->GetRecycleBinObjects(true);
    auto dropped = binEntry(*schema, "T");
    ASSERT_TRUE(dropped);
    EXPECT_TRUE(
        korvane::test::FailsWithAlert([&] { return dropped->runAlterAction("FLASHBACK"); }, "ORA-38312"))
        << "T is taken";
    const QString bin = dropped->objectName();
    const struct
    {
        QString statement;
        const char *error;
    } cases[] = {
        {"FLASHBACK TABLE NOPE TO BEFORE DROP", "ORA-38305"},
        {"PURGE TABLE NOPE", "ORA-38307"},
        {"PURGE INDEX T", "ORA-38307"},
        {QString("INSERT INTO \"%1\" VALUES (1)").arg(bin), "ORA-38301"},
        {QString("DROP TABLE \"%1\"").arg(bin), "ORA-38301"},
        {QString("ALTER TABLE \"%1\" ADD (C NUMBER)").arg(bin), "ORA-38301"},
        {"DROP TABLE NOPE", "ORA-00942"},
        {"PURGE DBA_RECYCLEBIN", "ORA-01031"},
        {"SELECT OBJECT_NAME FROM DBA_RECYCLEBIN", "ORA-00942"},
        {"FLASHBACK TABLE T TO BEFORE", "ORA-00905"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(run(c.statement).startsWith(c.error))
            << c.statement.toStdString() << ": " << run(c.statement).toStdString();

    ASSERT_EQ(run(QString("FLASHBACK TABLE \"%1\" TO BEFORE DROP RENAME TO T_OLD").arg(bin)), "");
    EXPECT_TRUE(tableNames(*schema).contains("T_OLD"));
    ASSERT_EQ(run("DROP TABLE T"), "");
    ASSERT_EQ(run("DROP TABLE T_OLD"), "");
    ASSERT_EQ(run("PURGE RECYCLEBIN"), "");
    schema->GetRecycleBinObjects(true);
    EXPECT_TRUE(schema->recyclebinobjects().isEmpty());
    ASSERT_EQ(run("CREATE TABLE P (A NUMBER)"), "");
    ASSERT_EQ(run("DROP TABLE P PURGE"), "");
    schema->GetRecycleBinObjects(true);
    EXPECT_TRUE(schema->recyclebinobjects().isEmpty()) << "PURGE skips the bin";
}

TEST_F(RecycleBinOnStandin, OlderReleasesHaveNoBinAndOtherSchemasNeedTheDbaView)
{
    {
        auto schema = schemaOn(kBanner92, "SCOTT");
        ASSERT_TRUE(schema);
        ASSERT_EQ(run("CREATE TABLE T (A NUMBER)"), "");
        ASSERT_EQ(run("DROP TABLE T"), "");
        schema->GetRecycleBinObjects(true);
        EXPECT_TRUE(schema->recyclebinobjects().isEmpty());
        EXPECT_TRUE(run("SELECT OBJECT_NAME FROM USER_RECYCLEBIN").startsWith("ORA-00942"));
        EXPECT_TRUE(run("PURGE RECYCLEBIN").startsWith("ORA-"));
    }
    auto scott = schemaOn(kBanner112, "SCOTT");
    ASSERT_TRUE(scott);
    auto hr = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("HR"));
    ASSERT_TRUE(hr && hr->Activate());
    ASSERT_EQ(run("CREATE TABLE SCOTT.SCOTT_T (A NUMBER)"), "");
    ASSERT_EQ(run("DROP TABLE SCOTT.SCOTT_T"), "");
    ASSERT_EQ(run("CREATE TABLE HR.HR_T (A NUMBER)"), "");
    ASSERT_EQ(run("DROP TABLE HR.HR_T"), "");
    for (bool dba : {false, true}) {
        server->setDBAUser(dba);
        hr->GetRecycleBinObjects(true);
        scott->GetRecycleBinObjects(true);
        ASSERT_EQ(scott->recyclebinobjects().size(), 1);
        EXPECT_TRUE(binEntry(*scott, "SCOTT_T"));
        // The connected user's bin is scott's, never hr's.
        EXPECT_EQ(hr->recyclebinobjects().size(), dba ? 1 : 0);
        EXPECT_FALSE(binEntry(*hr, "SCOTT_T"));
    }
    auto hrEntry = binEntry(*hr, "HR_T");
    ASSERT_TRUE(hrEntry);
    EXPECT_TRUE(hrEntry->runAlterAction("FLASHBACK")) << "qualified by its own schema";
    EXPECT_EQ(run("SELECT A FROM HR.HR_T"), "");
    EXPECT_EQ(run("PURGE DBA_RECYCLEBIN"), "");
    scott->GetRecycleBinObjects(true);
    EXPECT_TRUE(scott->recyclebinobjects().isEmpty());
}

} // namespace
