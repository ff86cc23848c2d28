#pragma once

// The grid filter's condition: filter entries (the dictionaries the entry list writes and profiles
// store) turned into the text that follows "where" in the grid's SELECT and count statement.
// Pure functions; main thread or any thread.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>

class FormatContext;

// Criterion codes; a negative code is the negation of its positive one.
enum FilterCriterion : int64_t {
    kFilterBeginsWith = 1,
    kFilterContains = 2,
    kFilterEndsWith = 3,
    kFilterBetween = 4,
    kFilterEmptyString = 5,
    kFilterEqual = 6,
    kFilterGreater = 7,
    kFilterLess = 8,
    kFilterNull = 9,
    kFilterGroup = 9001,
    kFilterCustomSQL = 9002,
};

// A code as stored (a negative code c as 2^64 + c, unsigned) and read back as signed.
QVariant StoredFilterCriterion(int64_t code);
int64_t FilterCriterionFromStored(const QVariant &stored);
// Codes that take no value (-9, -5, 5, 9) and that take two (4, -4).
bool FilterCriterionTakesNoValue(int64_t code);
bool FilterCriterionTakesTwoValues(int64_t code);
// The code a new entry starts with for a field of the given type code: is equal to for numbers.
int64_t DefaultFilterCriterionForType(int typeCode);

// The field text of a condition: the name quoted for the connection, but Oracle's ROWID, which the
// field list names for the hidden row-id column, is the bare pseudo-column.
QString FilterFieldText(const QString &fieldName, const FormatContext *connection);

// One criterion's text with its trailing blank; empty for code 0 and unknown codes.
QString FilterFragment(int64_t code, const QString &field, const QVariantMap &entry,
                       const FormatContext *connection);

struct FilterCondition
{
    QString text;             // begins with a blank; empty when no active entry gives text
    bool activeEntry = false; // an active entry took part
};

// The condition of the entries in display order. An active entry that writes nothing (code 0, an
// unknown code, no field name) counts as inactive, and so does an active group without an active
// member, since "AND OR" and "( )" are refused by every server.
FilterCondition GetWhereString(const QVariantList &entries, const FormatContext *connection);
