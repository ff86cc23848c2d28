/*
 * Works out what the privilege editor offers, shows and adds, on plain lists and nodes without any
 * widget or connection. Ticking tree nodes moves the counters per kind group; the counters and
 * name lists give the offered names, and those are merged into the sorted rows. AddPrivsWithArray
 * then combines the ticked nodes with the ticked rows into entries. A second path folds Oracle
 * dictionary rows into the same type of entry, one for each object or column. Privileges are
 * matched by display name throughout, so lists, rows and entries must spell them alike.
 */
#include "designers/privileges/PrivilegeDesignRules.h"
#include "Common/ServerType.h"
#include "designers/privileges/PrivilegeState.h"
#include "model/PrivilegeTypes.h"
#include "platform/FinderCompare.h"

#include <algorithm>

namespace {
using G = PrivilegeKindGroup;

// The order only decides which list seeds the intersection; the names that remain are the same for
// any order. A group left out of this array would no longer narrow the offer.
constexpr G kIntersectionOrder[] = {G::Database, G::Directory, G::Tablespace, G::Schema,  G::Language,
                                    G::Table,    G::View,      G::StoredProc, G::Package, G::MaterializedView,
                                    G::Sequence, G::Type,      G::Java,       G::Column};

int at(G group)
{
    return static_cast<int>(group);
}

// Levels count upwards from the node: 1 is the parent, 2 the grandparent. With 2 the loop steps
// once, since --levels gives 1 and then 0. The result is null when the tree ends sooner.
TAdmObjectTreeNodePtr ancestor(const TAdmObjectTreeNode &node, int levels)
{
    TAdmObjectTreeNodePtr up = node.parent();
    while (up && --levels > 0)
        up = up->parent();
    return up;
}

QString ancestorName(const TAdmObjectTreeNode &node, int levels)
{
    const TAdmObjectTreeNodePtr up = ancestor(node, levels);
    return up ? up->name() : QString();
}

// The names an entry takes from its node and the node's ancestors.
void fillNames(TAdmObjectPrivilege &entry, const TAdmObjectTreeNode &node, bool postgres)
{
    // The level numbers mirror the shape of the tree, where a group node sits between an object
    // and its schema. From a table that makes 2 levels to the schema; a column has its table in
    // between as well and needs 3. The PostgreSQL database lies two levels above the schema, hence
    // 4 and 5. Any change to the nesting must be followed here.
    switch (node.type()) {
    case PrivilegeKind::Database:
        entry.setDatabaseName(node.name());
        break;
    case PrivilegeKind::Tablespace:
    case PrivilegeKind::Directory:
        entry.setObjectName(node.name());
        break;
    case PrivilegeKind::Schema:
        entry.setSchemaName(node.processedSchemaName());
        if (postgres)
            entry.setDatabaseName(ancestorName(node, 2));
        break;
    case PrivilegeKind::Table:
    case PrivilegeKind::View:
    case PrivilegeKind::MaterializedView:
    case PrivilegeKind::Sequence:
        entry.setObjectName(node.name());
        entry.setSchemaName(ancestorName(node, 2));
        if (postgres)
            entry.setDatabaseName(ancestorName(node, 4));
        break;
    case PrivilegeKind::JavaSource:
    case PrivilegeKind::JavaResource:
    case PrivilegeKind::JavaClass:
    case PrivilegeKind::Package:
    case PrivilegeKind::Type:
        entry.setObjectName(node.name());
        entry.setSchemaName(ancestorName(node, 2));
        break;
    case PrivilegeKind::Function:
    case PrivilegeKind::Procedure:
    case PrivilegeKind::TriggerFunction:
        entry.setSchemaName(ancestorName(node, 2));
        // A PostgreSQL routine carries its name and its parameters separately, and the parameters
        // travel in the entry's column name.
        if (postgres) {
            entry.setObjectName(node.functionName());
            entry.setColumnName(node.functionParam());
            entry.setDatabaseName(ancestorName(node, 4));
        } else {
            entry.setObjectName(node.name());
        }
        break;
    case PrivilegeKind::Column:
        entry.setColumnName(node.name());
        entry.setObjectName(ancestorName(node, 1));
        entry.setSchemaName(ancestorName(node, 3));
        if (postgres)
            entry.setDatabaseName(ancestorName(node, 5));
        break;
    case PrivilegeKind::Language:
        entry.setObjectName(node.name());
        entry.setDatabaseName(ancestorName(node, 2));
        break;
    default:
        break;
    }
}
} // namespace

QSet<QString> OfferedPrivilegeNames(const PrivilegeKindCounters &counters, const PrivilegeNameLists &lists)
{
    QSet<QString> offered;
    bool seeded = false;
    for (G group : kIntersectionOrder) {
        // A ticked group without a list is skipped; treating it as an empty list would wipe out
        // the whole offer.
        if (counters[at(group)] <= 0 || !lists[at(group)])
            continue;
        const QSet<QString> names(lists[at(group)]->cbegin(), lists[at(group)]->cend());
        // The first list is taken whole, since intersecting with the initial empty set would give
        // nothing. The flag is needed besides the set: after two lists with nothing in common the
        // set is empty too, and a third list must not seed it again.
        if (!seeded)
            offered = names;
        else
            offered.intersect(names);
        seeded = true;
    }
    return offered;
}

// Merges instead of rebuilding, so that surviving rows keep their ticks. With rows Alter, Delete,
// Select and the offer Delete, Insert, Select, the first pass removes Alter; the second steps past
// Delete, stops at Select and inserts Insert at position 1.
void UpdatePrivilegeRows(QList<PrivilegeMapping> &rows, const QSet<QString> &offered)
{
    QStringList remove, add;
    QSet<QString> current;
    for (const PrivilegeMapping &row : rows) {
        current.insert(row.privilegeName());
        if (!offered.contains(row.privilegeName()))
            remove << row.privilegeName();
    }
    for (const QString &name : offered) {
        if (!current.contains(name))
            add << name;
    }
    // Both name lists must follow the same QString order as the rows, because the passes below
    // only move forward and would miss a name lying behind the position.
    remove.sort();
    add.sort();
    // One forward pass each, the position never reset between names.
    qsizetype pos = 0;
    for (const QString &name : remove) {
        while (pos < rows.size() && rows.at(pos).privilegeName() < name)
            ++pos;
        if (pos < rows.size() && rows.at(pos).privilegeName() == name)
            rows.removeAt(pos);
    }
    pos = 0;
    for (const QString &name : add) {
        while (pos < rows.size() && !(rows.at(pos).privilegeName() > name))
            ++pos;
        PrivilegeMapping row;
        row.setPrivilegeName(name);
        rows.insert(pos, row);
        ++pos;
    }
}

bool TickPrivilegeNode(TAdmObjectTreeNode &node, bool ticked, PrivilegeKindCounters &counters)
{
    if (!node.grantable())
        return false;
    node.setSelected(ticked);
    const std::optional<PrivilegeKindGroup> group = PrivilegeKindGroupOf(node.type());
    if (!group)
        return false;
    qint64 &count = counters[at(*group)];
    const qint64 before = count;
    count = ticked ? count + 1 : std::max<qint64>(count - 1, 0);
    // Only these steps change which groups take part: 0 to 1 brings a list in and 1 to 0 takes one
    // out. Going from 1 to 2 leaves the offer alone, as does an untick at 0, where the counter
    // stays put.
    return (ticked && before == 0) || (!ticked && before == 1);
}

// On Oracle the listed kinds never open. For the rest, only a child list that has been read and
// found empty closes the node.
bool PrivilegeNodeExpandable(const TAdmObjectTreeNode &node, int serverType)
{
    if (node.type() == PrivilegeKind::Column)
        return false;
    static const QByteArray kLeaves = "dVFPMKQYJjl";
    if (serverType == kServerTypeOracle && kLeaves.contains(node.type()))
        return false;
    return !node.children() || !node.children()->isEmpty();
}

// Keeps two rules: the grant option implies the grant, and a deny excludes both. Turning Grant off
// therefore clears the option, while turning the option off leaves Grant as it was. A column name
// other than the three changes nothing.
void SetPrivilegeRowValue(PrivilegeMapping &row, const QString &column, bool value, bool withDeny)
{
    if (column == QLatin1String("Grant")) {
        row.setGrant(value);
        if (value && withDeny)
            row.setDeny(false);
        if (!value)
            row.setGrantOption(false);
    } else if (column == QLatin1String("WithGrantOption")) {
        row.setGrantOption(value);
        if (value) {
            row.setGrant(true);
            if (withDeny)
                row.setDeny(false);
        }
    } else if (column == QLatin1String("Deny") && withDeny) {
        row.setDeny(value);
        if (value) {
            row.setGrant(false);
            row.setGrantOption(false);
        }
    }
}

bool AddPrivsWithArray(const QList<TAdmObjectTreeNodePtr> &nodes, const QList<PrivilegeMapping> &rows,
                       const PrivilegeNameLists &lists, int serverType,
                       QList<TAdmObjectPrivilegePtr> &entries, bool flag)
{
    for (const TAdmObjectTreeNodePtr &node : nodes) {
        if (node->enabled() && node->selected()) {
            auto entry = TAdmObjectPrivilege::GetInstanceByContext();
            entry->setModified(true);
            fillNames(*entry, *node, serverType == kServerTypePostgreSQL);
            QMap<QString, int> dict;
            // The group's whole list goes in first as not granted, so the entry also carries the
            // privileges nobody ticked; the ticked rows then overwrite their own names.
            if (const std::optional<PrivilegeKindGroup> group = PrivilegeKindGroupOf(node->type());
                group && lists[at(*group)]) {
                for (const QString &name : *lists[at(*group)])
                    dict.insert(name, PrivilegeStateNone);
            }
            entry->setType(node->type());
            for (const PrivilegeMapping &row : rows) {
                // Grant is looked at before deny, and rows with neither leave both the entry and
                // the flag untouched. An entry is appended even if no row was ticked, so the flag
                // is what tells the caller that something was applied.
                if (row.grant())
                    dict.insert(row.privilegeName(),
                                row.grantOption() ? PrivilegeStateGrantOption : PrivilegeStateGranted);
                else if (row.deny())
                    dict.insert(row.privilegeName(), PrivilegeStateDenied);
                else
                    continue;
                flag = true;
            }
            entry->setPrivilegeDict(dict);
            entries.append(entry);
        }
        // Children are visited whatever the state of their parent, so a ticked column under an
        // unticked table still gets its entry.
        if (node->children())
            flag = AddPrivsWithArray(*node->children(), rows, lists, serverType, entries, flag);
    }
    return flag;
}

bool SetEntriesPrivilegeState(const QList<TAdmObjectPrivilegePtr> &entries, int state)
{
    bool changed = false;
    for (const TAdmObjectPrivilegePtr &entry : entries) {
        entry->setModified(true);
        // The names are copied out first, because the loop changes the entry it takes them from.
        const QStringList names = entry->privilegeDict().keys();
        for (const QString &name : names) {
            if (entry->privilege(name) != state) {
                entry->setPrivilege(name, state, false);
                changed = true;
            }
        }
    }
    return changed;
}

// The position in the string is the priority: 'd' gives 0, 'T' 1 and 'Y' 12. An unlisted kind gets
// 255 and sorts after them.
int getTypePriority_oracle(char kind)
{
    static const QByteArray kOrder = "dTCVPFlJjMKQY";
    const qsizetype at = kOrder.indexOf(kind);
    return at < 0 ? 255 : static_cast<int>(at);
}

// A table and a column skip the comparison by kind and go straight to the names, which places the
// columns of EMP beside the table EMP instead of behind all tables. Other pairs of different kinds
// are settled by priority alone.
bool SortObjectPrivilege_oracle(const TAdmObjectPrivilege &a, const TAdmObjectPrivilege &b)
{
    const bool tableAndColumn = (a.type() == PrivilegeKind::Table && b.type() == PrivilegeKind::Column) ||
                                (a.type() == PrivilegeKind::Column && b.type() == PrivilegeKind::Table);
    if (!tableAndColumn) {
        const int pa = getTypePriority_oracle(a.type()), pb = getTypePriority_oracle(b.type());
        if (pa != pb)
            return pa < pb;
    }
    if (!a.schemaName().isEmpty()) {
        if (const int c = finderCompare(a.schemaName(), b.schemaName()))
            return c < 0;
    }
    if (!a.objectName().isEmpty()) {
        if (const int c = finderCompare(a.objectName(), b.objectName()))
            return c < 0;
    }
    return finderCompare(a.columnName(), b.columnName()) < 0;
}

// Goes through the privilege type and back, which turns the dictionary's spelling into the one
// used by the name lists and rows.
QString OraclePrivilegeDisplayName(const QString &dictionaryName)
{
    return PrivilegeStringFromType(PrivilegeTypeFromString(dictionaryName, kServerTypeOracle, false),
                                   kServerTypeOracle);
}

namespace {
// Ties an OBJECT_TYPE value to the entry's kind and to the group whose name list seeds a new
// entry. Several types may share a group, as procedures and functions do.
struct OracleKind
{
    const char *objectType;
    char kind;
    PrivilegeKindGroup group;
};
constexpr OracleKind kOracleKinds[] = {
    {"DIRECTORY", PrivilegeKind::Directory, G::Directory},
    {"TABLE", PrivilegeKind::Table, G::Table},
    {"VIEW", PrivilegeKind::View, G::View},
    {"PROCEDURE", PrivilegeKind::Procedure, G::StoredProc},
    {"FUNCTION", PrivilegeKind::Function, G::StoredProc},
    {"MATERIALIZED VIEW", PrivilegeKind::MaterializedView, G::MaterializedView},
    {"PACKAGE", PrivilegeKind::Package, G::Package},
    {"SEQUENCE", PrivilegeKind::Sequence, G::Sequence},
    {"TYPE", PrivilegeKind::Type, G::Type},
    {"JAVA SOURCE", PrivilegeKind::JavaSource, G::Java},
    {"JAVA RESOURCE", PrivilegeKind::JavaResource, G::Java},
    {"JAVA CLASS", PrivilegeKind::JavaClass, G::Java},
};

// All four parts must match exactly, case included. Entries for whole objects are looked up with
// an empty column name.
TAdmObjectPrivilegePtr findEntry(const QList<TAdmObjectPrivilegePtr> &entries, char kind,
                                 const QString &owner, const QString &name, const QString &column)
{
    for (const TAdmObjectPrivilegePtr &entry : entries) {
        if (entry->type() == kind && entry->schemaName() == owner && entry->objectName() == name &&
            entry->columnName() == column)
            return entry;
    }
    return nullptr;
}

TAdmObjectPrivilegePtr newEntry(char kind, const QString &owner, const QString &name, const QString &column,
                                const std::optional<QStringList> &names)
{
    auto entry = TAdmObjectPrivilege::GetInstanceByContext();
    entry->setType(kind);
    entry->setSchemaName(owner);
    entry->setObjectName(name);
    entry->setColumnName(column);
    QMap<QString, int> dict;
    for (const QString &privilege : names.value_or(QStringList()))
        dict.insert(privilege, PrivilegeStateNone);
    entry->setPrivilegeDict(dict);
    return entry;
}

int grantedState(const QString &grantable)
{
    return grantable.toUpper() == QLatin1String("YES") ? PrivilegeStateGrantOption : PrivilegeStateGranted;
}
} // namespace

void AddObjectPrivilegeRow(QList<TAdmObjectPrivilegePtr> &entries, const QString &owner, const QString &name,
                           const QString &objectType, const QString &privilege, const QString &grantable,
                           const PrivilegeNameLists &lists)
{
    const QString type = objectType.toUpper();
    const OracleKind *kind = nullptr;
    for (const OracleKind &k : kOracleKinds) {
        if (type == QLatin1String(k.objectType))
            kind = &k;
    }
    const QString display = OraclePrivilegeDisplayName(privilege);
    if (!kind || display.isEmpty())
        return;
    // The dictionary join gives each grant on such an object once as TABLE and once as
    // MATERIALIZED VIEW. If the view's entry exists, the table row is dropped; if the table's
    // entry came first, it is removed below. No grant is lost, because the other row of the pair
    // carries the same privilege.
    if (kind->kind == PrivilegeKind::Table &&
        findEntry(entries, PrivilegeKind::MaterializedView, owner, name, {}))
        return;
    if (kind->kind == PrivilegeKind::MaterializedView) {
        entries.removeIf([&](const TAdmObjectPrivilegePtr &e) {
            return e->type() == PrivilegeKind::Table && e->schemaName() == owner && e->objectName() == name;
        });
    }
    TAdmObjectPrivilegePtr entry = findEntry(entries, kind->kind, owner, name, {});
    if (!entry) {
        entry = newEntry(kind->kind, owner, name, {}, lists[at(kind->group)]);
        entries.append(entry);
    }
    entry->setPrivilege(display, grantedState(grantable), true);
}

// Unlike object rows, these need no kind lookup: the entry is always a column's, and the three
// names together identify it. Further privileges on the same column land in the same entry.
void AddColumnPrivilegeRow(QList<TAdmObjectPrivilegePtr> &entries, const QString &owner, const QString &table,
                           const QString &column, const QString &privilege, const QString &grantable,
                           const QStringList &columnNames)
{
    const QString display = OraclePrivilegeDisplayName(privilege);
    if (display.isEmpty())
        return;
    TAdmObjectPrivilegePtr entry = findEntry(entries, PrivilegeKind::Column, owner, table, column);
    if (!entry) {
        entry = newEntry(PrivilegeKind::Column, owner, table, column, columnNames);
        entries.append(entry);
    }
    entry->setPrivilege(display, grantedState(grantable), true);
}
