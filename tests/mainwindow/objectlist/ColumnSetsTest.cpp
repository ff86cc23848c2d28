// The default detail columns of the object lists and their use by the list's sorting.

#include "mainwindow/objectlist/ColumnSets.h"
#include "app/PlistManager.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "mainwindow/objectlist/ObjectListingState.h"
#include "model/TAdmTable.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Reduces a column set to its identifiers in column order, so that a failed comparison prints a
// short list. A descriptor without the key would show up as an empty string.
QStringList Identifiers(const QList<QVariantMap> &set)
{
    QStringList identifiers;
    for (const QVariantMap &descriptor : set)
        identifiers << descriptor.value(identifierKey).toString();
    return identifiers;
}

} // namespace

TEST(ColumnSets, SetsByTypeId)
{
    struct Row
    {
        int typeId;
        int columns;
        int shownFirst; // -1: all
        const char *last;
    };
    // Some type ids share one set: 96 repeats 1, 100 repeats 8, 97 repeats 4, and 5, 6 and 98 are
    // alike. A column added to such a set changes the count in all of its rows.
    const Row rows[] = {
        {1, 26, 8, "dependencies"},
        {96, 26, 8, "dependencies"},
        {8, 7, -1, "group"},
        {100, 7, -1, "group"},
        {4, 10, 4, "viewtype"},
        {97, 10, 4, "viewtype"},
        {5, 15, 9, "interface"},
        {6, 15, 9, "interface"},
        {98, 15, 9, "interface"},
        {51, 7, -1, "m_timestamp"},
        {23, 14, 8, "localmethods"},
        {53, 11, 7, "referencingnames"},
        {70, 7, 3, "longname"},
        {55, 31, 8, "domainindexmanagement"},
        {56, 21, 8, "rowmovement"},
        {57, 13, 8, "cache"},
        {64, 2, -1, "path"},
        {48, 4, -1, "created"},
        {50, 4, -1, "created"},
        {41, 4, -1, "dblink"},
        {49, 4, -1, "dblink"},
        {72, 8, -1, "hidden"},
        {19, 27, 8, "encrypted"},
        {22, 8, -1, "last_number"},
        {73, 15, 8, "space"},
        {113, 12, -1, "externalname"},
        {114, 2, -1, "authentication"},
    };
    for (const Row &row : rows) {
        const QList<QVariantMap> set = DefaultDetailColumnsForType(row.typeId);
        // This has to be an ASSERT, because first() and last() below must not be called on an
        // empty list. It also ends the whole test, so later rows are not tried after a wrong
        // count.
        ASSERT_EQ(set.size(), row.columns) << row.typeId;
        EXPECT_EQ(set.first().value(identifierKey).toString(), "name");
        EXPECT_EQ(set.first().value(preferredWidthKey).toInt(), 200);
        EXPECT_EQ(set.last().value(identifierKey).toString(), row.last);
        // The visible count is looked up by the preference key of the type, not by the type id.
        // The two calls together check that each id reaches a key with the right count.
        const QString key = ObjectListDetailColumns::detailViewKeyOfType(row.typeId);
        EXPECT_EQ(ObjectListDetailColumns::defaultVisibleCount(key), row.shownFirst) << row.typeId;
        for (const QVariantMap &descriptor : set) {
            // QVariantMap returns its keys sorted, so the expected names must stay in alphabetical
            // order. Comparing the whole list also catches an extra key.
            EXPECT_EQ(descriptor.keys(),
                      QStringList({"Header", "Identifier", "PreferredWidth", "SortFunction"}));
            EXPECT_NE(UnboxedListComparator(descriptor.value(sortFunctionKey)), nullptr);
            // The object list keeps comparators by name: every column names a member, so no
            // column falls back to ordering its cell texts.
            EXPECT_EQ(ListComparatorNamed(descriptor.value(sortFunctionKey).toString()),
                      UnboxedListComparator(descriptor.value(sortFunctionKey)))
                << row.typeId << " " << descriptor.value(identifierKey).toString().toStdString();
        }
    }
    // Order matters here: tables show their first 8 columns by default, so these are the ones seen
    // before a choice is made. Moving a column across that border changes the default view.
    EXPECT_EQ(Identifiers(DefaultDetailColumnsForType(1)).mid(0, 8),
              QStringList({"name", "status", "rows", "logging", "tablelock", "rowmovement", "compression",
                           "comment"}));
    EXPECT_EQ(Identifiers(DefaultDetailColumnsForType(96)), Identifiers(DefaultDetailColumnsForType(1)));
    EXPECT_EQ(Identifiers(DefaultDetailColumnsForType(100)), Identifiers(DefaultDetailColumnsForType(8)));

    // Ids without a set give an empty list, not a fallback set. The values lie next to known ids,
    // such as 99 between 98 and 100, below zero, and at both ends of int, where a lookup by plain
    // index would run out of range.
    for (int id : {0, 2, 3, 7, 36, 37, 38, 80, 99, 115, 116, 117, -1, -96, std::numeric_limits<int>::max(),
                   std::numeric_limits<int>::min()})
        EXPECT_TRUE(DefaultDetailColumnsForType(id).isEmpty()) << id;
}

TEST(ColumnSets, DescriptorsNameTheirComparatorsAndHeaderKeys)
{
    const QList<QVariantMap> tables = DefaultDetailColumnsForType(1);
    const QList<QVariantMap> queries = DefaultDetailColumnsForType(8);
    struct Row
    {
        // A reference, so the two lists above must outlive the rows. Copies are not needed since
        // nothing is changed.
        const QList<QVariantMap> &set;
        const char *identifier;
        // The header key can differ from the identifier: the column rows is titled by numrows, and
        // updatetime by modifieddate. The test passes the key through Localized too, so the check
        // does not depend on the language.
        const char *header; // the key of the header text
        // The comparator cannot be derived from the identifier. The queries set draws on three
        // name prefixes, SortQueryBackupBy_, SortQCXFileBy_ and SortQueryBy_, so the function is
        // written out for each row.
        ListComparator comparator;
        int width;
    };
    const Row rows[] = {
        {tables, "name", "name", &SortTableBy_name, 200},
        {tables, "rows", "numrows", &SortTableBy_rows, 100},
        {tables, "tablespace", "tablespacename", &SortTableBy_tableSpace, 100},
        {tables, "bufferpool", "bufferpool", &SortTableBy_bufferPool, 100},
        {tables, "lastanalyzed", "lastanalyzed", &SortTableBy_lastAnalyzed, 100},
        {queries, "name", "name", &SortQueryBackupBy_name, 200},
        {queries, "filesize", "filesize", &SortQueryBackupBy_filesize, 120},
        {queries, "updatetime", "modifieddate", &SortQueryBackupBy_updatetime, 200},
        {queries, "modifieduser", "modifieduser", &SortQCXFileBy_modifieduser, 200},
        {queries, "createtime", "createtime", &SortQueryBy_createtime, 200},
        {queries, "createduser", "createduser", &SortQCXFileBy_createduser, 200},
        {queries, "group", "group", &SortQueryBackupBy_group, 80},
    };
    for (const Row &row : rows) {
        const qsizetype at = ObjectListDetailColumns::indexOfColumn(row.set, row.identifier);
        // Stops the test when the answer is not below the size, before at() would read past the
        // end.
        ASSERT_LT(at, row.set.size()) << row.identifier;
        const QVariantMap &descriptor = row.set.at(at);
        EXPECT_EQ(descriptor.value(headerKey).toString(), Localized(QString::fromLatin1(row.header)));
        EXPECT_EQ(UnboxedListComparator(descriptor.value(sortFunctionKey)), row.comparator) << row.identifier;
        EXPECT_EQ(descriptor.value(preferredWidthKey).toInt(), row.width) << row.identifier;
        // The lists that keep comparators by name read the same member back.
        EXPECT_EQ(ListComparatorNamed(descriptor.value(sortFunctionKey).toString()), row.comparator);
    }
}

// What the main window shows of each kind before the user chose, through its own column store.
TEST(ColumnSets, KindsShowTheFirstColumnsOfTheirSets)
{
    // An empty map removes any stored choice for this server type, so an earlier test or a user
    // setting cannot decide what is shown. It is set before the load below.
    SetDetailViewsSettingsByServerType(kServerTypeOracle, QVariantMap());
    ObjectListDetailColumns columns;
    columns.initialDetailColumns(&DefaultDetailColumnsForType);
    columns.LoadTableDetailViewSettings(true, nullptr, nullptr);
    struct Row
    {
        int typeId;
        QStringList shown;
    };
    // The lengths repeat the visible counts of SetsByTypeId: 4 names for type 4, 7 for 53, 3 for
    // 70. Sets without a limit, such as 51 and 64, are listed in full.
    const Row rows[] = {
        {4, {"name", "status", "comment", "superviewname"}},
        {23,
         {"name", "typecode", "valid", "bodystatus", "predefined", "incomplete", "final", "instantiable"}},
        {53, {"name", "baseobjecttype", "valid", "target", "triggertype", "actiontype", "enable"}},
        {70, {"name", "type", "status"}},
        {55, {"name", "indextype", "target", "tabletype", "uniqueness", "compression", "logging", "valid"}},
        {56,
         {"name", "updatable", "rewriteenabled", "refreshmode", "lastrefreshdate", "fastrefreshable",
          "staleness", "compilestate"}},
        {57,
         {"name", "logtablename", "rowmovement", "rowid", "primarykey", "objectid", "sequence",
          "includenewvalues"}},
        {19,
         {"name", "status", "type", "totalsize", "usedpercent", "extentmanagement", "segmentmanagement",
          "logging"}},
        {73, {"name", "objectname", "type", "tablespace", "createtime", "droptime", "canundrop", "canpurge"}},
        {51, {"name", "valid", "bodystatus", "debug", "created", "lastddltime", "m_timestamp"}},
        {64, {"name", "path"}},
        {114, {"name", "authentication"}},
    };
    for (const Row &row : rows) {
        ASSERT_NE(columns.getSelectedFieldArray(row.typeId), nullptr) << row.typeId;
        EXPECT_EQ(*columns.getSelectedFieldArray(row.typeId), row.shown) << row.typeId;
    }
    // 12 and 8 are the full sizes of these sets, which have no limit on the columns first shown.
    EXPECT_EQ(columns.getSelectedFieldArray(113)->size(), 12) << "users show every column";
    EXPECT_EQ(columns.getSelectedFieldArray(22)->size(), 8) << "sequences show every column";

    // Synonyms and public synonyms, links and public links: equal sets kept apart.
    for (const auto &[own, shared] : {std::pair{41, 49}, std::pair{48, 50}}) {
        // The pointers lead into the store, so a write through one changes what the store holds.
        // Equality is checked before the write; afterwards only the second set may have the width
        // 321. If both ids led to one set, first would read 321 too.
        DetailColumnSet *first = columns.getSelectedDetailColumn(own);
        DetailColumnSet *second = columns.getSelectedDetailColumn(shared);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(*first, *second);
        (*second)[1].insert(preferredWidthKey, 321);
        EXPECT_EQ(first->at(1).value(preferredWidthKey).toInt(), 100) << own;
    }
}

TEST(ColumnSets, EveryCallAnswersNewDescriptors)
{
    QList<QVariantMap> first = DefaultDetailColumnsForType(1);
    const QList<QVariantMap> second = DefaultDetailColumnsForType(1);
    EXPECT_EQ(first, second);
    // The list is changed after second was taken, which covers both directions: the earlier answer
    // keeps 100, and so does a third call made after the change.
    first[2].insert(preferredWidthKey, 333);
    EXPECT_EQ(second.at(2).value(preferredWidthKey).toInt(), 100);
    EXPECT_EQ(DefaultDetailColumnsForType(1).at(2).value(preferredWidthKey).toInt(), 100);

    // So for every page's set: a width changed in one answer stays out of the next.
    for (int typeId : ObjectListDetailColumns::pageTypeIds()) {
        QList<QVariantMap> changed = DefaultDetailColumnsForType(typeId);
        // Index 1 is used below, so two columns are the least that will do. Types 64 and 114 have
        // exactly two.
        ASSERT_GE(changed.size(), 2) << typeId;
        const int width = changed.at(1).value(preferredWidthKey).toInt();
        // Adding to the width read before makes the new value differ from the old one whatever the
        // default is, so a shared descriptor would show.
        changed[1].insert(preferredWidthKey, width + 7);
        EXPECT_EQ(DefaultDetailColumnsForType(typeId).at(1).value(preferredWidthKey).toInt(), width)
            << typeId;
    }
}

// The object list sorts a kind by the member a column names, not by the cells' texts.
TEST(ColumnSets, TheObjectListSortsWithTheColumnsComparators)
{
    // The locale is shared state and is set back to an empty one at the end of the test. The
    // checks in between are EXPECTs, so a failing one still reaches that reset; an ASSERT would
    // return before it.
    setFinderCompareLocale(QStringLiteral("en_US"));
    auto table = [](const char *name, const char *analyzed, qint64 rows) {
        auto t = TAdmTable::GetInstanceByContext(nullptr);
        t->setName(name);
        t->setLastAnalyzed(analyzed);
        t->setRows(QVariant(rows));
        return t;
    };
    // The dates are chosen so that text and date order disagree: "05-JAN-18" comes before
    // "31-DEC-17" as text but is the later day. The row count of december does not fit into 32
    // bits.
    auto january = table("jan", "05-JAN-18", 5), december = table("dec", "31-DEC-17", 5000000000LL),
         never = table("never", "", 40);
    const QList<QVariantMap> set = DefaultDetailColumnsForType(1);
    const QString byDate =
        set.at(ObjectListDetailColumns::indexOfColumn(set, "lastanalyzed")).value(sortFunctionKey).toString();
    EXPECT_GT(CompareListedObjects(byDate, 1, *january, *december, false, 0), 0) << "dates, not texts";
    // A table that was never analyzed has an empty date and sorts before any dated one here.
    EXPECT_LT(CompareListedObjects(byDate, 1, *never, *december, false, 0), 0);
    // The same pair as in the first check, with the flag set to true, gives the opposite sign: the
    // flag reverses the order.
    EXPECT_LT(CompareListedObjects(byDate, 1, *january, *december, true, 0), 0);
    EXPECT_LT(CompareListedObjects("SortTableBy_rows", 1, *never, *december, false, 0), 0) << "by value";
    setFinderCompareLocale(QString());
}

TEST(ColumnSets, PagesAlignTitlesWithTheirDetailViewKeys)
{
    const QStringList &titles = ObjectListDetailColumns::pageTitleKeys();
    const QStringList &keys = ObjectListDetailColumns::preferenceKeys();
    // Both sizes are asserted first because the two lists are joined by position alone and the
    // rows below read up to index 21, the last one.
    ASSERT_EQ(titles.size(), 22);
    ASSERT_EQ(keys.size(), 22);
    EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), 22) << "a repeated title would hide a page";
    const struct
    {
        int position;
        const char *title;
        const char *key;
    } rows[] = {
        {0, "table", "korvanemain tabledetailview"},
        {2, "function", "korvanemain proceduredetailview"},
        {5, "publicdatabaselink", "korvanemain publicdatabaselinkdetailview"},
        {19, "recyclebin", "korvanemain recyclebindetailview"},
        {20, "user", "korvanemain serveruserdetailview"},
        {21, "role", "korvanemain serverroledetailview"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(titles.at(row.position), row.title);
        EXPECT_EQ(keys.at(row.position), row.key);
    }
}
