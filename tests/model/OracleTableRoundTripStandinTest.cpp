// The table DDL generator against the stand-in: a designed table's CREATE script runs and the
// table reads back as designed, an unedited copy of what was read gives no statement, and an
// edited copy's ALTER script runs and reads back as edited.
#include "ModelFixtures.h"
#include "OracleStandinFixture.h"

#include "model/TAdmConstraintDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmSchema_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTrigger_oracle.h"

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;

class OracleTableRoundTrip : public OracleServerOnStandin
{
protected:
    bool connect(const char *banner)
    {
        server = open(banner);
        if (!server || !server->Activate())
            return false;
        return run({"CREATE TABLE P (ID NUMBER(8) PRIMARY KEY)"});
    }
    SQLConnectionBase *connection() const { return server->sqlConnection().get(); }
    // Runs every statement; false (with a failure naming it) at the first error.
    bool run(const QStringList &statements)
    {
        for (const QString &statement : statements) {
            connection()->queryString(statement);
            if (!connection()->getLastErrorMessage().isEmpty()) {
                ADD_FAILURE() << statement.toStdString() << "\n"
                              << connection()->getLastErrorMessage().toStdString();
                return false;
            }
        }
        return true;
    }
    // SCOTT's table as the readers read it now.
    Table readBack(const char *name)
    {
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (!schema || !schema->Activate() || !schema->RealGetTables(false, true))
            return nullptr;
        auto t = std::dynamic_pointer_cast<TAdmTable_oracle>(schema->FindTable(name));
        if (!t)
            return nullptr;
        t->GetFieldsInfo();
        t->GetIndexesInfoWithUpdatePrimaryKeyInfo(true);
        t->GetForeignKeysInfo();
        t->GetTriggersInfo();
        t->GetTableCommentInfo();
        return t;
    }
    TAdmFieldDefPtr newColumn(const char *name, const char *type, int length, int decimals, bool nullable)
    {
        auto c = TAdmFieldDef::GetInstanceByContext(server->sqlConnection());
        c->setName(QString::fromLatin1(name));
        c->setType(QString::fromLatin1(type));
        c->setLength(length, true);
        c->setDecimals(decimals, true);
        c->setAllowNull(nullable);
        c->setChangeStatus(ChangeStatusNew);
        return c;
    }
    // T (A NUMBER(10) NOT NULL key "PK_T", B VARCHAR2(20) unique, C NUMBER(5) checked and
    // referencing P, indexed with prefix compression and a degree) with comments and options, new in SCOTT.
    Table design()
    {
        server->GetSchemas(true);
        schema = std::dynamic_pointer_cast<TAdmSchema_oracle>(server->FindDatabase("SCOTT"));
        if (!schema)
            return nullptr;
        auto t = std::static_pointer_cast<TAdmTable_oracle>(
            TAdmTable::GetInstanceByContext(server->sqlConnection()));
        t->setName("T");
        t->setHolder(schema);
        t->setConnection(server->sqlConnection());
        t->setNewTable(true);
        t->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        t->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        t->setTableSpace("USERS");
        t->setDegree(2);
        t->setRowMovement(true);
        t->setComment("Staff's table");
        t->addField(newColumn("A", "NUMBER", 10, 0, false));
        t->addField(newColumn("B", "VARCHAR2", 20, 0, true));
        t->addField(newColumn("C", "NUMBER", 5, 0, true));
        t->GetFieldDefs()[1]->setComment("Name");
        auto key = NewModelObject<TAdmPrimaryKeyDef>(server->sqlConnection());
        key->setName("PK_T");
        key->addColumnName("A", 0);
        t->setPrimaryKeyDef(key);
        auto fk = NewModelObject<TAdmForeignKeyDef>(server->sqlConnection());
        fk->setName("FK_C");
        fk->fieldNames = {"C"};
        fk->referTable = NonFlattenPath(QStringList{"SCOTT", "P"});
        fk->referenceFields = {"ID"};
        fk->deleteTrigger = 1;
        t->addForeignKey(fk);
        auto unique = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        unique->type = TAdmConstraintDef::TypeUnique;
        unique->constraintSymbol = "UQ_B";
        unique->fields = {QVariantMap{{"column", "B"}}};
        t->addUnique(unique);
        auto check = NewModelObject<TAdmConstraintDef>(server->sqlConnection());
        check->type = TAdmConstraintDef::TypeCheck;
        check->constraintSymbol = "CK_C";
        check->checkExpression = "C > 0";
        t->addCheck(check);
        auto index = std::static_pointer_cast<TAdmIndex_oracle>(
            TAdmIndex::GetInstanceByContext(server->sqlConnection()));
        index->type = 1;
        index->setName("IX_C");
        index->setOwner("SCOTT");
        index->columns = {QVariantMap{{"column", "C"}, {"order", "ASC"}}};
        index->setCompress(1);
        index->setDegree(2);
        t->addIndex(index);
        auto trigger = std::static_pointer_cast<TAdmTrigger_oracle>(
            TAdmTrigger::GetInstanceByContext(server->sqlConnection()));
        trigger->setName("TR_T");
        trigger->setOwner("SCOTT");
        trigger->setBefore(true);
        trigger->setInsertEvent(true);
        trigger->setUpdateEvent(true);
        trigger->setUpdateOfColumnList({"A"});
        trigger->setForEachStatement(false);
        trigger->setStatement("BEGIN NULL; END;");
        trigger->status = ChangeStatusNew;
        t->addTrigger(trigger);
        return t;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmSchema_oracle> schema;
};

// One line a column, then one a constraint, index or trigger, in name order.
std::string columnsOf(const TAdmTable_oracle &t)
{
    QStringList columns;
    for (const TAdmFieldDefPtr &c : t.GetFieldDefs())
        columns << c->name() + QLatin1Char(' ') + c->getFieldDefinition(false, nullptr, false) +
                       (c->comment().isEmpty() ? QString() : QStringLiteral(" -- ") + c->comment());
    return columns.join('\n').toStdString();
}

std::string constraintsOf(const TAdmTable_oracle &t)
{
    QStringList constraints;
    if (const TAdmPrimaryKeyDefPtr key = t.primaryKeyDef()) {
        QStringList columns;
        for (qsizetype i = 0; i < key->numberOfColumns(); ++i)
            columns << key->columnNameAtIndex(i);
        constraints << QStringLiteral("PRIMARY %1 (%2)").arg(key->name(), columns.join(','));
    }
    for (const TAdmForeignKeyDefPtr &k : t.GetForeignKeyDefs())
        constraints << QStringLiteral("FOREIGN %1 (%2) %3 (%4) %5")
                           .arg(k->name(), k->fieldNames.join(','), k->referTable.fullPathUnderSeparator("."),
                                k->referenceFields.join(','))
                           .arg(k->deleteTrigger);
    for (const TAdmConstraintDefPtr &u : t.GetUniqueDefs())
        constraints << QStringLiteral("UNIQUE %1 (%2)").arg(u->constraintSymbol, u->getListFromColumns());
    for (const TAdmConstraintDefPtr &c : t.GetCheckDefs()) {
        // The server names a NOT NULL check itself.
        if (!c->checkExpression.endsWith(QLatin1String("IS NOT NULL")))
            constraints << QStringLiteral("CHECK %1 (%2)").arg(c->constraintSymbol, c->checkExpression);
    }
    for (const TAdmIndexPtr &i : t.GetIndexDefs()) {
        auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(i);
        if (index && TAdmIndex_oracle::IsIndexTypeSupport(index->type))
            constraints << QStringLiteral("INDEX %1 (%2)").arg(index->name(), index->getListFromColumns());
    }
    for (const TAdmTriggerPtr &entry : t.GetTriggerDefs()) {
        auto tr = std::static_pointer_cast<TAdmTrigger_oracle>(entry);
        constraints << QStringLiteral("TRIGGER %1 %2%3%4 OF %5 %6 %7")
                               .arg(tr->name(), tr->before() ? "BEFORE" : "AFTER",
                                    tr->insertEvent() ? " INSERT" : "", tr->updateEvent() ? " UPDATE" : "",
                                    tr->updateOfColumnList().join(','),
                                    tr->forEachStatement() ? "STATEMENT" : "ROW",
                                    tr->enabled() ? "ENABLED" : "DISABLED") +
                           QStringLiteral(": ") + tr->statement();
    }
    constraints.sort();
    return constraints.join('\n').toStdString();
}

TEST_F(OracleTableRoundTrip, CreatedAlteredAndReadBack)
{
    for (const char *banner : {kBanner102, kBanner112}) {
        SCOPED_TRACE(banner);
        ASSERT_TRUE(connect(banner));
        const Table designed = design();
        ASSERT_TRUE(designed);
        QStringList main, other;
        ASSERT_TRUE(designed->PrepareAlterSQL(&main, &other, nullptr));
        ASSERT_EQ(main.size(), 1);
        const QStringList created = main + other;
        ASSERT_TRUE(run(created));

        const Table loaded = readBack("T");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(columnsOf(*loaded), "A NUMBER(10,0) NOT NULL\nB VARCHAR2(20BYTE) -- Name\nC NUMBER(5,0)");
        const std::string designedConstraints =
            "CHECK CK_C (C > 0)\nFOREIGN FK_C (C) SCOTT.P (ID) 1\nINDEX IX_C (C ASC)\n"
            "PRIMARY PK_T (A)\nTRIGGER TR_T BEFORE INSERT UPDATE OF A ROW ENABLED: "
            "BEGIN NULL; END;\nUNIQUE UQ_B (\"B\")";
        EXPECT_EQ(constraintsOf(*loaded), designedConstraints);
        EXPECT_EQ(loaded->comment(), "Staff's table");
        EXPECT_EQ(loaded->tableSpace(), "USERS");
        EXPECT_EQ(loaded->degree(), 2);
        EXPECT_TRUE(loaded->rowMovement());
        const auto ix = std::dynamic_pointer_cast<TAdmIndex_oracle>(loaded->FindIndex("IX_C"));
        ASSERT_TRUE(ix);
        EXPECT_EQ(ix->compress(), 1);
        EXPECT_EQ(ix->degree(), 2);

        const Table unedited = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        main.clear();
        other.clear();
        EXPECT_FALSE(unedited->PrepareAlterSQL(&main, &other, loaded.get()))
            << (main + other).join("\n").toStdString();

        // Drop B, rename C to D with another type (not null), add E, key on A and D, no table comment, no
        // parallel degree, the trigger disabled; the key and check on C follow it to D, the index
        // follows the renamed column by itself.
        const Table edited = std::static_pointer_cast<TAdmTable_oracle>(
            loaded->cloneTableWithConnection(server->sqlConnection()));
        edited->FindField("B")->setChangeStatus(ChangeStatusDropped);
        const TAdmFieldDefPtr d = edited->FindField("C");
        d->setName("D");
        d->setLength(8, true);
        d->setAllowNull(false);
        d->setChangeStatus(ChangeStatusChanged);
        edited->addField(newColumn("E", "DATE", 0, 0, true));
        edited->primaryKeyDef()->addColumnName("D", 0);
        edited->FindForeignKey("FK_C")->fieldNames = {"D"};
        edited->FindCheck("CK_C")->checkExpression = "D > 0";
        std::static_pointer_cast<TAdmTrigger_oracle>(edited->FindTrigger("TR_T"))->setEnabled(false);
        edited->setComment("");
        edited->setDegree(0);
        main.clear();
        other.clear();
        ASSERT_TRUE(edited->PrepareAlterSQL(&main, &other, loaded.get()));
        EXPECT_TRUE(main.isEmpty());
        ASSERT_TRUE(run(other));

        const Table altered = readBack("T");
        ASSERT_TRUE(altered);
        EXPECT_EQ(columnsOf(*altered), "A NUMBER(10,0) NOT NULL\nD NUMBER(8,0) NOT NULL\nE DATE");
        EXPECT_EQ(constraintsOf(*altered),
                  "CHECK CK_C (D > 0)\nFOREIGN FK_C (D) SCOTT.P (ID) 1\nINDEX IX_C (\"D\" ASC)\n"
                  "PRIMARY PK_T (A,D)\nTRIGGER TR_T BEFORE INSERT UPDATE OF A ROW DISABLED: "
                  "BEGIN NULL; END;");
        EXPECT_EQ(altered->comment(), "");
        EXPECT_EQ(altered->degree(), 1) << "NOPARALLEL";

        // Dropped, the table takes its trigger along: the designed script makes it again.
        ASSERT_TRUE(run({"DROP TABLE T"}));
        ASSERT_TRUE(run(created));
        const Table again = readBack("T");
        ASSERT_TRUE(again);
        EXPECT_EQ(constraintsOf(*again), designedConstraints);
    }
}

} // namespace
