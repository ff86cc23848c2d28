/*
 * Turns a listed object into what the main window's object list shows and does: cell texts, icons,
 * search matches, selection limits and sort steps. A tree type id is first folded into a listed
 * kind, and the kind picks a table of columns. For a cell, the object is checked against the kind,
 * the column is found by its identifier, the server version is tested, and the value read is
 * turned into text by the column's mark. The column tables are built once, on first use, and
 * shared as constants afterwards. Nothing else is kept between calls; the header's click state
 * lives in the caller's tag.
 */
#include "mainwindow/ObjectListRules.h"

#include "app/TextFunctions.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmPhysicalAttributes.h"
#include "model/oracle/TAdmTrigger_oracle.h"

#include <QHash>

namespace {

// Columns read through the kind's class.
template <typename T>
ObjectListColumn Col(const char *identifier, CellMark mark, std::function<QVariant(const T &)> read,
                     int minimumVersion = 0)
{
    ObjectListColumn column;
    column.identifier = QString::fromLatin1(identifier);
    column.mark = mark;
    // The default of 0 leaves the column open to every server version from 0 up; a higher value
    // makes ObjectListCellText blank the cell on older servers.
    column.minimumVersion = minimumVersion;
    // The typed reader is wrapped so that columns of different classes fit in one list. The cast
    // runs on each read, and an object of another class gives an invalid QVariant instead of
    // reaching the reader.
    column.value = [read = std::move(read)](const TAdmObject &object) -> QVariant {
        const T *typed = dynamic_cast<const T *>(&object);
        return typed ? read(*typed) : QVariant();
    };
    return column;
}

template <typename T> ObjectListColumn Text(const char *identifier, std::function<QVariant(const T &)> read)
{
    return Col<T>(identifier, CellMark::Plain, std::move(read));
}

ObjectListColumn NameColumn()
{
    return Col<TAdmNamedObject>("name", CellMark::Plain, [](const TAdmNamedObject &o) { return o.name(); });
}

// The list is taken by value, so the marking edits this function's own copy, and a column table
// can be built, marked and returned in one expression.
QList<ObjectListColumn> RightAligned(QList<ObjectListColumn> columns, std::initializer_list<const char *> ids)
{
    for (ObjectListColumn &column : columns) {
        for (const char *id : ids) {
            if (column.identifier == QLatin1String(id))
                column.rightAligned = true;
        }
    }
    return columns;
}

// The identifiers are the keys ObjectListCellText compares exactly. An identifier changed here but
// not in the view leaves the cell empty, because tables are among the kinds in EmptyForUnlisted.
QList<ObjectListColumn> TableColumns()
{
    using T = TAdmTable;
    using M = CellMark;
    return RightAligned(
        {
            NameColumn(),
            Text<T>("owner", [](const T &t) { return t.owner(); }),
            Text<T>("rows", [](const T &t) { return t.rows(); }),
            Text<T>("tablespace", [](const T &t) { return t.tableSpace(); }),
            Text<T>("comment", [](const T &t) { return t.comment(); }),
            Text<T>("status", [](const T &t) { return t.status(); }),
            Text<T>("logging", [](const T &t) { return t.logging(); }),
            Text<T>("compression", [](const T &t) { return t.compression(); }),
            Text<T>("generated", [](const T &t) { return t.generated(); }),
            Text<T>("clustername", [](const T &t) { return t.clusterName(); }),
            Text<T>("clusterowner", [](const T &t) { return t.clusterOwner(); }),
            Text<T>("iotname", [](const T &t) { return t.IOTName(); }),
            Text<T>("iottype", [](const T &t) { return t.IOTType(); }),
            Text<T>("lastanalyzed", [](const T &t) { return t.lastAnalyzed(); }),
            Col<T>("tablelock", M::Enabled, [](const T &t) { return t.tableLock(); }),
            Col<T>("rowmovement", M::Enabled, [](const T &t) { return t.rowMovement(); }),
            Col<T>(
                "dependencies", M::Enabled, [](const T &t) { return t.dependencies(); }, 100000),
            Col<T>("backedup", M::Bool, [](const T &t) { return t.backedUp(); }),
            Col<T>("cache", M::Bool, [](const T &t) { return t.cache(); }),
            Col<T>("partitioned", M::Bool, [](const T &t) { return t.partitioned(); }),
            Col<T>("temporary", M::Bool, [](const T &t) { return t.temporary(); }),
            Col<T>("secondary", M::Bool, [](const T &t) { return t.secondary(); }),
            Col<T>("nested", M::Bool, [](const T &t) { return t.nested(); }),
            Col<T>("monitoring", M::Bool, [](const T &t) { return t.monitoring(); }),
            Col<T>("degree", M::Degree, [](const T &t) { return qlonglong(t.degree()); }),
            Col<T>("instances", M::Degree, [](const T &t) { return qlonglong(t.instances()); }),
            Text<T>("bufferpool",
                    [](const T &t) {
                        // A table may have no physical attributes. The invalid variant then
                        // becomes an empty text, since this column is Plain.
                        const TAdmPhysicalAttributesPtr attrs = t.normalPhyAttrs();
                        return attrs ? QVariant(attrs->bufferPool()) : QVariant();
                    }),
        },
        {"rows", "datalength"});
}

// The two length columns use the Number mark, so a length of 0 is shown as "0" and not as an empty
// cell.
QList<ObjectListColumn> ViewColumns()
{
    using V = TAdmView;
    return RightAligned(
        {
            NameColumn(),
            Text<V>("status", [](const V &v) { return v.status(); }),
            Text<V>("comment", [](const V &v) { return v.comment(); }),
            Text<V>("superviewname", [](const V &v) { return v.superviewName(); }),
            Text<V>("typetext", [](const V &v) { return v.typeText(); }),
            Text<V>("oidtext", [](const V &v) { return v.OIDText(); }),
            Text<V>("viewtypeowner", [](const V &v) { return v.viewTypeOwner(); }),
            Text<V>("viewtype", [](const V &v) { return v.viewType(); }),
            Col<V>("typetextlength", CellMark::Number, [](const V &v) { return v.typeTextLength(); }),
            Col<V>("oidtextlength", CellMark::Number, [](const V &v) { return v.OIDTextLength(); }),
        },
        {"typetextlength", "oidtextlength"});
}

// The "valid" column here passes the routine's status through as text, while the trigger table
// uses the same identifier for a flag that the Valid mark turns into VALID or INVALID.
QList<ObjectListColumn> RoutineColumns()
{
    using R = TAdmStoredProc;
    return {
        NameColumn(),
        Text<R>("proceduretype", [](const R &r) { return r.procedureType(); }),
        Text<R>("valid", [](const R &r) { return r.status(); }),
        Text<R>("debug", [](const R &r) { return r.compiledDebug(); }),
        Text<R>("aggregate", [](const R &r) { return r.aggregate(); }),
        Text<R>("pipelined", [](const R &r) { return r.pipelined(); }),
        Text<R>("parallel", [](const R &r) { return r.parallel(); }),
        Text<R>("deterministicstring", [](const R &r) { return r.deterministicString(); }),
        Text<R>("authID", [](const R &r) { return r.authID(); }),
        Text<R>("createdate", [](const R &r) { return r.createDate(); }),
        Text<R>("lastddltime", [](const R &r) { return r.lastDDLTime(); }),
        Text<R>("timestamp", [](const R &r) { return r.timestamp(); }),
        Text<R>("implementationtypeowner", [](const R &r) { return r.implementationTypeOwner(); }),
        Text<R>("implementationtypename", [](const R &r) { return r.implementationTypeName(); }),
        Text<R>("interface", [](const R &r) { return r.interface(); }),
    };
}

// Queries do not use NameColumn, because their name cell shows displayName() and not name().
QList<ObjectListColumn> QueryColumns()
{
    using Q = TAdmQuery;
    return RightAligned(
        {
            Text<Q>("name", [](const Q &q) { return q.displayName(); }),
            Text<Q>("filesize",
                    [](const Q &q) {
                        // A negative size is raised to 0 before the cast to unsigned; otherwise -1
                        // would be formatted as 18446744073709551615 bytes.
                        return KorvaneExt::fileSizeToStringFromByte(
                            quint64(qMax<int64_t>(0, q.GetFilesize())));
                    }),
            Text<Q>("updatetime",
                    [](const Q &q) { return KorvaneExt::formattedDate(q.GetFileUpdateTime()); }),
            Text<Q>("createtime",
                    [](const Q &q) { return KorvaneExt::formattedDate(q.GetFileCreateTime()); }),
            Text<Q>("modifieduser", [](const Q &q) { return q.qcxModifiedUser(); }),
            Text<Q>("createduser", [](const Q &q) { return q.qcxCreatedUser(); }),
        },
        {"filesize"});
}

QList<ObjectListColumn> TriggerColumns()
{
    using G = TAdmTrigger_oracle;
    return {
        NameColumn(),
        Text<G>("baseobjecttype", [](const G &g) { return g.baseObjectType(); }),
        Col<G>("valid", CellMark::Valid, [](const G &g) { return g.valid(); }),
        Text<G>("target", [](const G &g) { return g.target(); }),
        Text<G>("tableowner", [](const G &g) { return g.tableOwner(); }),
        Text<G>("tablename", [](const G &g) { return g.tableName(); }),
        Text<G>("nestedtablecolumn", [](const G &g) { return g.nestedTableColumn(); }),
        Text<G>("triggertype", [](const G &g) { return g.triggerType(); }),
        Text<G>("referencingnames", [](const G &g) { return g.referencingNames(); }),
        Text<G>("actiontype", [](const G &g) { return g.actionType(); }),
        Col<G>("enable", CellMark::Enabled, [](const G &g) { return g.enabled(); }),
    };
}

// One table serves both kind 41 and kind 49, so a column added here appears for both.
QList<ObjectListColumn> SynonymColumns()
{
    using S = TAdmSynonym;
    return {
        NameColumn(),
        Text<S>("tableowner", [](const S &s) { return s.tableOwner(); }),
        Text<S>("tablename", [](const S &s) { return s.tableName(); }),
        Text<S>("dblink", [](const S &s) { return s.dbLink(); }),
    };
}

// Kinds whose identifiers outside their list show an empty text; the others show the name.
bool EmptyForUnlisted(int kind)
{
    // Expects a kind already folded by ObjectListKindOf: 96 would answer false here although its
    // kind, 1, answers true.
    return kind == 1 || kind == 4 || kind == 5 || kind == 8 || kind == 23;
}

// The mark decides what an invalid variant looks like: empty under Plain, but "NO" under Bool and
// "0" under Number, because the conversions fall back to false and zero.
QString Marked(const QVariant &value, CellMark mark)
{
    switch (mark) {
    case CellMark::Plain:
        return value.toString();
    case CellMark::Bool:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case CellMark::Enabled:
        return value.toBool() ? QStringLiteral("ENABLED") : QStringLiteral("DISABLED");
    case CellMark::Valid:
        return value.toBool() ? QStringLiteral("VALID") : QStringLiteral("INVALID");
    case CellMark::Number:
        return QString::number(value.toLongLong());
    case CellMark::Degree:
        // Only -1 reads as DEFAULT; 4 gives "4" and 0 gives "0".
        return value.toLongLong() == -1 ? QStringLiteral("DEFAULT") : QString::number(value.toLongLong());
    case CellMark::Float:
        return QString::asprintf("%0.2f", value.toDouble());
    case CellMark::EmptyIfNeg:
        // -1 gives an empty text, while 0 still gives "0".
        return value.toLongLong() < 0 ? QString() : QString::number(value.toLongLong());
    }
    return QString();
}

} // namespace

// Folding twice gives the same result as folding once, since 1, 4, 5 and 8 map to themselves.
// ObjectListCellText relies on this: it folds the id, and the functions it calls fold it again.
int ObjectListKindOf(int typeId)
{
    switch (typeId) {
    case 96:
        return 1;
    case 97:
        return 4;
    case 6:
    case 98:
        return 5;
    case 100:
        return 8;
    default:
        return typeId;
    }
}

// The returned reference points to a static list, so it stays valid for later calls. The kind is
// folded for the table lookup, but the list of kinds without columns is compared with the id as
// passed.
const QList<ObjectListColumn> &ObjectListColumnsOfKind(int kind)
{
    static const QHash<int, QList<ObjectListColumn>> kinds{
        {1, TableColumns()},    {4, ViewColumns()},     {5, RoutineColumns()},  {8, QueryColumns()},
        {53, TriggerColumns()}, {41, SynonymColumns()}, {49, SynonymColumns()},
    };
    static const QList<ObjectListColumn> nameOnly{NameColumn()};
    static const QList<ObjectListColumn> none;
    const auto it = kinds.find(ObjectListKindOf(kind));
    if (it != kinds.end())
        return *it;
    // Kinds that other server types list have no columns here.
    switch (kind) {
    case 7:
    case 99:
    case 20:
    case 21:
    case 24:
    case 25:
    case 32:
    case 33:
    case 34:
    case 35:
    case 115:
    case 116:
    case 117:
    case 122:
    case 123:
    case 124:
    case 125:
    case 126:
    case 127:
    case 144:
        // With no columns the lookup loop in ObjectListCellText finds nothing, so an object of
        // such a kind shows its name under whatever identifier is asked for.
        return none;
    default:
        return nameOnly;
    }
}

bool ObjectListIsKindObject(const TAdmObject &object, int kind)
{
    switch (ObjectListKindOf(kind)) {
    case 1:
        return dynamic_cast<const TAdmTable *>(&object);
    case 4:
        return dynamic_cast<const TAdmView *>(&object);
    case 5: {
        const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object);
        // The class alone is not enough: a TAdmStoredProc whose isStoredProc() is false is refused
        // and gets empty cells in the routine list.
        return routine && routine->isStoredProc();
    }
    case 8:
        // Compares the exact class, so an object of a class derived from TAdmQuery is refused,
        // whereas the casts in the other cases accept derived classes.
        return typeid(object) == typeid(TAdmQuery);
    case 53:
        return dynamic_cast<const TAdmTrigger *>(&object);
    case 41:
    case 49:
        return dynamic_cast<const TAdmSynonym *>(&object);
    default:
        return dynamic_cast<const TAdmNamedObject *>(&object);
    }
}

// Returns an empty text for a null object, for an object foreign to the kind other than a
// profile's name, and for a column the server is too old for.
QString ObjectListCellText(const TAdmObject *object, int typeId, const QString &identifier, int serverVersion)
{
    if (!object)
        return QString();
    const int kind = ObjectListKindOf(typeId);
    if (!ObjectListIsKindObject(*object, kind)) {
        // Import and export profiles listed with tables, views, queries and materialized views.
        const auto *profile = dynamic_cast<const TAdmProfile *>(object);
        // A profile fills only its name cell; its other cells fall through to the empty text
        // below.
        if (profile && identifier == QLatin1String("name") &&
            (kind == 1 || kind == 4 || kind == 8 || kind == 56))
            return profile->displayName();
        return QString();
    }
    for (const ObjectListColumn &column : ObjectListColumnsOfKind(kind)) {
        if (column.identifier != identifier)
            continue;
        // The "dependencies" column of tables asks for 100000: version 90200 gets an empty cell,
        // and 100000 gets ENABLED or DISABLED.
        if (serverVersion < column.minimumVersion)
            return QString();
        return Marked(column.value(*object), column.mark);
    }
    // Reached when no column has the identifier. A table asked for an unknown identifier gives an
    // empty text, while a synonym gives its name.
    if (EmptyForUnlisted(kind))
        return QString();
    const auto *named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->name() : QString();
}

// Starts from the object's own type id and not from the listed kind, so a profile listed among
// tables keeps its own icon. Types without a case return their id unchanged.
int ObjectListIconTypeId(const TAdmObject &object, bool oracle)
{
    const int typeId = object.entityTypeId();
    switch (typeId) {
    case 1:
        // A table with status INVALID gets 65 on Oracle and stays 1 on other servers. The
        // comparison is case-sensitive.
        if (const auto *table = dynamic_cast<const TAdmTable *>(&object))
            return oracle && table->status() == QLatin1String("INVALID") ? 65 : 1;
        return 1;
    case 4:
        if (const auto *view = dynamic_cast<const TAdmView *>(&object))
            return oracle && view->status() == QLatin1String("INVALID") ? 66 : 4;
        return 4;
    case 5:
    case 6:
        if (const auto *routine = dynamic_cast<const TAdmStoredProc *>(&object)) {
            // Invalid routines keep their two types apart: 5 becomes 67 and 6 becomes 68.
            if (oracle && routine->status().toString() == QLatin1String("INVALID"))
                return typeId == 5 ? 67 : 68;
        }
        return typeId;
    case 53:
        // The oracle flag is not consulted, because the cast already limits this branch to the
        // Oracle trigger class.
        if (const auto *trigger = dynamic_cast<const TAdmTrigger_oracle *>(&object))
            return trigger->valid() ? 53 : 54;
        return 53;
    case 114:
        if (const auto *named = dynamic_cast<const TAdmNamedObject *>(&object))
            return oracle && named->name() == QLatin1String("PUBLIC") ? 118 : 114;
        return 114;
    default:
        return typeId;
    }
}

namespace {

// 5 and 6 pair in both directions, but 3 accepts 2 while 2 does not accept 3, so the order of the
// arguments matters.
bool PairsForExtending(int t, int other)
{
    return t == other || (t == 3 && other == 2) || (t == 6 && other == 5) || (t == 5 && other == 6);
}

} // namespace

// Both ends must pair with t: (6, 5, 6) is accepted, while (2, 2, 3) is refused because of its
// last end.
bool ObjectListMayExtendSelection(int t, int first, int last)
{
    return PairsForExtending(t, first) && PairsForExtending(t, last);
}

// The same pairs as in PairsForExtending, with a in the role of t: a = 3 takes b = 2, but a = 2
// does not take b = 3.
bool ObjectListSelectAllTakes(int a, int b)
{
    return b == a || (b == 2 && a == 3) || (b == 5 && a == 6) || (b == 6 && a == 5);
}

bool ObjectListNameMatches(const QString &name, const QString &text, int mode, bool ignoreCase)
{
    // An empty search matches before the mode is looked at, so it lists everything even under a
    // mode that the switch does not know.
    if (text.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    switch (mode) {
    case 0:
        return name.contains(text, cs);
    case 1:
        return name.startsWith(text, cs);
    case 2:
        return ignoreCase ? name.toLower() == text.toLower() : name == text;
    case 3:
        return name.endsWith(text, cs);
    default:
        return false;
    }
}

// Steps through the sort orders on repeated clicks. Without an indicator the click gives Ascending
// and sets the tag to 0; the next gives Descending and sets -1; the one after gives Default and
// sets 0 again. The tag must be non-null and survive between clicks.
SortDirection HeaderClickDirection(bool showsIndicator, int *tag)
{
    if (!showsIndicator) {
        *tag = 0;
        return SortDirection::Ascending;
    }
    // The old tag is kept because the result depends on it after the tag has been overwritten.
    const int t = *tag;
    *tag = t == -1 ? 0 : -1;
    return ~t == 0 ? SortDirection::Default : SortDirection::Descending;
}
