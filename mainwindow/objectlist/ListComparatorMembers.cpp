// The members of the comparator family, expanded from their table rows: each a function of its own
// that hands its row to the engine.

#include "mainwindow/objectlist/ListComparators.h"

#include "model/TAdmEvent.h"
#include "model/TAdmFile.h"
#include "model/TAdmSequence.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmGroup.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "model/oracle/TAdmSequence_oracle.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmUser_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

#include <QHash>
#include <cstring>

// Every Name member has the same body, whatever column it is named after: SortTableBy_group and
// SortTableBy_name order two objects alike. Class, read, kind and callee are ignored, so a class
// written in such a row would not be tested.
#define KORVANE_LIST_COMPARATOR_Name(name, Class, read, kind, callee)                                        \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)                                       \
    {                                                                                                        \
        return CompareObjectsByName(a, b, flag);                                                             \
    }
// The result is the callee's own, so its class guard and tie-break apply even though the row
// itself says TAdmObject. SortModelBy_filesize, for one, gets the TAdmFile test from
// SortQueryBackupBy_filesize. The callee must already be declared where the row expands.
#define KORVANE_LIST_COMPARATOR_Default(name, Class, read, kind, callee)                                     \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)                                       \
    {                                                                                                        \
        return callee(a, b, flag);                                                                           \
    }
// The incoming flag is left unnamed because it is dropped: a call with flag 1 gives the same
// result as one with flag 0, so the order does not turn round with the sort direction.
#define KORVANE_LIST_COMPARATOR_DefaultAscending(name, Class, read, kind, callee)                            \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t)                                            \
    {                                                                                                        \
        return callee(a, b, 0);                                                                              \
    }
// The class guard and the value reader of a member; `o` is the object as its class.
#define KORVANE_LIST_COMPARATOR_READER(name, Class, value)                                                   \
    namespace {                                                                                              \
    bool name##_member(const TAdmObject *object)                                                             \
    {                                                                                                        \
        return dynamic_cast<const Class *>(object) != nullptr;                                               \
    }                                                                                                        \
    QVariant name##_read(const TAdmObject *object)                                                           \
    {                                                                                                        \
        const Class &o = dynamic_cast<const Class &>(*object);                                               \
        value;                                                                                               \
    }                                                                                                        \
    }
// Each row gets its own _member and _read pair, handed to the engine with the kind. The guard has
// to be asked first: _read casts to a reference, which throws std::bad_cast for an object of
// another class, while _member only answers false. The kind column is pasted behind
// ComparedValueKind::, so it must be an enumerator of that type.
#define KORVANE_LIST_COMPARATOR_Property(name, Class, read, kind, callee)                                    \
    KORVANE_LIST_COMPARATOR_READER(name, Class, return ComparedValue(read))                                  \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)                                       \
    {                                                                                                        \
        return CompareObjectsByProperty(a, b, flag,                                                          \
                                        {&name##_member, &name##_read, ComparedValueKind::kind});            \
    }
// A body counts where the flag says there is one and the body object is of the body class.
#define KORVANE_LIST_COMPARATOR_BodyStatus(name, Class, BodyClass, kind, callee)                             \
    KORVANE_LIST_COMPARATOR_READER(name, Class,                                                              \
                                   const auto *body = dynamic_cast<const BodyClass *>(o.body().get());       \
                                   return o.hasBody() && body ? ComparedValue(body->status()) : QVariant())  \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)                                       \
    {                                                                                                        \
        return CompareObjectsByBodyStatus(a, b, flag,                                                        \
                                          {&name##_member, &name##_read, ComparedValueKind::kind});          \
    }
// The property shape called with the opposite flag, class guard included.
#define KORVANE_LIST_COMPARATOR_OppositeFlag(name, Class, read, kind, callee)                                \
    KORVANE_LIST_COMPARATOR_READER(name, Class, return ComparedValue(read))                                  \
    int name(const TAdmObject *a, const TAdmObject *b, uintptr_t flag)                                       \
    {                                                                                                        \
        return CompareObjectsByProperty(a, b, flag ? 0 : 1,                                                  \
                                        {&name##_member, &name##_read, ComparedValueKind::kind});            \
    }
// Picks the shape macro by pasting the second column onto the prefix, so a row with shape Property
// expands KORVANE_LIST_COMPARATOR_Property. A misspelt shape yields an unknown macro name and the
// build stops. All six columns are passed on, used or not.
#define KORVANE_DEFINE_LIST_COMPARATOR(name, shape, Class, read, kind, callee)                               \
    KORVANE_LIST_COMPARATOR_##shape(name, Class, read, kind, callee)

// Defines every table member at file scope, with external linkage; only the _member and _read
// helpers sit in unnamed namespaces. Two rows with the same name, even in different tables, would
// define one function twice and fail to compile.
KORVANE_ALL_LIST_COMPARATORS(KORVANE_DEFINE_LIST_COMPARATOR)

namespace {

// Ties the text form of a comparator to its address; the lookups in both directions read the same
// array, so they cannot disagree.
struct Entry
{
    // Latin-1 literal made by stringizing the row name, so renaming a row also changes the text
    // that ListComparatorNamed accepts.
    const char *name;
    ListComparator comparator;
};

// Takes the first column and swallows the other five. The trailing comma lets the entries follow
// one another and lets handwritten ones come after the last row.
#define KORVANE_LIST_COMPARATOR_ENTRY(name, ...) {#name, &name},
// The five entries written out by hand belong to comparators that have no table row. They can be
// found by name like the others but are counted in no table. Names and function addresses are
// constants, so the array is ready before any code runs.
const Entry kEntries[] = {KORVANE_ALL_LIST_COMPARATORS(KORVANE_LIST_COMPARATOR_ENTRY){
                              "SortNamedObjectBy_class", &SortNamedObjectBy_class},
                          {"SortNamedObjectBy_default", &SortNamedObjectBy_default},
                          {"SortObjectInsensitivelyBy_name", &SortObjectInsensitivelyBy_name},
                          {"SortObjectInsensitivelyBy_default", &SortObjectInsensitivelyBy_default},
                          {"SortAllBy_type", &SortAllBy_type}};
#undef KORVANE_LIST_COMPARATOR_ENTRY

// Turns each row into one "+1", whatever its columns hold.
#define KORVANE_COUNT_LIST_COMPARATOR(...) +1
// Row count of one member table, worked out at compile time.
struct TableCount
{
    // Key that ListComparatorCount matches exactly, in lower case and without separators.
    const char *table;
    int count;
};
// The leading 0 keeps the sum valid for a table without rows. "namedobject" has two rows and
// becomes 0 +1 +1, which is 2. A table added to KORVANE_ALL_LIST_COMPARATORS needs its own line
// here too, or its members exist and can be looked up while its count is reported as 0.
const TableCount kCounts[] = {
    {"namedobject", 0 KORVANE_NAMED_OBJECT_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"file", 0 KORVANE_FILE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"otherserver", 0 KORVANE_OTHER_SERVER_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"table", 0 KORVANE_TABLE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"event", 0 KORVANE_EVENT_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"view", 0 KORVANE_VIEW_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"routine", 0 KORVANE_ROUTINE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"programunit", 0 KORVANE_PROGRAM_UNIT_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"index", 0 KORVANE_INDEX_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"materializedview", 0 KORVANE_MATERIALIZED_VIEW_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"directorylinksynonym", 0 KORVANE_DIRECTORY_LINK_SYNONYM_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"tablespace", 0 KORVANE_TABLESPACE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"sequence", 0 KORVANE_SEQUENCE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
    {"userrole", 0 KORVANE_USER_ROLE_COMPARATORS(KORVANE_COUNT_LIST_COMPARATOR)},
};
#undef KORVANE_COUNT_LIST_COMPARATOR

// Name index over kEntries, shared by all lookups for the life of the program.
const QHash<QString, ListComparator> &ByName()
{
    // Built on the first call and then kept; initialization of a function-local static runs once
    // even if several threads arrive together.
    static const QHash<QString, ListComparator> byName = [] {
        QHash<QString, ListComparator> map;
        for (const Entry &entry : kEntries)
            map.insert(QString::fromLatin1(entry.name), entry.comparator);
        return map;
    }();
    return byName;
}

} // namespace

// Exact, case-sensitive lookup. An unknown or empty name gives nullptr, which a caller must test
// for before calling the result.
ListComparator ListComparatorNamed(const QString &name)
{
    return ByName().value(name, nullptr);
}

// Reverse lookup by address, a linear walk that returns the first match. It relies on distinct
// functions having distinct addresses, as C++ guarantees; the Name members have identical bodies,
// so a link step that folds identical functions would let one of them answer for the others.
QString ListComparatorName(ListComparator comparator)
{
    for (const Entry &entry : kEntries) {
        if (entry.comparator == comparator)
            return QString::fromLatin1(entry.name);
    }
    // Reached for a comparator outside the array and also for nullptr, since no entry holds a null
    // pointer.
    return QString();
}

// The names come in table order, beginning with SortNamedObjectBy_name, with the five handwritten
// entries last. ByName could not serve here because a QHash keeps no such order.
QStringList ListComparatorNames()
{
    QStringList names;
    for (const Entry &entry : kEntries)
        names << QString::fromLatin1(entry.name);
    return names;
}

// `table` must be a valid, terminated string because it goes straight to strcmp. "file" gives 14,
// for example.
int ListComparatorCount(const char *table)
{
    for (const TableCount &count : kCounts) {
        // Compares the characters; == would compare the two pointers.
        if (std::strcmp(count.table, table) == 0)
            return count.count;
    }
    // An unknown key gives the same 0 as a table without rows would.
    return 0;
}
