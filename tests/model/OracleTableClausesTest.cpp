// The table-level clauses of Oracle table DDL without a server: options, segment attributes,
// ORGANIZATION EXTERNAL and ORGANIZATION INDEX in their CREATE form (no base table) and as changes
// against the table as loaded, as golden files (tests/data/oracle-ddl/table-*.sql).
#include "ModelFixtures.h"

#include "access/SQLConnectionBase.h"
#include "model/oracle/TAdmLocation.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTable_oracle.h"

#include <functional>

#include <gtest/gtest.h>

using namespace korvane::test;

namespace {

using Table = std::shared_ptr<TAdmTable_oracle>;
using Edit = std::function<void(TAdmTable_oracle &)>;

// Builds a table T that exists only in memory. The type is 1 for a normal table, 2 for an external
// and 3 for an index-organized one. Both attribute objects are set so that an edit can write
// through normalPhyAttrs() and overflowPhyAttrs() at once.
Table newTable(int32_t typeId)
{
    auto connection = PlainConnection(3, 112040);
    // The factory chooses the class by the connection and the cast is not checked, so the
    // connection has to be an Oracle one.
    auto t = std::static_pointer_cast<TAdmTable_oracle>(TAdmTable::GetInstanceByContext(connection));
    t->setConnection(connection);
    t->setName("T");
    // The type comes before the attributes, because turning a table index-organized discards
    // overflow attributes set earlier, as SegmentAttributesByType shows.
    t->setTableTypeID(typeId);
    t->setNormalPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    t->setOverflowPhyAttrs(std::make_shared<TAdmPhysicalAttributes>());
    return t;
}

// Wraps one file of an external table in the QVariant that setLocationList takes. An empty
// directory stands for a location that names none. Each call makes a new object, so two equal
// locations are still different pointers.
QVariant location(const char *directory, const char *file)
{
    auto l = std::make_shared<TAdmLocation>();
    l->setDirectory(QString::fromLatin1(directory));
    l->setLocationSpec(QString::fromLatin1(file));
    return QVariant::fromValue(l);
}

// Every clause of the table, one a line, in the order the DDL generator places them.
QString clauses(const TAdmTable_oracle &t, const TAdmTable *base)
{
    // The options come as a list, the external and index-organized parts as one string each. Those
    // two are empty when they do not apply and are then skipped, so no blank line gets into the
    // text.
    QStringList parts = t.GetTableOptionsSQL(base);
    for (const QString &part :
         {t.GetAddChangeExternalPropertiesSQL(base), t.GetAddChangeIndexOrganizedSQL(base)})
        if (!part.isEmpty())
            parts << part;
    // The closing line break is added only when there is a clause. A table with nothing to say
    // gives an empty string, which is what a case without a golden file expects.
    return parts.isEmpty() ? QString() : parts.join("\n") + "\n";
}

// Applies loaded to two separately built tables and edit to the second alone, so each clause in
// the result comes from the edit. A null file means that no clause may appear.
void expectClauses(int32_t typeId, const Edit &loaded, const Edit &edit, const char *file)
{
    const Table base = newTable(typeId);
    loaded(*base);
    const Table edited = newTable(typeId);
    loaded(*edited);
    edit(*edited);
    EXPECT_EQ(clauses(*edited, base.get()).toStdString(),
              (file ? OracleDdlGolden(file) : QString()).toStdString());
}

// Serves as the loaded state or the edit in cases that need none.
const Edit nothing = [](TAdmTable_oracle &) {};

TEST(OracleTableClauses, NewTables)
{
    // The file is null where the table must give no clause at all.
    struct Case
    {
        const char *name;
        int32_t typeId;
        Edit edit;
        const char *file;
    };
    const Case cases[] = {
        {"normal with options", 1,
         [](TAdmTable_oracle &t) {
             // One value for each kind of option: tablespace, logging, cache, degree, row movement
             // and a segment attribute.
             t.setTableSpace("USERS");
             t.setLogging("LOGGING");
             t.setCache(true);
             t.setDegree(4);
             t.setRowMovement(true);
             t.normalPhyAttrs()->setPctFree("20");
         },
         "table-create-options.sql"},
        {"normal with nothing set", 1, nothing, nullptr},
        {"normal, parallel with the default degree", 1, [](TAdmTable_oracle &t) { t.setDegree(-1); },
         "table-create-parallel-default.sql"},
        {"normal, no parallel", 1, [](TAdmTable_oracle &t) { t.setDegree(0); }, nullptr},
        {"index-organized, parallel with the default degree", 3, [](TAdmTable_oracle &t) { t.setDegree(-1); },
         "table-create-iot-parallel-default.sql"},
        {"external", 2,
         [](TAdmTable_oracle &t) {
             t.setAccessDriverType("ORACLE_LOADER");
             t.setDefaultDirectoryName("D");
             t.setLocationList({location("D", "a.csv"), location("Logs", "b.csv")});
             t.setRejectLimit("UNLIMITED");
             t.setAccessParameters("RECORDS DELIMITED BY NEWLINE");
         },
         "table-create-external.sql"},
        {"external location without directory, quote in the file name", 2,
         [](TAdmTable_oracle &t) {
             // The mixed-case directory below holds only as a quoted name, since Oracle folds
             // unquoted names to upper case.
             t.setAccessDriverType("ORACLE_DATAPUMP");
             t.setDefaultDirectoryName("Dump Dir");
             // The empty directory leaves the location with its file name alone, and the
             // apostrophe in that name has to be doubled inside an SQL literal.
             t.setLocationList({location("", "o'brien.dmp")});
             t.setUseClobSubquery(true);
             t.setAccessParameters("NOLOGFILE");
             t.setDegree(2);
         },
         "table-create-external-bare-location.sql"},
        {"index-organized with overflow", 3,
         [](TAdmTable_oracle &t) {
             t.setTableSpace("USERS");
             t.setLogging("NOLOGGING");
             t.setMapping(true);
             t.setKeyCompress(1);
             t.setPctThreshold("30");
             t.setOverflow(true);
             // "Name" and "Overflow_TS" are in mixed case, so they too depend on being quoted.
             t.setLastIndexColumn("Name");
             t.setOverflowTablespace("Overflow_TS");
             t.setOverflowLogging("LOGGING");
             t.overflowPhyAttrs()->setPctFree("5");
         },
         "table-create-iot-overflow.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Table t = newTable(c.typeId);
        c.edit(*t);
        // The table is marked as new after the edit, and clauses() gets no base, so this is the
        // CREATE form.
        t->setNewTable(true);
        EXPECT_EQ(clauses(*t, nullptr).toStdString(),
                  (c.file ? OracleDdlGolden(c.file) : QString()).toStdString());
    }
}

TEST(OracleTableClauses, ChangesAgainstTheTableAsLoaded)
{
    struct Case
    {
        const char *name;
        int32_t typeId;
        Edit loaded, edit;
        const char *file;
    };
    // Returns an edit that sets one degree. The number is captured by value, as the edit runs long
    // after this call has ended. In the cases -1 is the default degree and 0 is no parallelism.
    const auto degree = [](int64_t d) { return [d](TAdmTable_oracle &t) { t.setDegree(d); }; };
    // The loaded table already has an overflow, so the cases built on it show whether a clause is
    // given for what changed alone. With no edit, no clause may appear.
    const Edit iot = [](TAdmTable_oracle &t) {
        t.setTableSpace("USERS");
        t.setKeyCompress(2);
        t.setOverflow(true);
        t.setOverflowTablespace("USERS");
    };
    // Carries two locations and a reject limit, so a case can clear the limit, repeat the
    // locations or replace one of them.
    const Edit external = [](TAdmTable_oracle &t) {
        t.setAccessDriverType("ORACLE_LOADER");
        t.setDefaultDirectoryName("D");
        t.setLocationList({location("D", "a.csv"), location("D", "b.csv")});
        t.setRejectLimit("10");
    };
    const Case cases[] = {
        {"unchanged", 1, nothing, nothing, nullptr},
        {"moved with another option", 1, [](TAdmTable_oracle &t) { t.setTableSpace("USERS"); },
         [](TAdmTable_oracle &t) {
             // Changes compression and PCTFREE together with the tablespace; the case after it
             // moves the table and changes nothing else.
             t.setTableSpace("Data2");
             t.setCompression("COMPRESS");
             t.normalPhyAttrs()->setPctFree("15");
         },
         "table-alter-move-and-options.sql"},
        {"moved only", 1, [](TAdmTable_oracle &t) { t.setTableSpace("USERS"); },
         [](TAdmTable_oracle &t) { t.setTableSpace("USERS2"); }, "table-alter-move-only.sql"},
        {"degree 1 to 0", 1, degree(1), degree(0), "table-alter-noparallel.sql"},
        {"degree 0 to default", 1, degree(0), degree(-1), "table-alter-parallel-default.sql"},
        {"degree 0 to 8", 1, degree(0), degree(8), "table-alter-parallel-8.sql"},
        {"cache and row movement off", 1,
         [](TAdmTable_oracle &t) {
             // Both options are on when loaded, because switching off what was off already would
             // be no change.
             t.setCache(true);
             t.setRowMovement(true);
         },
         [](TAdmTable_oracle &t) {
             t.setCache(false);
             t.setRowMovement(false);
         },
         "table-alter-nocache.sql"},
        {"iot mapping on", 3, iot, [](TAdmTable_oracle &t) { t.setMapping(true); },
         "table-alter-iot-mapping.sql"},
        {"iot compression off", 3, iot, [](TAdmTable_oracle &t) { t.setKeyCompress(-1); },
         "table-alter-iot-nocompress.sql"},
        {"iot unchanged overflow", 3, iot, nothing, nullptr},
        {"iot overflow added", 3, [](TAdmTable_oracle &t) { t.setTableSpace("USERS"); },
         [](TAdmTable_oracle &t) {
             // Here the loaded table has no overflow, unlike in the cases built on iot, so the
             // whole overflow is new.
             t.setOverflow(true);
             t.setOverflowTablespace("Ovf");
         },
         "table-alter-iot-add-overflow.sql"},
        {"iot overflow including column and attributes", 3, iot,
         [](TAdmTable_oracle &t) {
             t.setLastIndexColumn("NAME");
             t.overflowPhyAttrs()->setPctFree("5");
         },
         "table-alter-iot-overflow-including.sql"},
        {"external reject limit cleared", 2, external, [](TAdmTable_oracle &t) { t.setRejectLimit(""); },
         "table-alter-external-reject-cleared.sql"},
        {"external locations equal entry by entry", 2, external,
         [](TAdmTable_oracle &t) {
             // The same two entries are set again as new objects. They must count as unchanged, so
             // the comparison has to look at directory and file rather than at pointers.
             t.setLocationList({location("D", "a.csv"), location("D", "b.csv")});
         },
         nullptr},
        {"external directory and a location", 2, external,
         [](TAdmTable_oracle &t) {
             t.setDefaultDirectoryName("New Dir");
             // The first location stays a.csv and only the second differs from the loaded list.
             t.setLocationList({location("D", "a.csv"), location("D", "c.csv")});
             t.setAccessParameters("FIELDS TERMINATED BY ','");
         },
         "table-alter-external-directory-location.sql"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectClauses(c.typeId, c.loaded, c.edit, c.file);
    }
}

// Follows one table through the rules for segment attributes: type, base, new-table mark and
// change of type. The steps build on each other, so their order matters.
TEST(OracleTableClauses, SegmentAttributesByType)
{
    const Table t = newTable(1);
    // This value is set on a normal table, which may not write it; it is also the value that must
    // be gone once the type changes below.
    t->overflowPhyAttrs()->setPctFree("5");
    t->normalPhyAttrs()->setIniTrans("4");
    EXPECT_EQ(t->GetOverflowPhysicalAttributesSQL(nullptr), "")
        << "only an index-organized table has an overflow";
    EXPECT_EQ(t->GetNormalPhysicalAttributesSQL(nullptr), " INITRANS 4");
    // The base holds the same INITRANS 4, so there is no difference to write.
    const Table base = newTable(1);
    base->normalPhyAttrs()->setIniTrans("4");
    EXPECT_EQ(t->GetNormalPhysicalAttributesSQL(base.get()), "");
    // From here on the attributes are written in full, even where they equal the base.
    t->setNewTable(true);
    EXPECT_EQ(t->GetNormalPhysicalAttributesSQL(base.get()), " INITRANS 4") << "a new table ignores the base";
    // The change of type discards the PCTFREE 5 set at the start, so the first check after it
    // finds nothing.
    t->setTableTypeID(3);
    EXPECT_EQ(t->GetOverflowPhysicalAttributesSQL(nullptr), "") << "turning index-organized starts afresh";
    // The attributes are fetched again and set after the change of type, and only then are they
    // written.
    t->overflowPhyAttrs()->setPctFree("5");
    EXPECT_EQ(t->GetOverflowPhysicalAttributesSQL(nullptr), " PCTFREE 5");
}

} // namespace
