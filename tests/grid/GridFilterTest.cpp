// The grid filter's condition from filter entries, on an Oracle connection's formatting.

#include "grid/GridFilter.h"

#include "access/SQLConnection.h"
#include "grid/GridTypes.h"

#include <gtest/gtest.h>

namespace {

// Builds one filter entry in its stored map form. In the expected texts below, conj 0 gives AND
// and 1 gives OR, and it joins this entry to the next one written, not to the one before.
QVariantMap entry(int64_t code, const QString &field, const QVariant &v1 = {}, int indent = 0, int conj = 0,
                  bool active = true, const QVariant &v2 = {})
{
    // The code goes through StoredFilterCriterion, so negative codes reach the filter in their
    // unsigned stored form, as they would from a stored entry.
    QVariantMap e{{"active", active},
                  {"criteria", StoredFilterCriterion(code)},
                  {"indent", QVariant::fromValue<qulonglong>(indent)},
                  {"conjunctive", QVariant::fromValue<qulonglong>(conj)}};
    // A null name leaves the key out, as groups need, while an empty name such as "" is not null
    // and is still inserted.
    if (!field.isNull())
        e.insert("fieldname", field);
    // An empty string is a valid QVariant, so "" is stored as a value and only a default QVariant
    // leaves the key out. The cases rely on both forms.
    if (v1.isValid())
        e.insert("value1", v1);
    if (v2.isValid())
        e.insert("value2", v2);
    return e;
}

// A group is an entry without a field whose value1 carries the sense: 1 opens "( ", while 0 or no
// value opens "NOT ( ". Its members are the entries after it with a larger indent.
QVariantMap group(const QVariant &sense, int indent, int conj, bool active = true)
{
    return entry(kFilterGroup, QString(), sense, indent, conj, active);
}

} // namespace

// Checks each code's SQL on its own, without the joining and skipping that GetWhereString adds.
// Code 6 with "" therefore gives = '' here, though the same entry is dropped from a whole
// condition.
TEST(GridFilter, FragmentOfEveryCode)
{
    SQLConnection c(kServerTypeOracle);
    struct Case
    {
        int64_t code;
        const char *v1;
        const char *v2;
        // Non-empty fragments end with a space, so a conjunction or closing parenthesis can follow
        // directly. Codes 0 and 77 yield an empty text.
        const char *fragment;
    } cases[] = {
        {1, "ab", nullptr, "\"N\" LIKE 'ab%' "},
        {2, "it's", nullptr, "\"N\" LIKE '%it''s%' "},
        {2, "a%b_", nullptr, "\"N\" LIKE '%a%b_%' "}, // wildcards typed by the user keep working
        {2, "", nullptr, "\"N\" LIKE '%%' "},
        {3, "z", nullptr, "\"N\" LIKE '%z' "},
        {4, "1", "5", "\"N\" BETWEEN '1' AND '5' "},
        {5, nullptr, nullptr, "\"N\" = '' "},
        {6, "x'y", nullptr, "\"N\" = 'x''y' "},
        {6, "", nullptr, "\"N\" = '' "},
        {7, "3", nullptr, "\"N\" > '3' "},
        {8, "3", nullptr, "\"N\" < '3' "},
        {9, nullptr, nullptr, "\"N\" IS NULL "},
        {-1, "ab", nullptr, "\"N\" NOT LIKE 'ab%' "},
        {-2, "ab", nullptr, "\"N\" NOT LIKE '%ab%' "},
        {-3, "ab", nullptr, "\"N\" NOT LIKE '%ab' "},
        {-4, "1", "5", "\"N\" NOT BETWEEN '1' AND '5' "},
        {-5, nullptr, nullptr, "\"N\" <> '' "},
        {-6, "3", nullptr, "\"N\" <> '3' "},
        {-7, "3", nullptr, "\"N\" <= '3' "},
        {-8, "3", nullptr, "\"N\" >= '3' "},
        {-9, nullptr, nullptr, "\"N\" IS NOT NULL "},
        {kFilterCustomSQL, "N + 1 > 2", nullptr, "N + 1 > 2 "},
        {0, "3", nullptr, ""},
        {77, "3", nullptr, ""},
    };
    for (const Case &k : cases) {
        // The pointer is tested first because nullptr must become a missing value, while "" must
        // stay a present but empty one.
        const QVariantMap e = entry(k.code, "N", k.v1 ? QVariant(QString(k.v1)) : QVariant(), 0, 0, true,
                                    k.v2 ? QVariant(QString(k.v2)) : QVariant());
        EXPECT_EQ(FilterFragment(k.code, "\"N\"", e, &c), k.fragment) << k.code;
    }
    // A group's fragment only opens the parenthesis; the closing one appears only in the text from
    // GetWhereString.
    EXPECT_EQ(FilterFragment(kFilterGroup, {}, group(1, 0, 0), &c), "( ");
    EXPECT_EQ(FilterFragment(kFilterGroup, {}, group(0, 0, 0), &c), "NOT ( ");
    EXPECT_EQ(FilterFragment(kFilterGroup, {}, group(QVariant(), 0, 0), &c), "NOT ( ");
}

// Checks how fragments combine. In the worked example A's conj 0 gives AND before the group, B's
// conj 1 gives OR inside it, and the group's own conj 1 gives the OR after its closing
// parenthesis, where D returns to indent 0. C's conj 0 is unused because C is the last member.
TEST(GridFilter, ConditionOfEntryLists)
{
    SQLConnection c(kServerTypeOracle);
    struct Case
    {
        const char *name;
        QVariantList entries;
        // A non-empty condition starts with a space. It ends with one after a plain fragment, but
        // not after parentheses closed at the end of the list.
        const char *where;
        // False in exactly the rows whose text is empty, including the one whose active entry
        // writes nothing.
        bool active;
    } cases[] = {
        {"the worked example",
         {entry(6, "A", "1", 0, 0), group(1, 0, 1), entry(6, "B", "2", 1, 1), entry(9, "C", {}, 1, 0),
          entry(-9, "D", {}, 0, 0)},
         " \"A\" = '1' AND ( \"B\" = '2' OR \"C\" IS NULL ) OR \"D\" IS NOT NULL ",
         true},
        {"no entries", {}, "", false},
        {"only inactive entries",
         {entry(6, "A", "1", 0, 0, false), entry(9, "B", {}, 0, 0, false)},
         "",
         false},
        {"an inactive entry between: the first one's conjunction joins",
         {entry(6, "A", "1", 0, 1), entry(6, "B", "2", 0, 0, false), entry(9, "C")},
         " \"A\" = '1' OR \"C\" IS NULL ",
         true},
        {"an inactive group leaves out its members, active or not",
         {entry(6, "A", "1"), group(1, 0, 0, false), entry(6, "B", "2", 1), group(1, 1, 0),
          entry(9, "C", {}, 2), entry(9, "D")},
         " \"A\" = '1' AND \"D\" IS NULL ",
         true},
        {"a negated group",
         {group(0, 0, 0), entry(6, "A", "1", 1, 1), entry(6, "B", "2", 1)},
         " NOT ( \"A\" = '1' OR \"B\" = '2' )",
         true},
        {"nested groups close at the end",
         {entry(9, "A", {}, 0, 1), group(1, 0, 0), entry(9, "B", {}, 1, 0), group(0, 1, 0),
          entry(9, "C", {}, 2)},
         " \"A\" IS NULL OR ( \"B\" IS NULL AND NOT ( \"C\" IS NULL ))",
         true},
        {"an active group with no active member is left out",
         {entry(9, "A", {}, 0, 1), group(1, 0, 0), entry(9, "B", {}, 1, 0, false), entry(9, "C")},
         " \"A\" IS NULL OR \"C\" IS NULL ",
         true},
        {"an active group as the last entry is left out",
         {entry(9, "A"), group(1, 0, 0)},
         " \"A\" IS NULL ",
         true},
        {"a group holding only an empty group is left out",
         {group(1, 0, 0), group(1, 1, 0), entry(9, "B", {}, 2, 0, false), entry(9, "C", {}, 0)},
         " \"C\" IS NULL ",
         true},
        {"the row-id field is the bare pseudo-column",
         {entry(6, "ROWID", "AAAAAAAAAAAAAAAAAB")},
         " ROWID = 'AAAAAAAAAAAAAAAAAB' ",
         true},
        {"an active entry writing nothing counts as inactive", {entry(0, "A", "1")}, "", false},
        {"so no conjunctions meet around it",
         {entry(9, "A", {}, 0, 0), entry(77, "B", "1", 0, 1), entry(6, "", "1", 0, 1), entry(9, "C")},
         " \"A\" IS NULL AND \"C\" IS NULL ",
         true},
        {"a comparison without its value compares nothing",
         {entry(6, "A", ""), entry(-7, "B"), entry(4, "C", "1", 0, 0, true, ""), entry(9, "D")},
         " \"D\" IS NULL ",
         true},
        {"but a text search with no value, and is empty, still write their condition",
         {entry(2, "A", "", 0, 1), entry(5, "B")},
         " \"A\" LIKE '%%' OR \"B\" = '' ",
         true},
        {"a group of entries writing nothing is left out",
         {group(1, 0, 1), entry(0, "A", "1", 1), entry(9, "C")},
         " \"C\" IS NULL ",
         true},
    };
    for (const Case &k : cases) {
        const FilterCondition got = GetWhereString(k.entries, &c);
        EXPECT_EQ(got.text, k.where) << k.name;
        EXPECT_EQ(got.activeEntry, k.active) << k.name;
        // Counting works because no field name or value in the table contains a parenthesis; it
        // would miscount if a new row added one.
        EXPECT_EQ(got.text.count('('), got.text.count(')')) << k.name;
    }
}

// Negative codes must survive the trip through an unsigned 64-bit value, where they wrap modulo
// 2^64.
TEST(GridFilter, NegativeCodesStoreAsUnsignedAndReadBack)
{
    for (const int64_t code : {-9, -1, 0, 1, 9001}) {
        const QVariant stored = StoredFilterCriterion(code);
        // The type is checked separately because the round trip alone would also pass if the code
        // were stored as a signed number.
        EXPECT_EQ(stored.typeId(), QMetaType::ULongLong);
        EXPECT_EQ(FilterCriterionFromStored(stored), code);
    }
    // Pins the stored number itself: 2^64 - 9 = 18446744073709551607. A different but reversible
    // encoding would pass the loop and fail here.
    EXPECT_EQ(StoredFilterCriterion(-9).toULongLong(), 18446744073709551607ULL);
}
