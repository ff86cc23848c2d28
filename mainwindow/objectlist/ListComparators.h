#pragma once

// The comparators of the sortable lists. Every comparator is a free function of its own: the object
// list keeps the current one and recognises a kind's name comparator by identity. It answers -1, 0
// or 1; the flag is zero or non-zero, non-zero meaning descending for the object lists' members.
// Most members are rows of the tables in ListComparatorTables.h, expanded into functions that call
// one engine (ListComparators.cpp).

#include "mainwindow/objectlist/ListComparatorTables.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class TAdmObject;

using ListComparator = int (*)(const TAdmObject *, const TAdmObject *, uintptr_t);

// How a property comparator compares the two values it read.
enum class ComparedValueKind {
    Object,     // texts, numbers, dates, the null marker or missing: the object-value rule
    Scalar,     // flags, integers and reals by value
    NumberText, // the leading 32-bit integer of a text
    ShortDate,  // "%d-%b-%y" date texts; the empty text first
    LongDate,   // "%Y-%m-%d:%H:%M:%S" date texts
    SignedText, // integer texts of any length, by sign, length and collation; the empty text first
};

// The engine. member tells whether an object belongs to the class tested; read answers its value
// (an invalid QVariant where there is none).
struct PropertyComparison
{
    bool (*member)(const TAdmObject *);
    QVariant (*read)(const TAdmObject *);
    ComparedValueKind kind;
};
int CompareObjectsByProperty(const TAdmObject *a, const TAdmObject *b, uintptr_t flag,
                             const PropertyComparison &comparison);
// The body status shape: read answers the body's status, or missing where the object has no body.
int CompareObjectsByBodyStatus(const TAdmObject *a, const TAdmObject *b, uintptr_t flag,
                               const PropertyComparison &comparison);
int CompareObjectsByName(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);
// The two values alone, by their kind (used by the property comparators and tested on its own).
int CompareComparedValues(const QVariant &a, const QVariant &b, ComparedValueKind kind);

// The values a getter gives, as the engine sees them.
QVariant ComparedValue(const QString &text);
QVariant ComparedValue(bool flag);
QVariant ComparedValue(int32_t number);
QVariant ComparedValue(uint32_t number);
QVariant ComparedValue(int64_t number);
QVariant ComparedValue(uint64_t number);
QVariant ComparedValue(double number);
QVariant ComparedValue(float number);
QVariant ComparedValue(const QDateTime &date);
QVariant ComparedValue(const QVariant &value);
// A value read through an intermediate object; missing where that object is missing.
template <typename Via, typename Getter> QVariant PropertyPath(const Via &via, Getter getter)
{
    return via ? ComparedValue(((*via).*getter)()) : QVariant();
}

// The kind order and the comparators the shapes call.
int SortNamedObjectBy_class(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);
int SortNamedObjectBy_default(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);
int SortObjectInsensitivelyBy_name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);
int SortObjectInsensitivelyBy_default(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);

// Lists with orders of their own (the flag as the comment says).
int SortProject(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);      // ignored
int SortServer(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);       // ignored
int SortServerByName(const TAdmObject *a, const TAdmObject *b, uintptr_t flag); // the names only
int SortTable(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);        // ignored
int SortView(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);         // ignored
int SortFunction(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);     // ignored
int SortByName(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);       // ignored
// Unique and check constraints by their constraint symbols, Finder-like; the flag is ignored.
int SortByConstraintSymbol(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);
int SortImExProfile(const TAdmObject *a, const TAdmObject *b, uintptr_t flag); // ignored
int SortAllBy_type(const TAdmObject *a, const TAdmObject *b, uintptr_t flag);

#define KORVANE_DECLARE_LIST_COMPARATOR(name, ...)                                                           \
    int name(const TAdmObject *, const TAdmObject *, uintptr_t);
KORVANE_ALL_LIST_COMPARATORS(KORVANE_DECLARE_LIST_COMPARATOR)
#undef KORVANE_DECLARE_LIST_COMPARATOR

// The table members and the others by name ("SortTableBy_status"), for the lists that keep the name;
// null for an unknown name. And the name of a member (empty for none).
ListComparator ListComparatorNamed(const QString &name);
QString ListComparatorName(ListComparator comparator);
QStringList ListComparatorNames();
// How many rows each table generated (by table name: "table", "event", ...).
int ListComparatorCount(const char *table);
