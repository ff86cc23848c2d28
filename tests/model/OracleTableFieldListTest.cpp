// The table designer's edits of an Oracle table's field list: insert at, remove and move, on the
// very field objects the designer's grid holds.
#include "ModelFixtures.h"

#include "model/oracle/TAdmTable_oracle.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;

// One table with handles on its fields. The shared pointers let a test compare the listed objects
// by identity. The loose field never joins the table here, so it serves both as the field to
// insert and as one the table does not hold.
struct Fixture
{
    Table table;
    TAdmFieldDefPtr a, b, c, loose;
};

Fixture threeFields()
{
    auto connection = PlainConnection(3, 112040);
    Fixture f;
    f.table = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::GetInstanceByContext(connection));
    // Fields come from the same connection as the table, which the lambda holds by reference, so
    // it must not outlive this function.
    const auto make = [&](const char *name) {
        auto field = TAdmFieldDef::GetInstanceByContext(connection);
        field->setName(QString::fromLatin1(name));
        return field;
    };
    f.a = make("A");
    f.b = make("B");
    f.c = make("C");
    f.loose = make("N");
    // N is left out on purpose, which makes the starting order "A,B,C".
    for (const TAdmFieldDefPtr &field : {f.a, f.b, f.c})
        f.table->addField(field);
    return f;
}

// Joins the names in list order, so a single string comparison checks membership and position
// together.
QString order(const TAdmTable_oracle &t)
{
    QStringList names;
    for (const TAdmFieldDefPtr &field : t.GetFieldDefs())
        names << field->name();
    return names.join(',');
}

TEST(OracleTableFieldList, InsertRemoveAndMoveKeepTheSameObjects)
{
    struct Case
    {
        const char *name;
        // The insert cases return true themselves, so the answer column tells something just for
        // removeField and moveField.
        std::function<bool(Fixture &)> edit;
        bool answer;
        const char *after;
    };
    // The last argument of moveField picks the side: true puts the first field after the second,
    // false before it. Moving A after C turns A,B,C into B,C,A.
    const Case cases[] = {
        {"insert first",
         [](Fixture &f) {
             f.table->insertField(0, f.loose);
             return true;
         },
         true, "N,A,B,C"},
        {"insert in the middle",
         [](Fixture &f) {
             // The index counts positions before the insert: 2 is where C stands, so N lands
             // between B and C.
             f.table->insertField(2, f.loose);
             return true;
         },
         true, "A,B,N,C"},
        {"insert past the end appends",
         [](Fixture &f) {
             // The list has three fields, so 9 is out of range and is taken as the end.
             f.table->insertField(9, f.loose);
             return true;
         },
         true, "A,B,C,N"},
        {"insert before the start prepends",
         [](Fixture &f) {
             // A negative index is taken as 0.
             f.table->insertField(-3, f.loose);
             return true;
         },
         true, "N,A,B,C"},
        {"insert of nothing",
         [](Fixture &f) {
             f.table->insertField(1, nullptr);
             return true;
         },
         true, "A,B,C"},
        {"remove the middle", [](Fixture &f) { return f.table->removeField(f.b); }, true, "A,C"},
        {"remove one not held", [](Fixture &f) { return f.table->removeField(f.loose); }, false, "A,B,C"},
        {"move the first after the last", [](Fixture &f) { return f.table->moveField(f.a, f.c, true); }, true,
         "B,C,A"},
        {"move the last before the first", [](Fixture &f) { return f.table->moveField(f.c, f.a, false); },
         true, "C,A,B"},
        {"move down past its neighbour", [](Fixture &f) { return f.table->moveField(f.a, f.b, true); }, true,
         "B,A,C"},
        {"move up before its neighbour", [](Fixture &f) { return f.table->moveField(f.c, f.b, false); }, true,
         "A,C,B"},
        {"move next to itself", [](Fixture &f) { return f.table->moveField(f.b, f.b, true); }, false,
         "A,B,C"},
        {"move next to one not held", [](Fixture &f) { return f.table->moveField(f.a, f.loose, true); },
         false, "A,B,C"},
        {"move of one not held", [](Fixture &f) { return f.table->moveField(f.loose, f.a, true); }, false,
         "A,B,C"},
    };
    for (const Case &c : cases) {
        // A fresh table for each case, so that one edit does not change the starting order of the
        // next.
        Fixture f = threeFields();
        EXPECT_EQ(c.edit(f), c.answer) << c.name;
        // A refused edit must also leave the order alone, hence "A,B,C" beside each false answer.
        EXPECT_EQ(order(*f.table), QString::fromLatin1(c.after)) << c.name;
        // The list holds the objects given, not copies.
        for (const TAdmFieldDefPtr &field : f.table->GetFieldDefs())
            EXPECT_TRUE(field == f.a || field == f.b || field == f.c || field == f.loose) << c.name;
    }
}

TEST(OracleTableFieldList, TheNewTablesColumnsFollowTheMovedOrder)
{
    Fixture f = threeFields();
    f.table->setupTmpTable("T", "S", f.table->connection());
    // Set before PrepareAlterSQL so that the table is written as a new one, with its CREATE as the
    // first statement.
    f.table->setNewTable(true);
    for (const TAdmFieldDefPtr &field : f.table->GetFieldDefs()) {
        field->setType("NUMBER");
        field->setChangeStatus(12);
    }
    // The rest relies on the order C,A,B, so a refused move ends the test here.
    ASSERT_TRUE(f.table->moveField(f.c, f.a, false));
    QStringList statements, followUp;
    f.table->PrepareAlterSQL(&statements, &followUp, nullptr);
    ASSERT_FALSE(statements.isEmpty());
    const QString create = statements.first();
    // The quotes keep the search on column names; a bare C or A would already match inside the
    // word CREATE.
    EXPECT_LT(create.indexOf("\"C\""), create.indexOf("\"A\"")) << create.toStdString();
    EXPECT_LT(create.indexOf("\"A\""), create.indexOf("\"B\"")) << create.toStdString();
}

} // namespace
