// The comparators of the view, routine, package, type and trigger lists and their column sets.

#include "mainwindow/ColumnSets.h"
#include "mainwindow/ListComparators.h"
#include "mainwindow/ObjectListDetailColumns.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The compare locale is set through a free function and so outlives the fixture object. Each test
// therefore starts with en_US, and TearDown replaces the setting so that it does not carry over
// into later tests of the same process.
class ListComparatorKinds : public testing::Test
{
protected:
    void SetUp() override { setFinderCompareLocale(QStringLiteral("en_US")); }
    void TearDown() override { setFinderCompareLocale(QString()); }
};

// A case: three objects o0, o1, o2 made and set up by index, sorted from the reversed list.
struct KindCase
{
    // Printed when an expectation fails, since many cases share one loop.
    const char *what;
    ListComparator comparator;
    // Must return a TAdmNamedObject, because NamesAfterSort casts to it and uses the result
    // without a null check.
    std::function<TAdmObjectPtr(int index)> make;
    // Names expected with flag 0.
    QStringList ascending;
    // Names expected with flag 1. This is not simply the reverse of ascending: objects with equal
    // values stay in ascending name order in both directions, so ties are spelled out here.
    QStringList descending;
};

// Takes the list by value, so the caller's order is untouched and the same list can be sorted
// again with another flag. The flag goes to the comparator unchanged: 0 sorts ascending, 1
// descending.
QStringList NamesAfterSort(QList<TAdmObjectPtr> list, ListComparator comparator, uintptr_t flag)
{
    // A three-way result becomes the strict less-than that the sort needs. The stable sort leaves
    // objects in input order when the comparator returns 0, so a missing tie-break by name shows
    // up in the result.
    std::stable_sort(list.begin(), list.end(), [&](const TAdmObjectPtr &a, const TAdmObjectPtr &b) {
        return comparator(a.get(), b.get(), flag) < 0;
    });
    QStringList names;
    for (const TAdmObjectPtr &object : list)
        names << std::dynamic_pointer_cast<TAdmNamedObject>(object)->name();
    return names;
}

// Checks one case in both directions. A comparator that returned 0 for everything would leave o2,
// o1, o0 both times, and that cannot match both expected lists of a case.
void CheckCase(const KindCase &c)
{
    QList<TAdmObjectPtr> objects;
    // Counts down so that the input starts as o2, o1, o0; ties expected as o0, o1 must then come
    // from the comparator and not from the input order.
    for (int i = 2; i >= 0; --i)
        objects << c.make(i);
    EXPECT_EQ(NamesAfterSort(objects, c.comparator, 0), c.ascending) << c.what;
    EXPECT_EQ(NamesAfterSort(objects, c.comparator, 1), c.descending) << c.what << " descending";
}

QString ObjectName(int i)
{
    return QStringLiteral("o%1").arg(i);
}

// Returns the same pointer with its concrete type, so callers can go on to use setters that the
// base type lacks.
template <typename T> std::shared_ptr<T> NamedAs(std::shared_ptr<T> object, int i)
{
    object->setName(ObjectName(i));
    return object;
}

// The callback runs after the name is set and before the function returns, so it may capture the
// caller's locals by reference.
TAdmObjectPtr ViewWith(int i, const std::function<void(TAdmView &)> &set)
{
    auto view = NamedAs(TAdmView::GetInstanceByContext(nullptr), i);
    set(*view);
    return view;
}

TAdmObjectPtr RoutineWith(int i, const std::function<void(TAdmStoredProc &)> &set)
{
    auto routine = NamedAs(TAdmStoredProc::GetInstanceByContext(nullptr), i);
    // Set before the callback runs, so a case could still replace it.
    routine->setProcedureType("PROCEDURE");
    set(*routine);
    return routine;
}

// hasBody, and the body's status ("": no body object).
TAdmObjectPtr PackageWith(int i, bool hasBody, const QString &bodyStatus)
{
    // The flag and the body object are set independently of each other, which lets the cases build
    // packages where the two disagree.
    auto package = NamedAs(NewModelObject<TAdmPackage>(nullptr), i);
    package->setHasBody(hasBody);
    if (!bodyStatus.isEmpty()) {
        auto body = NewModelObject<TAdmPackageBody>(nullptr);
        body->setStatus(bodyStatus);
        package->setBody(body);
    }
    return package;
}

} // namespace

// A comparator added to or removed from a list must be matched by a new number here. Where one key
// covers several kinds, the count is written as a sum per kind, so programunit is 9 + 16 + 12 = 37
// and userrole is 13 + 3 = 16.
TEST_F(ListComparatorKinds, MembersPerKind)
{
    EXPECT_EQ(ListComparatorCount("view"), 19);
    EXPECT_EQ(ListComparatorCount("routine"), 24);
    EXPECT_EQ(ListComparatorCount("programunit"), 9 + 16 + 12) << "packages, types, triggers";
    EXPECT_EQ(ListComparatorCount("index"), 33);
    EXPECT_EQ(ListComparatorCount("directorylinksynonym"), 3 + 5 + 5) << "directories, links, synonyms";
    EXPECT_EQ(ListComparatorCount("tablespace"), 31);
    EXPECT_EQ(ListComparatorCount("sequence"), 10);
    EXPECT_EQ(ListComparatorCount("userrole"), 13 + 3);
}

TEST_F(ListComparatorKinds, ViewsAndRoutines)
{
    // Values are picked so that a wrong way of comparing gives another order. For the text lengths
    // 10, 9, 9, a text comparison would put "10" and so o0 first; as integers o1 and o2 come
    // first. They tie, so they keep the order o1, o2 when descending as well.
    const KindCase cases[] = {
        {"type text lengths as integers",
         &SortViewBy_typeTextLength,
         [](int i) { return ViewWith(i, [i](TAdmView &v) { v.setTypeTextLength(i == 0 ? 10 : 9); }); },
         {"o1", "o2", "o0"},
         {"o0", "o1", "o2"}},
        {"status words",
         &SortViewBy_status,
         [](int i) { return ViewWith(i, [i](TAdmView &v) { v.setStatus(i == 1 ? "INVALID" : "VALID"); }); },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"empty comment first",
         &SortViewBy_comment,
         [](int i) { return ViewWith(i, [i](TAdmView &v) { v.setComment(i == 2 ? "" : "c"); }); },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"empty superview names: names alone",
         &SortViewBy_superviewName,
         [](int i) { return ViewWith(i, [](TAdmView &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
        {"creation dates",
         &SortFunctionBy_createDate,
         [](int i) {
             // As text these would sort o1, o0, o2, by the day digits. As dates, December 2018
             // comes before March 2019 and January 2020, which gives o2, o1, o0.
             const char *dates[] = {"12-JAN-20", "05-MAR-19", "31-DEC-18"};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setCreateDate(QString(dates[i])); });
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"empty last DDL first",
         &SortFunctionBy_lastDDLTime,
         [](int i) {
             // Two empty dates tie, so o0 stays ahead of o2 in both directions while the dated o1
             // moves from last to first.
             const char *dates[] = {"", "05-MAR-19", ""};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setLastDDLTime(QString(dates[i])); });
         },
         {"o0", "o2", "o1"},
         {"o1", "o0", "o2"}},
        {"timestamps",
         &SortFunctionBy_timestamp,
         [](int i) {
             // o0 and o2 share the day and differ in the hour, so the time of day has to count:
             // 09:00 puts o2 before o0.
             const char *stamps[] = {"2019-03-05:10:00:00", "2018-12-31:23:59:59", "2019-03-05:09:00:00"};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setTimestamp(QString(stamps[i])); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"valid column compares the status texts",
         &SortFunctionBy_status,
         [](int i) {
             // INVALID sorts before VALID as text, so o2 leads; the two VALID routines fall back
             // to their names.
             return RoutineWith(
                 i, [i](TAdmStoredProc &r) { r.setStatus(QString(i == 2 ? "INVALID" : "VALID")); });
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"missing definers: names alone",
         &SortFunctionBy_definer,
         [](int i) { return RoutineWith(i, [](TAdmStoredProc &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
    };
    // CheckCase uses non-fatal expectations, so a failing case does not keep the later ones from
    // running.
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, BodiesTypesAndTriggers)
{
    // The first three cases together fix the rule that a body status counts only when the flag is
    // set and a body object exists. In the third, o0 carries a VALID body but has its flag off, so
    // it sorts ahead of o1 and o2.
    const KindCase cases[] = {
        {"no body first",
         &SortPackageBy_bodystatus,
         [](int i) { return PackageWith(i, i != 1, i == 1 ? "" : (i == 0 ? "VALID" : "INVALID")); },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"a body flag without a body object is no body",
         &SortPackageBy_bodystatus,
         [](int i) { return PackageWith(i, true, i == 2 ? "" : "VALID"); },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"a body object without the flag is no body",
         &SortPackageBy_bodystatus,
         [](int i) { return PackageWith(i, i != 0, "VALID"); },
         {"o0", "o1", "o2"},
         {"o1", "o2", "o0"}},
        {"package creation dates",
         &SortPackageBy_created,
         [](int i) {
             auto p = PackageWith(i, false, "");
             // The empty date leads, then December 2018, then March 2019. A text comparison would
             // put "05-MAR-19" before "31-DEC-18" and swap o0 and o2.
             const char *dates[] = {"05-MAR-19", "", "31-DEC-18"};
             // PackageWith returns the base pointer, so a cast is needed to reach the package's
             // own setter.
             std::dynamic_pointer_cast<TAdmPackage>(p)->setCreated(dates[i]);
             return p;
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"type bodies",
         &SortTypeBy_bodystatus,
         [](int i) {
             auto type = NamedAs(NewModelObject<TAdmType_oracle>(nullptr), i);
             // All three types get a body object below, so the flag alone makes o2 count as having
             // no body. It sorts before the INVALID o1 and the VALID o0.
             type->setHasBody(i != 2);
             auto body = NewModelObject<TAdmObjectTypeBody>(nullptr);
             body->setStatus(i == 0 ? "VALID" : "INVALID");
             type->setBody(body);
             return TAdmObjectPtr(type);
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"attribute counts",
         &SortTypeBy_attributes,
         [](int i) {
             auto type = NamedAs(NewModelObject<TAdmType_oracle>(nullptr), i);
             // The count is handed over as text but must compare as a number: 9 before 10, where
             // text order would put "10" first.
             type->setAttributesWithString(i == 0 ? "10" : "9");
             return TAdmObjectPtr(type);
         },
         {"o1", "o2", "o0"},
         {"o0", "o1", "o2"}},
        {"disabled triggers first",
         &SortTriggerBy_enabled,
         [](int i) {
             auto trigger = NamedAs(NewModelObject<TAdmTrigger_oracle>(nullptr), i);
             // o0 and o1 are both enabled and tie, so they keep name order whether o2 comes first
             // or last.
             trigger->setEnabled(i != 2);
             return TAdmObjectPtr(trigger);
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);

    // The class guard decides before a body is read: a view among packages.
    auto view = TAdmView::GetInstanceByContext(nullptr);
    // "v" sorts after "o0", so the -1 below cannot come from a comparison of names. The guard's
    // result also changes sign with the flag, unlike the tie-break by name.
    view->setName("v");
    auto package = PackageWith(0, true, "VALID");
    EXPECT_EQ(SortPackageBy_bodystatus(view.get(), package.get(), 0), -1);
    EXPECT_EQ(SortPackageBy_bodystatus(view.get(), package.get(), 1), 1);
}

TEST_F(ListComparatorKinds, Indexes)
{
    // Does for indexes what ViewWith does for views; the cases below capture it by reference,
    // which holds because they are run inside this test.
    const auto index = [](int i, const std::function<void(TAdmIndex_oracle &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmIndex_oracle>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    const KindCase cases[] = {
        {"row counts at 64 bits, none first",
         &SortIndexBy_numRows,
         [&](int i) {
             // 5000000000 does not fit in 32 bits. The -1 marks an index without a row count and
             // sorts below the real count 5. No two values tie, so descending is the exact
             // reverse.
             const int64_t rows[] = {5000000000LL, -1, 5};
             return index(i, [&](TAdmIndex_oracle &x) { x.setNumRows(rows[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"prefix lengths: off, on, then by length",
         &SortIndexBy_compress,
         [&](int i) {
             // The order is -1, then 0, then 2: compression off, on without a length, and on with
             // a prefix length of 2.
             const int64_t lengths[] = {0, 2, -1};
             return index(i, [&](TAdmIndex_oracle &x) { x.setCompress(lengths[i]); });
         },
         {"o2", "o0", "o1"},
         {"o1", "o0", "o2"}},
        {"degree DEFAULT (0) first",
         &SortIndexBy_degree,
         [&](int i) { return index(i, [&](TAdmIndex_oracle &x) { x.setDegree(i == 1 ? 0 : 1); }); },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"analysis dates, never first",
         &SortIndexBy_lastAnalyzed,
         [&](int i) {
             // An index that was never analyzed has an empty date and leads. January then comes
             // before March, although "05" precedes "12" as text.
             const char *dates[] = {"05-MAR-17", "12-JAN-17", ""};
             return index(i, [&](TAdmIndex_oracle &x) { x.setLastAnalyzed(dates[i]); });
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"no automatic indexes: names alone",
         &SortIndexBy_isAutoIndex,
         [&](int i) { return index(i, [](TAdmIndex_oracle &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, DirectoriesLinksAndSynonyms)
{
    const KindCase cases[] = {
        {"synonyms without a link first",
         &SortSynonymBy_dbLink,
         [](int i) {
             auto synonym = NamedAs(TAdmSynonym::GetInstanceByContext(nullptr), i);
             // o0 and o2 have the same link, so their names decide and o0 stays ahead of o2 in
             // both directions.
             synonym->setDbLink(i == 1 ? "" : "REMOTE");
             return TAdmObjectPtr(synonym);
         },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"equal owners descending: names ascending",
         &SortSynonymBy_tableOwner,
         [](int i) {
             auto synonym = NamedAs(TAdmSynonym::GetInstanceByContext(nullptr), i);
             // Descending moves the two SCOTT synonyms ahead of A but does not turn them around:
             // o0 still precedes o1.
             synonym->setTableOwner(i == 2 ? "A" : "SCOTT");
             return TAdmObjectPtr(synonym);
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"link creation dates",
         &SortDatabaseLinkBy_created,
         [](int i) {
             auto link = NamedAs(NewModelObject<TAdmDatabaseLink>(nullptr), i);
             // Text order would give o2, o0, o1 here; comparing by month gives o2, o1, o0.
             const char *dates[] = {"05-MAR-17", "12-JAN-17", ""};
             link->setCreated(dates[i]);
             return TAdmObjectPtr(link);
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, TablespacesSequencesUsersAndRoles)
{
    const KindCase cases[] = {
        {"used percentages as reals",
         &SortTablespaceBy_usedPercent,
         [](int i) {
             auto tablespace = NamedAs(NewModelObject<TAdmTablespace_oracle>(nullptr), i);
             // Cut to whole numbers, 45.5 and 45.25 would tie at 45 and the names would put o1
             // before o2. The expected o2, o1, o0 needs the fractions.
             const double used[] = {46, 45.5, 45.25};
             tablespace->setUsedPercent(used[i]);
             return TAdmObjectPtr(tablespace);
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"no locations: names alone",
         &SortTablespaceBy_location,
         [](int i) { return TAdmObjectPtr(NamedAs(NewModelObject<TAdmTablespace_oracle>(nullptr), i)); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
        {"lock dates across a year end",
         &SortUserBy_lockDate,
         [](int i) {
             auto user = NamedAs(NewModelObject<TAdmUser_oracle>(nullptr), i);
             // One second separates the first two dates. Comparing month and day ahead of the year
             // would wrongly put o0 before o1.
             const char *dates[] = {"2019-01-01 00:00:00", "2018-12-31 23:59:59", ""};
             user->setLockDate(dates[i]);
             return TAdmObjectPtr(user);
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"role authentication words",
         &SortRoleBy_authentication,
         [](int i) {
             auto role = NamedAs(NewModelObject<TAdmRole_oracle>(nullptr), i);
             // The words sort alphabetically: GLOBAL, NOT IDENTIFIED, PASSWORD.
             const char *words[] = {"PASSWORD", "GLOBAL", "NOT IDENTIFIED"};
             role->setAuthentication(words[i]);
             return TAdmObjectPtr(role);
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);

    // Sequence number texts by sign and length, never as machine integers.
    const QStringList texts{"12", "-3", QString(28, u'9'), "0", "-10", "7", QString(27, u'9'), "-5",
                            "-9", ""};
    QList<TAdmObjectPtr> sequences;
    for (const QString &text : texts) {
        auto sequence = NewModelObject<TAdmSequence_oracle>(nullptr);
        // Each name tells its value, so the sorted names can be read as the sorted numbers. The
        // two long texts are named by their length, n27 and n28, and the empty one becomes plain
        // "v".
        sequence->setName(text.size() > 20 ? QStringLiteral("n%1").arg(text.size())
                                           : QStringLiteral("v") + text);
        // The texts of 27 and 28 nines exceed a 64-bit integer, which holds at most 20 digits.
        sequence->setMinValue(text);
        sequences << sequence;
    }
    // Among negative numbers the longer text is the smaller, so -10 precedes -9; among positive
    // ones it is the larger, so 7 precedes 12. The empty text comes before them all.
    EXPECT_EQ(NamesAfterSort(sequences, &SortSequenceBy_minValue, 0),
              QStringList({"v", "v-10", "v-9", "v-5", "v-3", "v0", "v7", "v12", "n27", "n28"}));
    // No two texts are equal, so no tie-break takes part and descending must be the exact mirror;
    // it is turned around to compare with the same list.
    QStringList descending = NamesAfterSort(sequences, &SortSequenceBy_minValue, 1);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, QStringList({"v", "v-10", "v-9", "v-5", "v-3", "v0", "v7", "v12", "n27", "n28"}));
}

TEST_F(ListComparatorKinds, ColumnSets)
{
    struct Row
    {
        int typeId;
        int columns;
        // The default visible count for the type's detail view key; -1 is what the synonym and
        // link types, 41 and 49, give.
        int shownFirst;
        // Finds the column within the set. It can differ from the header: "valid" is shown under
        // "status", and "triggertype" under "fires".
        const char *identifier;
        // A key for Localized, not the displayed text itself.
        const char *header;
        ListComparator comparator;
        int width;
    };
    // Types that share a set probe different columns of it, so the rows for 5, 6 and 98 together
    // check four columns of one set.
    const Row rows[] = {
        {4, 10, 4, "typetextlength", "typetextlength", &SortViewBy_typeTextLength, 80},
        {97, 10, 4, "status", "status", &SortViewBy_status, 80},
        {5, 15, 9, "proceduretype", "type", &SortFunctionBy_procedureType, 100},
        {6, 15, 9, "valid", "status", &SortFunctionBy_status, 100},
        {98, 15, 9, "debug", "debug", &SortFunctionBy_compiledDebug, 80},
        {5, 15, 9, "createdate", "createtime", &SortFunctionBy_createDate, 100},
        {53, 11, 7, "baseobjecttype", "triggertype", &SortTriggerBy_baseObjectType, 100},
        {53, 11, 7, "triggertype", "fires", &SortTriggerBy_triggerType, 100},
        {53, 11, 7, "nestedtablecolumn", "columnname", &SortTriggerBy_nestedTableColumn, 100},
        {41, 4, -1, "tableowner", "objectschema", &SortSynonymBy_tableOwner, 100},
        {49, 4, -1, "dblink", "databaselink", &SortSynonymBy_dbLink, 100},
    };
    for (const Row &row : rows) {
        const QList<QVariantMap> set = DefaultDetailColumnsForType(row.typeId);
        // Fatal, because the lines below read the first element and index into the set.
        ASSERT_EQ(set.size(), row.columns) << row.typeId;
        EXPECT_EQ(set.first().value(identifierKey).toString(), "name");
        EXPECT_EQ(set.first().value(preferredWidthKey).toInt(), 200);
        EXPECT_EQ(ObjectListDetailColumns::defaultVisibleCount(
                      ObjectListDetailColumns::detailViewKeyOfType(row.typeId)),
                  row.shownFirst);
        // QList::at needs an index in range, so each identifier in the table must exist in the set
        // of its type.
        const QVariantMap descriptor = set.at(ObjectListDetailColumns::indexOfColumn(set, row.identifier));
        EXPECT_EQ(descriptor.value(headerKey).toString(), Localized(QString::fromLatin1(row.header)))
            << row.identifier;
        // Compares function pointers, so the column must hold this very comparator and not just
        // one that sorts alike.
        EXPECT_EQ(UnboxedListComparator(descriptor.value(sortFunctionKey)), row.comparator) << row.identifier;
        EXPECT_EQ(descriptor.value(preferredWidthKey).toInt(), row.width) << row.identifier;
    }
    // Whole sets are compared, which also covers the columns that the table above does not look
    // up.
    EXPECT_EQ(DefaultDetailColumnsForType(6), DefaultDetailColumnsForType(5));
    EXPECT_EQ(DefaultDetailColumnsForType(98), DefaultDetailColumnsForType(5));
    EXPECT_EQ(DefaultDetailColumnsForType(97), DefaultDetailColumnsForType(4));
    EXPECT_EQ(DefaultDetailColumnsForType(49), DefaultDetailColumnsForType(41));
}
