// The rows of one table part and the places of their statements in the script, on Oracle tables held
// in memory: rows in display order with the indexes of both sides, statuses from the walk's result
// lists, drops moved to the start of their table's block, foreign keys without a place of their own,
// the script range of a part's statements and the splice of refreshed ones.
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/format/NonFlattenPath.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "transfer/sync/structure/StructureSyncRows.h"
#include "transfer/sync/structure/StructureSyncSQLGenerator.h"

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

// A QVariant remembers the exact type it was built from, so the parameter is the base pointer: a
// column, a constraint or a key is converted at the call, and the entities made here all hold the
// same variant type.
QVariant RowsEntity(const std::shared_ptr<TAdmObject> &object)
{
    return QVariant::fromValue(object);
}

// A source schema S and a target schema T of one Oracle release, a tables kind synchronizer over
// them, and part synchronizers of a table on both sides.
struct TablePair
{
    // Index 0 and url1 stand for the source, index 1 and url2 for the target, and entitiesInUrl
    // follows the same numbering. The default schemas differ, so an expected text shows at once
    // which side a statement names.
    TablePair()
    {
        target->setDefaultSchema("T");
        source->setDefaultSchema("S");
        kind->setAsMainSynchronizer();
        kind->setResourceHandleAtIndex(source, 0);
        kind->setResourceHandleAtIndex(target, 1);
        kind->setUrl1(QVariantList{ConnectionEntity(source), "S"});
        kind->setUrl2(QVariantList{ConnectionEntity(target), "T"});
    }
    // Each call builds a new table object, even for a name used before. Both attribute objects are
    // set to fresh ones, so the tables of the two sides start out alike.
    std::shared_ptr<TAdmTable_oracle> table(const SyncConnectionPtr &connection, const QString &name,
                                            const QString &schema)
    {
        auto t = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::GetInstanceByContext(connection));
        t->setupTmpTable(name, schema, connection);
        t->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        t->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
        return t;
    }
    // A part of the table named on the sides it exists on.
    DBSynchronizerExPtr part(int64_t tag, const QString &name, bool inSource = true, bool inTarget = true)
    {
        // The part gets the kind synchronizer as a plain pointer, so it is the pair that keeps it
        // alive and has to outlive the part.
        auto s = std::make_shared<DBSynchronizerEx>();
        s->setMainSynchronizer(kind.get());
        s->setDepthOfPath(3);
        s->setTag(tag);
        // A side the table does not exist on keeps its url unset. That is how a test describes a
        // table to create (source only) or to drop (target only).
        if (inSource)
            s->setUrl1(QVariantList{ConnectionEntity(source), "S", RowsEntity(table(source, name, "S"))});
        if (inTarget)
            s->setUrl2(QVariantList{ConnectionEntity(target), "T", RowsEntity(table(target, name, "T"))});
        return s;
    }
    // Name and original key get the same value, and so do the two null flags. Calls vary only in
    // connection, name and length, so two columns of one name are made to differ through the
    // length, as with C at 12 against 10.
    TAdmFieldDefPtr column(const SyncConnectionPtr &connection, const QString &name, int length = 10)
    {
        auto c = TAdmFieldDef::GetInstanceByContext(connection);
        c->setName(name);
        c->setOriginalKey(name);
        c->setType("NUMBER");
        c->setLength(length, true);
        c->setAllowNull(true);
        c->setAllowNullOriginally(true);
        return c;
    }
    // The name, the old name and the symbol are the same text, so a constraint of each side under
    // one name forms a pair, and a test makes the two differ through the column.
    std::shared_ptr<TAdmConstraintDef> unique(const SyncConnectionPtr &connection, const QString &symbol,
                                              const QString &columnName)
    {
        auto u = NewModelObject<TAdmConstraintDef>(connection);
        u->setName(symbol);
        u->oldname = symbol;
        u->constraintSymbol = symbol;
        u->type = TAdmConstraintDef::TypeUnique;
        u->fields = {QVariantMap{{"column", columnName}, {"order", ""}}};
        return u;
    }
    // The referenced table P lies in the schema passed in, so a source key refers to S.P and a
    // target key to T.P.
    TAdmForeignKeyDefPtr foreignKey(const SyncConnectionPtr &connection, const QString &name,
                                    const QString &schema)
    {
        auto k = NewModelObject<TAdmForeignKeyDef>(connection);
        k->setName(name);
        k->oldname = name;
        k->fieldNames = {QStringLiteral("A")};
        k->referTable = NonFlattenPath(QStringList{schema, QStringLiteral("P")});
        k->referenceFields = {QStringLiteral("ID")};
        return k;
    }
    // A statement of another part already in the script.
    SyncStructQueryPtr scripted(DBSynchronizerEx *owner, const QString &text)
    {
        // The position is taken from the size before the append, so it equals the statement's
        // index in the script: 0 for the first, 1 for the second. The owner may be null.
        auto q = std::make_shared<SyncStructQuery>();
        q->setOwner(owner);
        q->setQuerySql(text);
        q->setRowOfQuery(static_cast<int32_t>(script.size()));
        script.append(q);
        return q;
    }
    // Prints the position stored in each statement and not its index in the list, so a wrong
    // renumbering shows up in the text. A statement without a place reads as -2.
    QStringList texts() const
    {
        QStringList out;
        for (const SyncStructQueryPtr &q : script)
            out << QStringLiteral("%1 %2").arg(q->rowOfQuery()).arg(q->querySql());
        return out;
    }

    SyncConnectionPtr source = PlainConnection(3, 112040);
    SyncConnectionPtr target = PlainConnection(3, 112040);
    std::shared_ptr<DBSynchronizer> kind = std::make_shared<DBSynchronizer>();
    QList<SyncStructQueryPtr> script;
    // No controller is given, since the tests on this pair only prepare statements and none of
    // them starts a refresh.
    StructureSyncSQLGenerator generator{nullptr};
};

// Gives each row as name, source index and target index, with -1 for a missing side. The name
// comes from the left field when there is a left index, otherwise from the right one: "D -1/2" is
// named by the target's column. An entity that is no named object reads as "?".
QStringList RowsOf(DBSynchronizerEx &part)
{
    QStringList out;
    for (const SyncStructQueryPtr &row : StructureQueriesOf(part.syncFields())) {
        const QVariant entity = row->rowOfLeftField() >= 0 ? row->leftField() : row->rightField();
        auto *named = dynamic_cast<TAdmNamedObject *>(ModelObjectOfEntity(entity).get());
        out << QStringLiteral("%1 %2/%3")
                   .arg(named ? named->name() : QString("?"))
                   .arg(row->rowOfLeftField())
                   .arg(row->rowOfRightField());
    }
    return out;
}

// Rows come from the two entity lists, statements from the insert, delete and change lists. Those
// stay empty here, so even B, which the target lacks, gets a row and no statement. In the first
// case C is "2/1": third in the source and second in the target. In the second case the target's B
// is placed between the source's A and C.
TEST(StructureRows, RowsOfBothSidesMergeIntoDisplayOrder)
{
    const struct
    {
        QStringList source, target, rows;
    } cases[] = {
        {{"A", "B", "C"}, {"A", "C", "D"}, {"A 0/0", "B 1/-1", "C 2/1", "D -1/2"}},
        {{"A", "C"}, {"B", "C"}, {"A 0/-1", "B -1/0", "C 1/1"}},
        {{}, {"X", "Y"}, {"X -1/0", "Y -1/1"}},
        {{"X"}, {}, {"X 0/-1"}},
    };
    // A fresh pair for each case keeps the script and the entity lists of one case out of the
    // next.
    for (const auto &c : cases) {
        TablePair pair;
        DBSynchronizerExPtr part = pair.part(StructureSyncTagColumns, "T1");
        for (const QString &name : c.source)
            part->entitiesInUrl(0).append(RowsEntity(pair.column(pair.source, name)));
        for (const QString &name : c.target)
            part->entitiesInUrl(1).append(RowsEntity(pair.column(pair.target, name)));
        // Nothing differs, so no row has a statement.
        pair.generator.PrepareForSynchronizedFields(part.get(), &pair.script, 0);
        EXPECT_EQ(RowsOf(*part), c.rows) << c.source.join(",").toStdString();
        EXPECT_TRUE(pair.script.isEmpty());
        for (const SyncStructQueryPtr &row : StructureQueriesOf(part->syncFields()))
            EXPECT_EQ(row->rowOfQuery(), kStructureNoStatement);
    }
}

// The three lists decide the status, not a comparison made here: B is filed as inserted, D as
// deleted and C as changed. A is in no list and stays unchanged.
TEST(StructureRows, ColumnStatusesComeFromTheResultListsAndColumnsAreAppended)
{
    TablePair pair;
    DBSynchronizerExPtr other = pair.part(StructureSyncTagColumns, "T0");
    // Takes position 0, so the part's own statements have to start at 1.
    pair.scripted(other.get(), "earlier");
    DBSynchronizerExPtr part = pair.part(StructureSyncTagColumns, "T1");
    const TAdmFieldDefPtr a = pair.column(pair.source, "A"), b = pair.column(pair.source, "B"),
                          c = pair.column(pair.source, "C", 12);
    const TAdmFieldDefPtr ta = pair.column(pair.target, "A"), tc = pair.column(pair.target, "C"),
                          td = pair.column(pair.target, "D");
    part->entitiesInUrl(0) = {RowsEntity(a), RowsEntity(b), RowsEntity(c)};
    part->entitiesInUrl(1) = {RowsEntity(ta), RowsEntity(tc), RowsEntity(td)};
    // Inserted and changed entries are the source's objects, deleted ones the target's. The
    // changed list holds only the source's C, yet the target's C must receive the status too.
    part->insertInfo() = {RowsEntity(b)};
    part->deleteInfo() = {RowsEntity(td)};
    part->changeInfo() = {RowsEntity(c)};
    pair.generator.PrepareForSynchronizedFields(part.get(), &pair.script, 0);

    EXPECT_EQ(a->getChangeStatus(), StructureSyncUnchanged);
    EXPECT_EQ(b->getChangeStatus(), StructureSyncOnlyInSource);
    EXPECT_EQ(c->getChangeStatus(), StructureSyncChanged);
    EXPECT_EQ(tc->getChangeStatus(), StructureSyncChanged);
    EXPECT_EQ(td->getChangeStatus(), StructureSyncOnlyInTarget);
    // The statements follow the row order A, B, C, D with A left out, at positions 1 to 3 behind
    // the earlier one. The new definitions are the source's: C is modified to length 12, not the
    // target's 10.
    EXPECT_EQ(pair.texts().join("\n").toStdString(),
              QStringList({"0 earlier", "1 ALTER TABLE \"T\".\"T1\" ADD \"B\" NUMBER(10,0) ",
                           "2 ALTER TABLE \"T\".\"T1\" MODIFY \"C\" NUMBER(12,0) ",
                           "3 ALTER TABLE \"T\".\"T1\" DROP (\"D\")"})
                  .join("\n")
                  .toStdString());
    // The first row is A, which is unchanged and so has no statement.
    EXPECT_EQ(StructureQueriesOf(part->syncFields()).first()->rowOfQuery(), kStructureNoStatement);
}

// The script starts as "of T0", "of T1". The drop goes in at index 1, ahead of T1's first
// statement, which moves to 2, and the add is appended at 3. The drop has to run before the add
// because both constraints are called U1.
TEST(StructureRows, ChangedUniqueDropsAtItsTableBlockStartAndAddsAtTheEndAsPartners)
{
    TablePair pair;
    DBSynchronizerExPtr before = pair.part(StructureSyncTagColumns, "T0");
    DBSynchronizerExPtr columns = pair.part(StructureSyncTagColumns, "T1");
    pair.scripted(before.get(), "of T0");
    // The two T1 parts get separate target table objects from part(), so the columns part takes
    // over this part's url2. With that both name one target object, and "of T1" counts as
    // belonging to the same table.
    DBSynchronizerExPtr uniques = pair.part(StructureSyncTagPartUniques, "T1");
    // The columns part of the same target table.
    columns->setUrl2(uniques->url2());
    pair.scripted(columns.get(), "of T1");

    // The source's U1 covers A and the target's covers B; the add must therefore name A.
    const auto changed = pair.unique(pair.source, "U1", "A"), old = pair.unique(pair.target, "U1", "B");
    uniques->entitiesInUrl(0) = {RowsEntity(changed)};
    uniques->entitiesInUrl(1) = {RowsEntity(old)};
    uniques->changeInfo() = {RowsEntity(changed)};
    pair.generator.PrepareForSynchronizedFields(uniques.get(), &pair.script, 0);

    ASSERT_EQ(pair.script.size(), 4) << pair.texts().join("\n").toStdString();
    EXPECT_EQ(pair.script.at(0)->querySql(), "of T0");
    EXPECT_TRUE(pair.script.at(1)->querySql().contains("DROP CONSTRAINT \"U1\""))
        << pair.script.at(1)->querySql().toStdString();
    EXPECT_EQ(pair.script.at(2)->querySql(), "of T1");
    EXPECT_TRUE(pair.script.at(3)->querySql().contains("ADD CONSTRAINT \"U1\" UNIQUE (\"A\")"))
        << pair.script.at(3)->querySql().toStdString();
    // After an insertion in the middle the stored positions must still equal the indexes,
    // including that of "of T1", which was 1 before.
    for (qsizetype i = 0; i < pair.script.size(); ++i)
        EXPECT_EQ(pair.script.at(i)->rowOfQuery(), i);
    // Partners are plain pointers that lead both ways, from the drop to its add and back.
    EXPECT_EQ(pair.script.at(1)->partner(), pair.script.at(3).get());
    EXPECT_EQ(pair.script.at(3)->partner(), pair.script.at(1).get());
    // The add is listed with the part's statements, with the row's indexes.
    EXPECT_EQ(StructureQueriesOf(uniques->syncQueries()).size(), 2);
    EXPECT_EQ(pair.script.at(3)->rowOfLeftField(), 0);
    EXPECT_EQ(pair.script.at(3)->rowOfRightField(), 0);
}

// No statement of T1 is in the script yet, so the start of its block is the end of the script and
// the drop lands at 1. The add is the last list element, at index 2, but its stored position is
// the marker for no place.
TEST(StructureRows, OracleForeignKeyAddHasNoPlaceOfItsOwnAndItsDropHasOne)
{
    TablePair pair;
    DBSynchronizerExPtr before = pair.part(StructureSyncTagColumns, "T0");
    pair.scripted(before.get(), "of T0");
    DBSynchronizerExPtr keys = pair.part(StructureSyncTagPartForeignKeys, "T1");
    const auto added = pair.foreignKey(pair.source, "FK_NEW", "S"),
               dropped = pair.foreignKey(pair.target, "FK_OLD", "T");
    keys->entitiesInUrl(0) = {RowsEntity(added)};
    keys->entitiesInUrl(1) = {RowsEntity(dropped)};
    keys->insertInfo() = {RowsEntity(added)};
    keys->deleteInfo() = {RowsEntity(dropped)};
    pair.generator.PrepareForSynchronizedFields(keys.get(), &pair.script, 0);

    ASSERT_EQ(pair.script.size(), 3) << pair.texts().join("\n").toStdString();
    EXPECT_EQ(pair.script.at(0)->querySql(), "of T0");
    EXPECT_TRUE(pair.script.at(1)->querySql().contains("DROP CONSTRAINT \"FK_OLD\""));
    EXPECT_EQ(pair.script.at(1)->rowOfQuery(), 1);
    EXPECT_TRUE(pair.script.at(2)->querySql().contains("\"FK_NEW\""));
    EXPECT_EQ(pair.script.at(2)->rowOfQuery(), kStructureUnpositioned);
}

// A generator whose CREATE script of a source-only table is two groups.
class CreatingGenerator : public StructureSyncSQLGenerator
{
public:
    CreatingGenerator() : StructureSyncSQLGenerator(nullptr) {}
    QList<QStringList> createTableSqlFromSynchronizer(DBSynchronizerEx *, SQLConnectionBase *) override
    {
        // The first group gets positions of its own and the second is queued without any, which
        // gives 1, 2 and -2 behind the earlier statement.
        return {{"CREATE TABLE", "COMMENT ON TABLE"}, {"ALTER TABLE ADD FOREIGN KEY"}};
    }
};

// The drop gets position 4 and not 3, because a new position is the index in the list and the
// foreign key statement takes up index 3 although it has no place. The quotes inside the name Old
// "t" are doubled in the statement.
TEST(StructureRows, TableOfOneSideGivesItsCreateOrDropAndItsRowsNoStatement)
{
    TablePair pair;
    CreatingGenerator generator;
    pair.scripted(nullptr, "earlier");
    DBSynchronizerExPtr created = pair.part(StructureSyncTagColumns, "NEW_T", true, false);
    created->entitiesInUrl(0) = {RowsEntity(pair.column(pair.source, "A"))};
    generator.PrepareForSynchronizedFields(created.get(), &pair.script, 0);
    DBSynchronizerExPtr dropped = pair.part(StructureSyncTagColumns, "Old \"t\"", false, true);
    dropped->entitiesInUrl(1) = {RowsEntity(pair.column(pair.target, "A"))};
    pair.generator.PrepareForSynchronizedFields(dropped.get(), &pair.script, 0);

    EXPECT_EQ(pair.texts(),
              QStringList({"0 earlier", "1 CREATE TABLE", "2 COMMENT ON TABLE",
                           "-2 ALTER TABLE ADD FOREIGN KEY", "4 DROP TABLE \"T\".\"Old \"\"t\"\"\""}));
    // The statements for the whole table are kept in syncQueryList, three for the create and one
    // for the drop, apart from the column rows, which have none.
    EXPECT_EQ(StructureQueriesOf(created->syncQueryList()).size(), 3);
    EXPECT_EQ(StructureQueriesOf(dropped->syncQueryList()).size(), 1);
    for (DBSynchronizerEx *part : {created.get(), dropped.get()})
        for (const SyncStructQueryPtr &row : StructureQueriesOf(part->syncFields()))
            EXPECT_EQ(row->rowOfQuery(), kStructureNoStatement);
}

// Makes queries with nothing but a position set; the row indexes of both sides keep their
// defaults.
QList<SyncStructQueryPtr> AtPositions(const QList<int32_t> &positions)
{
    QList<SyncStructQueryPtr> queries;
    for (int32_t p : positions) {
        queries.append(std::make_shared<SyncStructQuery>());
        queries.last()->setRowOfQuery(p);
    }
    return queries;
}

// Rows at -1 have no statement and are skipped, so 5, 6, -1, 7 is the block at 5 of length 3. A
// gap (5, 7) or a statement without a place (5, -2) leaves no location, but the length still
// counts both statements. With no statements at all the length is 0.
TEST(StructureRows, RefreshRangeIsTheContiguousBlockOfPositions)
{
    const uint64_t none = kStructureSyncNotFound;
    const struct
    {
        QList<int32_t> positions;
        uint64_t location, length;
    } cases[] = {
        {{5, 6, -1, 7}, 5, 3}, {{5, 7}, none, 2},   {{5, -2}, none, 2},
        {{}, none, 0},         {{-1, -1}, none, 0}, {{3}, 3, 1},
    };
    for (const auto &c : cases) {
        auto part = std::make_shared<DBSynchronizerEx>();
        for (const SyncStructQueryPtr &q : AtPositions(c.positions))
            part->syncFields().append(QVariant::fromValue(q));
        const StructureSyncRange range = StructureSyncSQLGenerator::refreshRangeForDBSynchronizer(part.get());
        EXPECT_EQ(range.location, c.location) << c.positions.size();
        EXPECT_EQ(range.length, c.length) << c.positions.size();
    }
    // A synchronizer that is not a DBSynchronizerEx has no rows of its own and gives no location.
    DBSynchronizer plain;
    EXPECT_EQ(StructureSyncSQLGenerator::refreshRangeForDBSynchronizer(&plain).location, none);
}

// The flag chooses the side: true looks at left indexes, false at right ones. Rows 1 and 2 both
// have left index 2 and the first of them wins, while right index 2 is found in row 0. An index no
// row has, or an empty list, gives the not-found value.
TEST(StructureRows, IndexOfObjectFindsTheFirstRowOfTheSide)
{
    EXPECT_EQ(StructureSyncSQLGenerator::indexOfObject(0, true, {}), kStructureSyncNotFound);
    auto owner = std::make_shared<DBSynchronizerEx>();
    QList<SyncStructQueryPtr> rows = AtPositions({-1, -1, -1});
    rows[0]->setRowOfRightField(2);
    rows[1]->setRowOfLeftField(2);
    rows[2]->setRowOfLeftField(2);
    EXPECT_EQ(StructureSyncSQLGenerator::indexOfObject(2, true, rows), 1);
    EXPECT_EQ(StructureSyncSQLGenerator::indexOfObject(2, false, rows), 0);
    EXPECT_EQ(StructureSyncSQLGenerator::indexOfObject(1, true, rows), kStructureSyncNotFound);
}

// The range {2, 2} takes out c and d. With one replacement the list is a, b, new0, fk, e and e
// goes from 5 to 4; with three it goes to 6. The statement fk counts as an element but keeps -2.
TEST(StructureRows, SpliceReplacesTheRangeAndRenumbersWhatFollows)
{
    const struct
    {
        int replacing;
        QStringList expected;
    } cases[] = {
        // One new statement for two: what follows moves down; a statement without a place keeps none.
        {1, {"0 a", "1 b", "2 new0", "-2 fk", "4 e"}},
        {3, {"0 a", "1 b", "2 new0", "3 new1", "4 new2", "-2 fk", "6 e"}},
        {2, {"0 a", "1 b", "2 new0", "3 new1", "-2 fk", "5 e"}},
    };
    for (const auto &c : cases) {
        QList<SyncStructQueryPtr> script = AtPositions({0, 1, 2, 3, -2, 5});
        const char *names[] = {"a", "b", "c", "d", "fk", "e"};
        for (int i = 0; i < 6; ++i)
            script[i]->setQuerySql(names[i]);
        QList<SyncStructQueryPtr> fresh;
        for (int i = 0; i < c.replacing; ++i) {
            fresh.append(std::make_shared<SyncStructQuery>());
            fresh.last()->setQuerySql(QStringLiteral("new%1").arg(i));
            // Fresh statements are numbered from 0, as in a script of their own. The splice has to
            // shift them to the range's start, so new0 ends at 2.
            fresh.last()->setRowOfQuery(i);
        }
        StructureReplaceQueriesInRange(&script, {2, 2}, fresh);
        QStringList texts;
        for (const SyncStructQueryPtr &q : script)
            texts << QStringLiteral("%1 %2").arg(q->rowOfQuery()).arg(q->querySql());
        EXPECT_EQ(texts, c.expected);
    }
}

} // namespace
