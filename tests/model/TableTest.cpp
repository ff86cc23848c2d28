// Tables: the statements of drop, rename, empty and truncate, and scripts prepared against the
// table as loaded.
#include "ModelFixtures.h"

#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

class Tables : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = TAdmServer::GetInstanceByServerType(3);
        schema = TAdmSchema::GetInstanceByContext(server->sqlConnection());
        schema->setName("HR");
        schema->setServer(server);
        ASSERT_TRUE(schema->Activate());
        table = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::GetInstanceByContext(server->sqlConnection()));
        table->setName("EMP");
        table->setHolder(schema);
        table->setConnection(server->sqlConnection());
    }
    QStringList sent() const { return connections.statements(); }
    TAdmFieldDefPtr column(const QString &name, const QString &type, int length)
    {
        auto c = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
        c->setName(name);
        c->setOriginalKey(name);
        c->setType(type);
        c->setLength(length, true);
        return c;
    }

    ScriptedConnections connections;
    TAdmServerPtr server;
    TAdmSchemaPtr schema;
    std::shared_ptr<TAdmTable_oracle> table;
};

TEST_F(Tables, LifecycleStatements)
{
    struct Row {
        const char *what;
        std::function<bool()> run;
        const char *statement;
    } rows[] = {
        {"drop", [&] { return table->drop(); }, "drop table \"HR\".\"EMP\""},
        {"drop cascade", [&] { return table->drop(true); }, "drop table \"HR\".\"EMP\" CASCADE CONSTRAINTS"},
        {"drop plain", [&] { return table->drop(false); }, "drop table \"HR\".\"EMP\""},
        {"rename", [&] { return table->rename("emp"); }, "ALTER TABLE \"HR\".\"EMP\" RENAME TO \"emp\""},
        {"truncate", [&] { return table->truncate(); }, "truncate table \"HR\".\"EMP\""},
    };
    for (const Row &r : rows) {
        const qsizetype before = sent().size();
        EXPECT_TRUE(r.run()) << r.what;
        ASSERT_GT(sent().size(), before) << r.what;
        EXPECT_EQ(sent().last(), QString::fromLatin1(r.statement)) << r.what;
    }
    const qsizetype before = sent().size();
    EXPECT_FALSE(table->rename("EMP")) << "the same name sends nothing";
    EXPECT_EQ(sent().size(), before);
    EXPECT_EQ(table->name(), "EMP") << "statements never rename the model object";
}

TEST_F(Tables, EmptyCommitsTheSharedSession)
{
    ASSERT_TRUE(table->empty());
    const QStringList statements = sent();
    ASSERT_GE(statements.size(), 2);
    EXPECT_EQ(statements[statements.size() - 2], "delete from \"HR\".\"EMP\"");
    EXPECT_EQ(statements.last(), "COMMIT") << "the COMMIT also ends other pending work of the session";

    ScriptedReply locked;
    locked.errorNo = 54;
    locked.errorMessage = "ORA-00054: resource busy";
    connections.server->script("delete from \"HR\".\"EMP\"", locked);
    AlertCatcher alerts;
    EXPECT_FALSE(table->empty());
    EXPECT_NE(sent().last(), "COMMIT") << "no COMMIT after a failed delete";
    EXPECT_EQ(alerts.texts(), QStringList({"ORA-00054: resource busy"}));
}

TEST_F(Tables, WithoutHolderNothingIsSent)
{
    auto loose = TAdmTable::GetInstanceByContext(server->sqlConnection());
    loose->setName("X");
    const qsizetype before = sent().size();
    EXPECT_FALSE(loose->drop());
    EXPECT_FALSE(loose->empty());
    EXPECT_FALSE(loose->truncate());
    EXPECT_FALSE(loose->rename("Y"));
    EXPECT_EQ(sent().size(), before);
}

TEST_F(Tables, AlterScriptAgainstTheTableAsLoaded)
{
    table->addField(column("ID", "NUMBER", 10));
    table->addField(column("NAME", "VARCHAR2", 30));
    table->addField(column("OLD", "DATE", 0));
    auto pk = NewModelObject<TAdmPrimaryKeyDef>(server->sqlConnection());
    pk->addColumnName("ID", 0);
    table->setPrimaryKeyDef(pk);

    auto edited = std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    const QList<TAdmFieldDefPtr> fields = edited->GetFieldDefs();
    ASSERT_EQ(fields.size(), 3);
    EXPECT_NE(fields[0], table->GetFieldDefs()[0]) << "the working copy has its own columns";
    fields[1]->setLength(60, true);
    fields[1]->setName("FULL_NAME");
    fields[2]->setChangeStatus(ChangeStatusDropped);
    auto added = column("HIRED", "DATE", 0);
    added->setOriginalKey(QString());
    added->setAllowNull(true);
    edited->addField(added);

    QStringList statements, followUp;
    ASSERT_TRUE(edited->PrepareAlterSQL(&statements, &followUp, table.get()));
    EXPECT_EQ(statements, QStringList({"ALTER TABLE \"HR\".\"EMP\" DROP (\"OLD\")",
                                       "ALTER TABLE \"HR\".\"EMP\" MODIFY (\"NAME\" VARCHAR2(60))",
                                       "ALTER TABLE \"HR\".\"EMP\" ADD (\"HIRED\" DATE)"}));
    EXPECT_EQ(followUp, QStringList({"ALTER TABLE \"HR\".\"EMP\" RENAME COLUMN \"NAME\" TO \"FULL_NAME\""}));
    EXPECT_EQ(edited->GetDropFieldSQL(table.get()), " DROP COLUMN \"OLD\",");

    auto created = std::static_pointer_cast<TAdmTable_oracle>(table->cloneTableWithConnection(server->sqlConnection()));
    created->setNewTable(true);
    EXPECT_EQ(created->GetDropFieldSQL(table.get()), "") << "a new table has no drop clauses";
    ASSERT_TRUE(created->PrepareAlterSQL(&statements, &followUp, nullptr));
    EXPECT_EQ(statements, QStringList({"CREATE TABLE \"HR\".\"EMP\" (\n"
                                       "  \"ID\" NUMBER(10) NOT NULL,\n"
                                       "  \"NAME\" VARCHAR2(30) NOT NULL,\n"
                                       "  \"OLD\" DATE NOT NULL,\n"
                                       "  PRIMARY KEY (\"ID\")\n)"}));

    // The options are back at their reset state after the chosen-options form.
    TableSQLGenerateOptions none;
    created->SetGenerateTableSQLOptions(none);
    created->PrepareAlterSQL(&statements, &followUp, false, false, nullptr);
    const TableSQLGenerateOptions all{true, true, true, true, true, true, true, true, true};
    EXPECT_TRUE(created->GenerateTableSQLOptions() == all);
}

TEST_F(Tables, DetachedTableAndLoadedNameLookups)
{
    auto detached = TAdmTable::GetInstanceByContext(server->sqlConnection());
    detached->setupTmpTable("T", "SCOTT", nullptr);
    EXPECT_TRUE(detached->name().isNull()) << "no connection: nothing changes";
    detached->setupTmpTable("T", "SCOTT", server->sqlConnection());
    ASSERT_TRUE(detached->holder());
    EXPECT_EQ(detached->holder()->name(), "SCOTT");
    EXPECT_EQ(detached->identity(), "\"SCOTT\".\"T\"");

    auto renamed = column("NEW_NAME", "NUMBER", 0);
    renamed->setOriginalKey("OLD_NAME");
    auto fresh = column("FRESH", "NUMBER", 0);
    fresh->setOriginalKey(QString());
    table->addField(renamed);
    table->addField(fresh);
    EXPECT_EQ(table->FindField("OLD_NAME"), renamed);
    EXPECT_FALSE(table->FindField("NEW_NAME"));
    EXPECT_FALSE(table->FindField("FRESH")) << "a column added in a designer has no loaded name";
    EXPECT_FALSE(table->FindUnique(QVariant::fromValue(nullptr)));
}

} // namespace
