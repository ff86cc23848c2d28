// The comparators of the view, routine, package, type and trigger lists and their column sets.

#include "ComparatorOrderCheck.h"
#include "mainwindow/objectlist/ColumnSets.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "model/TAdmProfile.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/FinderCompare.h"
#include "platform/Localized.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Fixture for tests whose expected orders depend on how names and texts collate. The locale is set
// through a free function and not through the fixture's own state, so it has to be set before a
// test and replaced after it.
class ListComparatorKinds : public testing::Test
{
protected:
    // Expected lists such as "a view name after an object name" hold for this collation; without a
    // fixed locale they could change with the machine that runs the tests.
    void SetUp() override { setFinderCompareLocale(QStringLiteral("en_US")); }
    void TearDown() override { setFinderCompareLocale(QString()); }
};

// A case: three objects o0, o1, o2 made and set up by index, sorted from the reversed list.
struct KindCase
{
    // Streamed into the failure message. The cases share the same two checks in CheckCase, so this
    // text is what tells a failing case from its neighbours.
    const char *what;
    ListComparator comparator;
    // Called by CheckCase after the case table is complete. Lambdas that capture a local builder
    // by reference therefore need that builder declared before the table, in the same test body.
    std::function<TAdmObjectPtr(int index)> make;
    // Names expected with flag 0.
    QStringList ascending;
    // Names expected with flag 1. This is not simply the ascending list reversed: objects with
    // equal values keep ascending name order, so 9, 9, 10 for o1, o2, o0 becomes o0, o1, o2 and
    // not o0, o2, o1.
    QStringList descending;
};

// Takes the list by value and sorts that copy, so a caller can pass the same list again with the
// other flag and start from the same order.
QStringList NamesAfterSort(QList<TAdmObjectPtr> list, ListComparator comparator, uintptr_t flag)
{
    // The three-way answer becomes the "less than" that the algorithm needs: only a negative
    // answer puts a before b. The flag goes to the comparator and the arguments are not swapped
    // here, so the descending rule under test is the comparator's own.
    std::stable_sort(list.begin(), list.end(), [&](const TAdmObjectPtr &a, const TAdmObjectPtr &b) {
        return comparator(a.get(), b.get(), flag) < 0;
    });
    // Names are read through a cast whose result is used directly, so the list may hold only
    // objects derived from TAdmNamedObject.
    QStringList names;
    for (const TAdmObjectPtr &object : list)
        names << std::dynamic_pointer_cast<TAdmNamedObject>(object)->name();
    return names;
}

// Makes the three objects once and sorts them under both flags. The checks are non-fatal, so a
// wrong ascending order does not hide the descending result or the cases that follow.
void CheckCase(const KindCase &c)
{
    QList<TAdmObjectPtr> objects;
    // Starts from o2, o1, o0. Since the sort is stable, a comparator that answers 0 for all pairs
    // would leave that order under both flags, and no case expects it in both directions. Cases of
    // equal values thus prove that the names were compared.
    for (int i = 2; i >= 0; --i)
        objects << c.make(i);
    EXPECT_EQ(NamesAfterSort(objects, c.comparator, 0), c.ascending) << c.what;
    EXPECT_EQ(NamesAfterSort(objects, c.comparator, 1), c.descending) << c.what << " descending";
}

// The names rise with the index, so "by name" in an expected list is the same as "by index".
QString ObjectName(int i)
{
    return QStringLiteral("o%1").arg(i);
}

// Hands back the pointer with its concrete type, so callers can go on to use setters of T before
// the object is converted to TAdmObjectPtr.
template <typename T> std::shared_ptr<T> NamedAs(std::shared_ptr<T> object, int i)
{
    object->setName(ObjectName(i));
    return object;
}

// Makes a named view and lets the case fill in the one property it compares. The callback runs at
// once, so it may capture the locals of its caller by reference.
TAdmObjectPtr ViewWith(int i, const std::function<void(TAdmView &)> &set)
{
    auto view = NamedAs(TAdmView::GetInstanceByContext(nullptr), i);
    set(*view);
    return view;
}

// The counterpart of ViewWith for routines, with the same rule that the callback is finished
// before the function returns.
TAdmObjectPtr RoutineWith(int i, const std::function<void(TAdmStoredProc &)> &set)
{
    auto routine = NamedAs(TAdmStoredProc::GetInstanceByContext(nullptr), i);
    // Set before the callback, so the routines agree in this property unless a case overrides it.
    routine->setProcedureType("PROCEDURE");
    set(*routine);
    return routine;
}

// hasBody, and the body's status ("": no body object).
TAdmObjectPtr PackageWith(int i, bool hasBody, const QString &bodyStatus)
{
    // The flag and the body object are set independently of each other, which lets a case build
    // packages where the two disagree.
    auto package = NamedAs(NewModelObject<TAdmPackage>(nullptr), i);
    package->setHasBody(hasBody);
    // With an empty status the package keeps its flag but gets no body object; PackageWith(2,
    // true, "") is such a package.
    if (!bodyStatus.isEmpty()) {
        auto body = NewModelObject<TAdmPackageBody>(nullptr);
        body->setStatus(bodyStatus);
        package->setBody(body);
    }
    return package;
}

} // namespace

// Pins how many comparators are registered for each group, so adding or removing one has to be
// matched here. Sums are written out by kind to show which part changed: 9 + 16 + 12 + 8 makes 45
// for the program units.
TEST_F(ListComparatorKinds, MembersPerKind)
{
    EXPECT_EQ(ListComparatorCount("view"), 19);
    EXPECT_EQ(ListComparatorCount("routine"), 24);
    EXPECT_EQ(ListComparatorCount("programunit"), 9 + 16 + 12 + 8) << "packages, types, triggers, Java";
    EXPECT_EQ(ListComparatorCount("index"), 33);
    EXPECT_EQ(ListComparatorCount("materializedview"), 22 + 14) << "views and their logs";
    EXPECT_EQ(ListComparatorCount("directorylinksynonym"), 3 + 5 + 5 + 9)
        << "directories, links, synonyms, XML schemas";
    EXPECT_EQ(ListComparatorCount("tablespace"), 31);
    EXPECT_EQ(ListComparatorCount("sequence"), 10 + 16) << "sequences and the recycle bin";
    EXPECT_EQ(ListComparatorCount("userrole"), 13 + 3);
}

TEST_F(ListComparatorKinds, ViewsAndRoutines)
{
    // In the first case the lengths are 10, 9, 9. As texts "10" would come before "9" and o0 would
    // lead; as numbers it comes last. The two equal lengths stay o1, o2 under both flags. The
    // cases that set nothing, or set values the column treats as absent, must fall back to
    // ascending names in both directions.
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
             // Chosen so that date order and text order differ: by date o2, o1, o0, while the
             // leading day numbers 05, 12, 31 would give o1, o0, o2.
             const char *dates[] = {"12-JAN-20", "05-MAR-19", "31-DEC-18"};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setCreateDate(QString(dates[i])); });
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"empty last DDL first",
         &SortFunctionBy_lastDDLTime,
         [](int i) {
             // Two routines have no date. They come before the dated one ascending and after it
             // descending, but stay o0, o2 between themselves either way.
             const char *dates[] = {"", "05-MAR-19", ""};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setLastDDLTime(QString(dates[i])); });
         },
         {"o0", "o2", "o1"},
         {"o1", "o0", "o2"}},
        {"timestamps",
         &SortFunctionBy_timestamp,
         [](int i) {
             // o0 and o2 share a day and differ in the hour, so a comparison that stopped at the
             // date would tie them and put o0 before o2 by name.
             const char *stamps[] = {"2019-03-05:10:00:00", "2018-12-31:23:59:59", "2019-03-05:09:00:00"};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setTimestamp(QString(stamps[i])); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"valid column compares the status texts",
         &SortFunctionBy_status,
         [](int i) {
             // "INVALID" sorts before "VALID" as text, so o2 leads ascending; the two valid
             // routines then go by name.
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
    // A failure in one case does not stop the loop, so a single run reports all the failing cases.
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, BodiesTypesAndTriggers)
{
    // A body status counts only when the flag is set and the body object exists. The first case
    // gives none, INVALID, VALID as o1, o2, o0. The two mismatch cases leave out one of the two
    // conditions and expect the package to sort with those that have no body. Packages without a
    // body tie, so they stand by name under both flags.
    const KindCase cases[] = {
        {"no body first",
         &SortPackageBy_bodystatus,
         [](int i) { return PackageWith(i, i != 1, i == 1 ? "" : (i == 0 ? "VALID" : "INVALID")); },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"packages without a body by name in both directions",
         &SortPackageBy_bodystatus,
         [](int i) { return PackageWith(i, i == 1, i == 1 ? "VALID" : ""); },
         {"o0", "o2", "o1"},
         {"o1", "o0", "o2"}},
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
             // PackageWith returns the base pointer, so the package type has to be recovered
             // before the creation date can be set.
             auto p = PackageWith(i, false, "");
             // The empty date comes first. Of the other two, 31-DEC-18 is earlier than 05-MAR-19
             // although its text sorts later, which gives o1, o2, o0.
             const char *dates[] = {"05-MAR-19", "", "31-DEC-18"};
             std::dynamic_pointer_cast<TAdmPackage>(p)->setCreated(dates[i]);
             return p;
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"type bodies",
         &SortTypeBy_bodystatus,
         [](int i) {
             auto type = NamedAs(NewModelObject<TAdmType_oracle>(nullptr), i);
             // o2 keeps a body object with the flag off. Its body has the same status as that of
             // o1, so if the flag were ignored the two would tie and come out as o1, o2; the
             // expected o2, o1 depends on the flag.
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
             // The count is given as text but must be ordered as a number: 9, 9, 10 and not "10",
             // "9", "9".
             type->setAttributesWithString(i == 0 ? "10" : "9");
             return TAdmObjectPtr(type);
         },
         {"o1", "o2", "o0"},
         {"o0", "o1", "o2"}},
        {"disabled triggers first",
         &SortTriggerBy_enabled,
         [](int i) {
             auto trigger = NamedAs(NewModelObject<TAdmTrigger_oracle>(nullptr), i);
             // False sorts before true, so the one disabled trigger, o2, leads ascending and ends
             // descending.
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
    // By name "v" would come after "o0" and give 1 for flag 0. The expected -1 can therefore only
    // come from the difference in class, and it changes sign with the flag, which the name rule
    // for equal values does not.
    view->setName("v");
    auto package = PackageWith(0, true, "VALID");
    EXPECT_EQ(SortPackageBy_bodystatus(view.get(), package.get(), 0), -1);
    EXPECT_EQ(SortPackageBy_bodystatus(view.get(), package.get(), 1), 1);
}

TEST_F(ListComparatorKinds, Indexes)
{
    // Builder shared by the cases of this test. They capture it by reference, so it has to stay in
    // scope until the loop has run them.
    const auto index = [](int i, const std::function<void(TAdmIndex_oracle &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmIndex_oracle>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    // The last case sets no property at all: with equal values in the column, both directions must
    // give ascending names.
    const KindCase cases[] = {
        {"row counts at 64 bits, none first",
         &SortIndexBy_numRows,
         [&](int i) {
             // 5000000000 is beyond the range of a 32-bit integer, and -1 marks an index without a
             // row count. The order is -1, 5, 5000000000, that is o1, o2, o0.
             const int64_t rows[] = {5000000000LL, -1, 5};
             return index(i, [&](TAdmIndex_oracle &x) { x.setNumRows(rows[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"prefix lengths: off, on, then by length",
         &SortIndexBy_compress,
         [&](int i) {
             // Here -1 means off and 0 means on without a length, so the plain number order -1, 0,
             // 2 gives off, on, then the given length: o2, o0, o1.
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
             // January comes before March although "05" sorts before "12", so o1 precedes o0; the
             // index without a date leads.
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
    // In the owner case "A" belongs to o2 and "SCOTT" to o0 and o1. Descending puts SCOTT first
    // but leaves its two synonyms as o0, o1, so the whole list reads o0, o1, o2.
    const KindCase cases[] = {
        {"synonyms without a link first",
         &SortSynonymBy_dbLink,
         [](int i) {
             auto synonym = NamedAs(TAdmSynonym::GetInstanceByContext(nullptr), i);
             // One synonym has no link and two share "REMOTE", so the case covers both the empty
             // value and a tie.
             synonym->setDbLink(i == 1 ? "" : "REMOTE");
             return TAdmObjectPtr(synonym);
         },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"equal owners descending: names ascending",
         &SortSynonymBy_tableOwner,
         [](int i) {
             auto synonym = NamedAs(TAdmSynonym::GetInstanceByContext(nullptr), i);
             synonym->setTableOwner(i == 2 ? "A" : "SCOTT");
             return TAdmObjectPtr(synonym);
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"link creation dates",
         &SortDatabaseLinkBy_created,
         [](int i) {
             auto link = NamedAs(NewModelObject<TAdmDatabaseLink>(nullptr), i);
             // The same dates as for the index analysis: an unset date, then January, then March,
             // which is o2, o1, o0.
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
             // The fractions matter. Cut to integers, 45.5 and 45.25 would both be 45 and stand by
             // name as o1, o2; as reals 45.25 comes first and the order is o2, o1, o0.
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
             // One second apart across the year end: the earlier date has the larger month and
             // day, so the year must weigh most. The empty date comes before both.
             const char *dates[] = {"2019-01-01 00:00:00", "2018-12-31 23:59:59", ""};
             user->setLockDate(dates[i]);
             return TAdmObjectPtr(user);
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"expiry dates across a year end",
         &SortUserBy_expiryDate,
         [](int i) {
             auto user = NamedAs(NewModelObject<TAdmUser_oracle>(nullptr), i);
             // The same year-end check for the expiry column, with the empty date on o1 so that
             // the expected order differs from that of the lock dates.
             const char *dates[] = {"2020-01-01 00:00:01", "", "2019-12-31 23:59:59"};
             user->setExpiryDate(dates[i]);
             return TAdmObjectPtr(user);
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"role authentication words",
         &SortRoleBy_authentication,
         [](int i) {
             auto role = NamedAs(NewModelObject<TAdmRole_oracle>(nullptr), i);
             // Plain word order: GLOBAL, NOT IDENTIFIED, PASSWORD.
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
    // 27 and 28 nines exceed 64 bits, where values end at 19 or 20 digits, so only the digits
    // themselves can order them. Of two positive numbers the longer text is the larger; of two
    // negative ones it is the smaller, hence -10 before -9.
    QList<TAdmObjectPtr> sequences;
    for (const QString &text : texts) {
        auto sequence = NewModelObject<TAdmSequence_oracle>(nullptr);
        // The name is built from the value, so the expected list can be read as values: "v-10"
        // holds "-10", "v" holds the empty text, and the long ones are named by their length,
        // "n27" and "n28".
        sequence->setName(text.size() > 20 ? QStringLiteral("n%1").arg(text.size())
                                           : QStringLiteral("v") + text);
        sequence->setMinValue(text);
        sequences << sequence;
    }
    // The empty text leads, then the negative numbers, zero and the positive numbers, the two long
    // ones last.
    EXPECT_EQ(NamesAfterSort(sequences, &SortSequenceBy_minValue, 0),
              QStringList({"v", "v-10", "v-9", "v-5", "v-3", "v0", "v7", "v12", "n27", "n28"}));
    // Reversing the descending result and comparing it with the ascending list works only because
    // the ten values all differ. Two equal values would keep ascending names in both sorts and
    // break the mirror image.
    QStringList descending = NamesAfterSort(sequences, &SortSequenceBy_minValue, 1);
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(descending, QStringList({"v", "v-10", "v-9", "v-5", "v-3", "v0", "v7", "v12", "n27", "n28"}));
}

// Equal values fall to the names as passed, so a descending sort keeps them in ascending name order.
TEST_F(ListComparatorKinds, EqualValuesStandByNameInBothDirections)
{
    // Sets both sizes on every tablespace it makes, so a case that varies one of them passes a
    // constant for the other.
    const auto tablespace = [](int i, double total, int64_t maxSize) {
        auto object = NamedAs(NewModelObject<TAdmTablespace_oracle>(nullptr), i);
        object->setTotalSize(total);
        object->setMaxSize(maxSize);
        return TAdmObjectPtr(object);
    };
    // Each table entry has at least two equal values. With totals 10.25, 20.5, 10.25 the ascending
    // order is o0, o2, o1; descending moves o1 to the front and leaves o0, o2 as they were, where
    // a full reversal would give o2, o0. The totals are exact binary fractions, so equal ones
    // really compare equal.
    const KindCase cases[] = {
        {"routines created on the same day",
         &SortFunctionBy_createDate,
         [](int i) {
             // Only o2 differs. Descending is o0, o1, o2, while the ascending list reversed would
             // be o1, o0, o2.
             const char *dates[] = {"05-MAR-19", "05-MAR-19", "31-DEC-18"};
             return RoutineWith(i, [&](TAdmStoredProc &r) { r.setCreateDate(QString(dates[i])); });
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"tablespaces of one total size",
         &SortTablespaceBy_totalSize,
         [&](int i) { return tablespace(i, i == 1 ? 20.5 : 10.25, 0); },
         {"o0", "o2", "o1"},
         {"o1", "o0", "o2"}},
        {"no maximum size anywhere: names alone",
         &SortTablespaceBy_maxSize,
         [&](int i) { return tablespace(i, 0, -1); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
        {"sequences of one maximum value",
         &SortSequenceBy_maxValue,
         [](int i) {
             auto sequence = NamedAs(NewModelObject<TAdmSequence_oracle>(nullptr), i);
             // Two sequences share "99", so they tie on the value and stand by name under both
             // flags.
             sequence->setMaxValue(i == 1 ? "5" : "99");
             return TAdmObjectPtr(sequence);
         },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"users of one id",
         &SortUserBy_uid,
         [](int i) {
             auto user = NamedAs(NewModelObject<TAdmUser_oracle>(nullptr), i);
             user->setUid(i == 1 ? 3 : 7);
             return TAdmObjectPtr(user);
         },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, JavaXMLSchemasAndTheRecycleBin)
{
    // This builder and the two after it are captured by reference in the table below, so they must
    // come before it and live until the loop has ended.
    const auto java = [](int i, const std::function<void(TAdmJava &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmJava>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    const auto schema = [](int i, const std::function<void(TAdmXMLSchema &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmXMLSchema>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    const auto binned = [](int i, const std::function<void(TAdmRecycleBinObject &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmRecycleBinObject>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    // Cases that set no property stand for columns without values: all three objects tie and the
    // names decide in both directions. Flags sort false before true, so o1, the one invalid Java
    // object, leads, and o0, the one local schema, comes last.
    const KindCase cases[] = {
        {"Java timestamps",
         &SortJavaBy_timestamp,
         [&](int i) {
             // The same stamps as for routines; o0 and o2 again differ only in the hour.
             const char *stamps[] = {"2019-03-05:10:00:00", "2018-12-31:23:59:59", "2019-03-05:09:00:00"};
             return java(i, [&](TAdmJava &j) { j.setTimestamp(stamps[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"Java last DDL dates, the empty text first",
         &SortJavaBy_lastDDLTime,
         [&](int i) {
             const char *dates[] = {"12-JAN-20", "", "05-MAR-19"};
             return java(i, [&](TAdmJava &j) { j.setLastDDLTime(dates[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"invalid Java objects first",
         &SortJavaBy_valid,
         [&](int i) { return java(i, [&](TAdmJava &j) { j.setValid(i != 1); }); },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"Java kinds as texts",
         &SortJavaBy_javaType,
         [&](int i) {
             // CLASS, RESOURCE, SOURCE is the alphabetical order after the common first word,
             // which gives o1, o2, o0.
             const char *kinds[] = {"JAVA SOURCE", "JAVA CLASS", "JAVA RESOURCE"};
             return java(i, [&](TAdmJava &j) { j.setType(kinds[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"local schemas after the others",
         &SortXMLSchemaBy_local,
         [&](int i) { return schema(i, [&](TAdmXMLSchema &x) { x.setLocal(i == 0); }); },
         {"o1", "o2", "o0"},
         {"o0", "o1", "o2"}},
        {"no binary schemas below 11: names alone",
         &SortXMLSchemaBy_binary,
         [&](int i) { return schema(i, [](TAdmXMLSchema &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
        {"no hierarchy types below 10.2: names alone",
         &SortXMLSchemaBy_hierarchyType,
         [&](int i) { return schema(i, [](TAdmXMLSchema &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
        {"schema ids as texts",
         &SortXMLSchemaBy_schemaID,
         [&](int i) {
             // "A2" is expected before "A10". Character by character "A10" would come first,
             // because '1' is less than '2', so a run of digits has to be compared by its number
             // even though the column holds texts.
             const char *ids[] = {"B1", "A2", "A10"};
             return schema(i, [&](TAdmXMLSchema &x) { x.setSchemaID(ids[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"NO before YES, equal words by name",
         &SortRecycleBinBy_canUndrop,
         [&](int i) {
             // Two objects share "YES" and must stay o0, o2 in both directions.
             return binned(i, [&](TAdmRecycleBinObject &r) { r.setCanUndrop(i == 1 ? "NO" : "YES"); });
         },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"drop SCNs by value, the empty text first",
         &SortRecycleBinBy_dropScn,
         [&](int i) {
             // 999999 is the smaller number but the larger text, since '9' follows '1'. By value
             // the order is empty, 999999, 1000010, that is o1, o2, o0.
             const char *scns[] = {"1000010", "", "999999"};
             return binned(i, [&](TAdmRecycleBinObject &r) { r.setDropScn(scns[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"space in blocks, not as texts",
         &SortRecycleBinBy_space,
         [&](int i) {
             // As numbers 8, 16, 128 give o1, o0, o2; character by character "128", "16", "8"
             // would give exactly the opposite.
             const char *blocks[] = {"16", "8", "128"};
             return binned(i, [&](TAdmRecycleBinObject &r) { r.setSpace(blocks[i]); });
         },
         {"o1", "o0", "o2"},
         {"o2", "o0", "o1"}},
        {"drop times as texts",
         &SortRecycleBinBy_dropTime,
         [&](int i) {
             // The fields run from year to second at fixed widths, so text order is also time
             // order and no parsing is needed.
             const char *times[] = {"2019-03-05:10:00:00", "2018-12-31:23:59:59", "2019-03-05:09:00:00"};
             return binned(i, [&](TAdmRecycleBinObject &r) { r.setDropTime(times[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);
}

TEST_F(ListComparatorKinds, MaterializedViewsAndTheirLogs)
{
    // o2 is a saved profile kept in the materialized view list.
    const auto listed = [](int i, const std::function<void(TAdmMaterializedView_oracle &)> &set) {
        // For index 2 the callback is skipped and a profile is returned, so a setter in a case
        // never sees i == 2.
        if (i == 2)
            return TAdmObjectPtr(NamedAs(NewModelObject<TAdmProfile>(nullptr), i));
        auto made = NamedAs(NewModelObject<TAdmMaterializedView_oracle>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    const auto log = [](int i, const std::function<void(TAdmMaterializedViewLog &)> &set) {
        auto made = NamedAs(NewModelObject<TAdmMaterializedViewLog>(nullptr), i);
        set(*made);
        return TAdmObjectPtr(made);
    };
    // The first two cases form a contrast. For useIndex the view with an index leads ascending and
    // the profile comes last; for updatable the profile leads, then false, then true. In both,
    // descending turns the groups round. In the refresh mode case the two views are equal, so only
    // the profile moves from front to back while o0, o1 keep their order.
    const KindCase cases[] = {
        {"usenoindex: views with an index first, profiles last",
         &SortMaterializedViewBy_useIndex,
         [&](int i) { return listed(i, [&](TAdmMaterializedView_oracle &v) { v.setUseIndex(i == 1); }); },
         {"o1", "o0", "o2"},
         {"o2", "o0", "o1"}},
        {"a property column puts the profiles first ascending",
         &SortMaterializedViewBy_updatable,
         [&](int i) { return listed(i, [&](TAdmMaterializedView_oracle &v) { v.setUpdatable(i == 0); }); },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"equal refresh modes by name in both directions",
         &SortMaterializedViewBy_refreshMode,
         [&](int i) {
             return listed(i, [&](TAdmMaterializedView_oracle &v) { v.setRefreshMode("DEMAND"); });
         },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"last refresh dates, never refreshed first",
         &SortMaterializedViewBy_lastRefreshDate,
         [&](int i) {
             // Two entries are enough because listed does not run the callback for index 2;
             // dropping that early return would read past the end of this array.
             const char *dates[] = {"05-MAR-17", "12-JAN-17"};
             return listed(i, [&](TAdmMaterializedView_oracle &v) { v.setLastRefreshDate(dates[i]); });
         },
         {"o2", "o1", "o0"},
         {"o0", "o1", "o2"}},
        {"no stale dates below 10: names alone",
         &SortMaterializedViewBy_staleSince,
         [&](int i) { return listed(i, [](TAdmMaterializedView_oracle &) {}); },
         {"o2", "o0", "o1"},
         {"o0", "o1", "o2"}},
        {"log degrees, DEFAULT (-1) first",
         &SortMaterializedViewLogBy_degree,
         [&](int i) {
             // For logs DEFAULT is -1, unlike the index column, where it is 0. The number order
             // -1, 1, 4 gives o1, o2, o0.
             const int64_t degrees[] = {4, -1, 1};
             return log(i, [&](TAdmMaterializedViewLog &l) { l.setDegree(degrees[i]); });
         },
         {"o1", "o2", "o0"},
         {"o0", "o2", "o1"}},
        {"logs without rowids first",
         &SortMaterializedViewLogBy_rowId,
         [&](int i) { return log(i, [&](TAdmMaterializedViewLog &l) { l.setRowId(i != 1); }); },
         {"o1", "o0", "o2"},
         {"o0", "o2", "o1"}},
        {"no object ids below 9: names alone",
         &SortMaterializedViewLogBy_objectId,
         [&](int i) { return log(i, [](TAdmMaterializedViewLog &) {}); },
         {"o0", "o1", "o2"},
         {"o0", "o1", "o2"}},
    };
    for (const KindCase &c : cases)
        CheckCase(c);

    // The inverted member spelled out: a view with an index against one without and a profile.
    auto with = NewModelObject<TAdmMaterializedView_oracle>(nullptr);
    // Only this view has the property set. The other one keeps its initial state, so the expected
    // rows rely on a new view starting with the index in use.
    auto without = NewModelObject<TAdmMaterializedView_oracle>(nullptr);
    // The names oppose the expected result: "b" against "a" would give 1 for flag 0, so the -1 in
    // the rows has to come from the column and not from the names.
    with->setName("b");
    without->setName("a");
    without->setUseIndex(false);
    auto profile = NewModelObject<TAdmProfile>(nullptr);
    profile->setName("a");
    const struct
    {
        // Borrowed pointers; the shared pointers above own the objects and outlive the loop.
        const TAdmObject *other;
        uintptr_t flag;
        int expected;
    } rows[] = {{without.get(), 0, -1}, {without.get(), 1, 1}, {profile.get(), 0, -1}, {profile.get(), 1, 1}};
    for (const auto &row : rows) {
        EXPECT_EQ(SortMaterializedViewBy_useIndex(with.get(), row.other, row.flag), row.expected) << row.flag;
        // Swapping the arguments must negate the answer, which checks the inverted column for
        // antisymmetry too.
        EXPECT_EQ(SortMaterializedViewBy_useIndex(row.other, with.get(), row.flag), -row.expected)
            << row.flag;
    }
}

// The members of the Java, XML schema, recycle bin and materialized view lists over their own
// objects holding mixed values, with objects of other kinds among them.
TEST_F(ListComparatorKinds, NewMembersAreStrictWeakOrders)
{
    const QStringList texts{"",
                            "b",
                            "B",
                            "a10",
                            "a9",
                            "05-JAN-18",
                            "31-DEC-17",
                            "xx-YYY-zz",
                            "-5",
                            "12",
                            "2019-03-05:10:00:00",
                            "2019/03/05",
                            QString(28, u'9'),
                            "-10"};
    // The index wraps at the 14 texts, so the offsets below may run past the end: i * 3 + 8
    // reaches 17 and picks entry 3, "a10".
    const auto text = [&](int i) { return texts.at(i % texts.size()); };
    // Indexes divisible by three share the name "same". Objects that also agree in the compared
    // value then tie completely, which tests that the order stays consistent when the names cannot
    // decide.
    const auto nameOf = [](int i) {
        return i % 3 == 0 ? QStringLiteral("same") : QStringLiteral("n%1").arg(i);
    };
    QList<TAdmObjectPtr> corpus;
    // Four rounds of five kinds plus the two objects added after the loop make 22 objects. The
    // offsets differ between setters so that columns receive different mixes of empty, numeric,
    // date-like and unreadable texts.
    for (int i = 0; i < 4; ++i) {
        auto java = NewModelObject<TAdmJava>(nullptr);
        java->setName(nameOf(i));
        // Entries 5 to 8: two dates, "xx-YYY-zz", which has the shape of a date but is none, and
        // "-5". A mix of readable and unreadable values is where a date comparison could lose
        // transitivity.
        java->setCreated(text(i + 5));
        java->setTimestamp(text(i + 9));
        java->setValid(i % 2);
        auto schema = NewModelObject<TAdmXMLSchema>(nullptr);
        schema->setName(nameOf(i + 1));
        schema->setSchemaID(text(i + 3));
        schema->setLocal(i % 2);
        auto binned = NewModelObject<TAdmRecycleBinObject>(nullptr);
        binned->setName(nameOf(i + 2));
        // Takes "", "a10", "31-DEC-17" and "12", so number texts are compared with texts that are
        // not numbers.
        binned->setDropScn(text(i * 3));
        binned->setSpace(text(i * 3 + 8));
        binned->setCanUndrop(text(i + 1));
        auto mview = NewModelObject<TAdmMaterializedView_oracle>(nullptr);
        mview->setName(nameOf(i));
        mview->setLastRefreshDate(text(i * 2 + 4));
        mview->setRefreshMode(text(i * 5));
        mview->setUseIndex(i % 2);
        auto log = NewModelObject<TAdmMaterializedViewLog>(nullptr);
        log->setName(nameOf(i + 1));
        // Gives -1, 0, 1, -1, which covers DEFAULT and a tie between the first and the last log.
        log->setDegree(i % 3 - 1);
        log->setRowId(i % 2);
        corpus << java << schema << binned << mview << log;
    }
    // Shares its name with objects of other classes, so the class rule has to separate them and
    // not the name.
    auto profile = NewModelObject<TAdmProfile>(nullptr);
    profile->setName("same");
    auto view = NewModelObject<TAdmView>(nullptr);
    view->setName("v");
    // Neither object is a Java object, schema, recycle bin entry or log, and the view belongs to
    // none of the four lists, so the comparators must also order objects outside their own kind.
    corpus << profile << view;

    int checked = 0;
    // Walks the registered names, so a new comparator with one of these prefixes is checked
    // without being listed here; only the total at the end needs to change.
    for (const QString &name : ListComparatorNames()) {
        // The last prefix stops before "By_" on purpose of coverage: it matches both
        // SortMaterializedViewBy_ and SortMaterializedViewLogBy_ names.
        if (!name.startsWith("SortJavaBy_") && !name.startsWith("SortXMLSchemaBy_") &&
            !name.startsWith("SortRecycleBinBy_") && !name.startsWith("SortMaterializedView"))
            continue;
        ExpectStrictWeakOrder(name, corpus);
        // A failed ASSERT in the helper returns only from the helper, so the test has to look for
        // it and stop by itself.
        if (HasFatalFailure())
            return;
        ++checked;
    }
    // Without this total the test would pass even if the prefixes matched nothing. 8 + 9 + 16 + 36
    // is 69, and the 36 are the 22 view and 14 log comparators counted in MembersPerKind.
    EXPECT_EQ(checked, 8 + 9 + 16 + 36);
}

TEST_F(ListComparatorKinds, ColumnSets)
{
    // One expected column of one object type. Several rows may name the same type; they repeat the
    // figures of the whole set and differ in the column they look up.
    struct Row
    {
        int typeId;
        int columns;
        // Expected from defaultVisibleCount, which answers -1 for some of the types.
        int shownFirst;
        // Key used to find the column. It can differ from both the header key and the comparator's
        // name: "usenoindex" is sorted by SortMaterializedViewBy_useIndex.
        const char *identifier;
        // Key of the header text before localization, not the text shown.
        const char *header;
        ListComparator comparator;
        int width;
    };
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
        {51, 7, -1, "valid", "status", &SortPackageBy_status, 100},
        {51, 7, -1, "debug", "debug", &SortPackageBy_bodyCompiledDebug, 80},
        {51, 7, -1, "m_timestamp", "timestamp", &SortPackageBy_m_timestamp, 100},
        {23, 14, 8, "typecode", "type", &SortTypeBy_typecode, 100},
        {23, 14, 8, "bodystatus", "bodystatus", &SortTypeBy_bodystatus, 100},
        {70, 7, 3, "type", "type", &SortJavaBy_javaType, 100},
        {70, 7, 3, "status", "status", &SortJavaBy_valid, 100},
        {70, 7, 3, "created", "createtime", &SortJavaBy_created, 100},
        {55, 31, 8, "indextype", "type", &SortIndexBy_typeInString, 100},
        {55, 31, 8, "tableschema", "tableowner", &SortIndexBy_tableSchema, 100},
        {55, 31, 8, "prefixlength", "prefixlength", &SortIndexBy_compress, 100},
        {56, 21, 8, "usenoindex", "usenoindex", &SortMaterializedViewBy_useIndex, 100},
        {57, 13, 8, "rowid", "rowids", &SortMaterializedViewLogBy_rowId, 100},
        {64, 2, -1, "path", "path", &SortDirectoryBy_pathName, 400},
        {48, 4, -1, "created", "createtime", &SortDatabaseLinkBy_created, 100},
        {50, 4, -1, "username", "username", &SortDatabaseLinkBy_userName, 100},
        {72, 8, -1, "hiertype", "hierarchytype", &SortXMLSchemaBy_hierarchyType, 100},
        {72, 8, -1, "schemaid", "schemaid", &SortXMLSchemaBy_schemaID, 80},
        {19, 27, 8, "totalsize", "sizemb", &SortTablespaceBy_totalSize, 100},
        {19, 27, 8, "segmentmanagement", "segmentspacemanagement", &SortTablespaceBy_segmentManagement, 100},
        {19, 27, 8, "flashback", "flashbackon", &SortTablespaceBy_flashback, 100},
        {22, 8, -1, "cache_size", "cache_size", &SortSequenceBy_cache, 100},
        {73, 15, 8, "dropscn", "dropscn", &SortRecycleBinBy_dropScn, 100},
        {113, 12, -1, "uid", "userid", &SortUserBy_uid, 80},
        {113, 12, -1, "creationtime", "created", &SortUserBy_createddate, 100},
        {113, 12, -1, "initialrsrc", "initialrsrcconsumergroup", &SortUserBy_initialRsrcConsumerGroup, 80},
        {114, 2, -1, "authentication", "authentication", &SortRoleBy_authentication, 80},
    };
    for (const Row &row : rows) {
        const QList<QVariantMap> set = DefaultDetailColumnsForType(row.typeId);
        // Fatal, because the lines below take the first element and index into the set. The type
        // id is printed since several rows share a size.
        ASSERT_EQ(set.size(), row.columns) << row.typeId;
        // Sets of all the types in the table open with the name column at width 200.
        EXPECT_EQ(set.first().value(identifierKey).toString(), "name");
        EXPECT_EQ(set.first().value(preferredWidthKey).toInt(), 200);
        EXPECT_EQ(ObjectListDetailColumns::defaultVisibleCount(
                      ObjectListDetailColumns::detailViewKeyOfType(row.typeId)),
                  row.shownFirst);
        // The index found is passed straight to at(), so an identifier in the table has to exist
        // in the set of its type.
        const QVariantMap descriptor = set.at(ObjectListDetailColumns::indexOfColumn(set, row.identifier));
        // Both sides go through the localized text, so the check holds whatever language is
        // active.
        EXPECT_EQ(descriptor.value(headerKey).toString(), Localized(QString::fromLatin1(row.header)))
            << row.identifier;
        // The descriptor carries the comparator inside a QVariant. Unboxing must give back the
        // very function named in the row, so this compares function addresses and not sort
        // results.
        EXPECT_EQ(UnboxedListComparator(descriptor.value(sortFunctionKey)), row.comparator) << row.identifier;
        EXPECT_EQ(descriptor.value(preferredWidthKey).toInt(), row.width) << row.identifier;
    }
    // The rows above look at single columns; these lines compare complete sets, so types that
    // share a list cannot drift apart in a column that no row names.
    EXPECT_EQ(DefaultDetailColumnsForType(6), DefaultDetailColumnsForType(5));
    EXPECT_EQ(DefaultDetailColumnsForType(98), DefaultDetailColumnsForType(5));
    EXPECT_EQ(DefaultDetailColumnsForType(97), DefaultDetailColumnsForType(4));
    EXPECT_EQ(DefaultDetailColumnsForType(49), DefaultDetailColumnsForType(41));
    EXPECT_EQ(DefaultDetailColumnsForType(50), DefaultDetailColumnsForType(48));
}
