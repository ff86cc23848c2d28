/*
 * Answers drag, drop, paste and reorder questions from the values passed in and keeps no state
 * between calls. ResetDragItems comes first: it reduces the dragged items to one bit mask and one
 * common holder. ValidateItemDrop turns that pair into the operation answered to the view, and
 * DecideItemDrop turns the same pair into the action once the drop is accepted, so a change to one
 * switch usually needs its twin changed too. Dropped files take a separate path, where their
 * extensions become a set that ValidateFileDrop matches against the target.
 */
#include "mainwindow/connectiontree/ConnectionTreeDragRules.h"

#include "Common/ObjectTypeId.h"
#include "model/EntityKinds.h"

#include <QFileInfo>

// Profiles carry the bit of the kind they belong to, so a table export profile counts as a table
// in the rules below. The 0 for other ids matters: ResetDragItems refuses the whole drag on it.
int DragTypeMaskForTypeId(int typeId)
{
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdImportProfile:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        return kDragTables;
    case kTypeIdView:
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        return kDragViews;
    case kTypeIdProcedure:
    case kTypeIdFunction:
        return kDragRoutines;
    case kTypeIdEvent:
        return kDragEvents;
    case kTypeIdQuery:
    case kTypeIdQueryExportProfile:
        return kDragQueries;
    case kTypeIdConnection:
        return kDragConnections;
    default:
        return 0;
    }
}

int DragTypeMaskForItem(const TAdmObject *object)
{
    return object ? DragTypeMaskForTypeId(GetTypeIdForEntity(object)) : 0;
}

// The mask is compared whole, not by bit. Between two server types tables alone (1) pass, while
// tables with views (1 | 2 = 3) do not.
bool CanDragToSchema(int mask, const DragHolder &source, const DragHolder &target)
{
    return source.kind == DragHolder::Schema && target.kind == DragHolder::Schema &&
           (source.serverType == target.serverType || mask == kDragTables);
}

// Both outputs are reset first, and the mask fills up while the items are read. After a false
// answer it can hold the bits of the items read so far, so the outputs count only when the answer
// is true.
bool ResetDragItems(const QList<DragItemFacts> &items, int *mask, DragHolder *commonHolder)
{
    *mask = 0;
    *commonHolder = DragHolder();
    QList<DragHolder> holders;
    for (const DragItemFacts &item : items) {
        if (item.bit == 0)
            return false;
        *mask |= item.bit;
        // Equality looks at kind, identity and heading text, so two headings without an identity
        // still differ by their text. An item that shows no holder adds its bit but does not take
        // part in the search for a common holder.
        if (item.holder.kind != DragHolder::None && !holders.contains(item.holder))
            holders << item.holder;
    }
    // With no holder at all the drag passes only if it consists of connections alone.
    if (holders.isEmpty())
        return *mask == kDragConnections;
    // A single holder of kind Heading passes too, and DecideItemDrop later reads its text for a
    // drop on a project.
    if (holders.size() == 1) {
        const DragHolder::Kind kind = holders.first().kind;
        if (kind == DragHolder::Other)
            return false;
        *commonHolder = holders.first();
        return true;
    }
    QList<DragHolder> schemas;
    QList<const void *> catalogs;
    DragHolder catalogHolder;
    for (const DragHolder &holder : holders) {
        if (holder.kind == DragHolder::Schema) {
            schemas << holder;
            // A schema without a catalog adds nothing here. Two such schemas leave the list empty,
            // match neither size test below and are refused.
            if (holder.catalog && !catalogs.contains(holder.catalog))
                catalogs << holder.catalog;
        } else if (holder.kind == DragHolder::Catalog) {
            catalogHolder = holder;
            // A catalog is listed by its identity, the same pointer its schemas carry in their
            // catalog field, so a catalog and its own schemas count as one entry.
            if (!catalogs.contains(holder.identity))
                catalogs << holder.identity;
        } else {
            // Headings, connections and other holders cannot be combined with a second holder.
            return false;
        }
    }
    // The narrower holder wins: items from catalog C and from its one schema S get S. Items from
    // S1 and S2, both in C, go on to the next test and get C.
    if (schemas.size() == 1 && catalogs.size() == 1) {
        *commonHolder = schemas.first();
        return true;
    }
    if (catalogs.size() == 1) {
        if (catalogHolder.identity != catalogs.first()) {
            // Only schemas of the catalog were dragged: the catalog stands for them.
            catalogHolder = DragHolder();
            catalogHolder.kind = DragHolder::Catalog;
            catalogHolder.identity = catalogs.first();
            catalogHolder.catalog = catalogs.first();
            // The schema list cannot be empty here: without a catalog holder the single catalog
            // entry can only have come from a schema.
            catalogHolder.server = schemas.first().server;
            catalogHolder.serverType = schemas.first().serverType;
        }
        *commonHolder = catalogHolder;
        return true;
    }
    return false;
}

namespace {

// Compares the mask as a whole, so a mixed drag fits no row: views with routines (2 | 4 = 6) reach
// the default.
bool RowFitsMask(int nodeType, int mask)
{
    switch (mask) {
    case kDragTables:
        return nodeType == kTypeIdTable;
    case kDragViews:
        return nodeType == kTypeIdView;
    case kDragRoutines:
        return nodeType == kTypeIdProcedure || nodeType == kTypeIdFunction;
    case kDragEvents:
        return nodeType == kTypeIdEvent;
    case kDragQueries:
        return nodeType == kTypeIdQuery;
    default:
        return false;
    }
}

int SchemaRule(int mask, const DragHolder &holder, const DragHolder &schema)
{
    // One connection in the mask is enough to refuse, whatever else is dragged with it.
    if (mask & kDragConnections)
        return kDragNone;
    if (holder.kind == DragHolder::Schema && CanDragToSchema(mask, holder, schema))
        return kDragCopy;
    if (mask == kDragQueries && holder.kind == DragHolder::Catalog)
        return kDragCopy;
    if ((mask & kDragQueries) && holder.kind == DragHolder::Server)
        return kDragCopy;
    return kDragNone;
}

// Connections are moved, and only within the connection tree. For queries the single bit is
// enough, so tables with queries (1 | 16 = 17) still answer copy.
int ServerRule(int mask, bool toConnectionTree)
{
    if (mask == kDragConnections)
        return toConnectionTree ? kDragMove : kDragNone;
    return (mask & kDragQueries) ? kDragCopy : kDragNone;
}

DropDecision Menu(const DragHolder &target, int mask)
{
    return {DropAction::DropMenu, target, mask};
}

DropDecision SchemaHandler(int mask, const DragHolder &holder, const DragHolder &schema)
{
    // An empty DropDecision carries the default action, Refuse. The helpers and DecideItemDrop use
    // it for every refusal.
    if (mask & kDragConnections)
        return {};
    if (holder.kind == DragHolder::Schema && CanDragToSchema(mask, holder, schema))
        return Menu(schema, mask);
    if (mask == kDragQueries && (holder.kind == DragHolder::Catalog || holder.kind == DragHolder::Server))
        return Menu(schema, kDragQueries);
    return {};
}

DropDecision ServerHandler(int mask, const DragHolder &server, bool toConnectionTree)
{
    if (mask == kDragConnections && toConnectionTree)
        return {DropAction::ConnectionDrop, server, mask};
    if (mask & kDragQueries)
        return Menu(server, mask);
    return {};
}

} // namespace

int ValidateItemDrop(const DropTarget &target, int childIndex, int mask, const DragHolder &holder)
{
    if (childIndex != -1)
        return kDragNone;
    switch (target.kind) {
    case DropTarget::NodeRow:
        // The row's kind is tested first, then the schema the row lies in.
        return RowFitsMask(target.nodeType, mask) ? SchemaRule(mask, holder, target.holder) : kDragNone;
    case DropTarget::Schema:
        return SchemaRule(mask, holder, target.holder);
    case DropTarget::Catalog:
        return mask == kDragQueries ? kDragCopy : kDragNone;
    case DropTarget::Server:
    case DropTarget::LocalHeading:
        return ServerRule(mask, target.toConnectionTree);
    case DropTarget::Project:
        return mask == kDragConnections && target.toConnectionTree ? kDragMove : kDragNone;
    case DropTarget::Other:
        break;
    }
    // From here on the target is the object list. Connections are refused there, and so is an
    // Other target in the connection tree.
    if ((mask & kDragConnections) || target.toConnectionTree)
        return kDragNone;
    // The selected schema takes precedence, and the selected connection counts only when no schema
    // is selected.
    if (target.selectedDatabase.kind != DragHolder::None)
        return SchemaRule(mask, holder, target.selectedDatabase);
    if (target.selectedServer.kind != DragHolder::None)
        return ServerRule(mask, false);
    return kDragNone;
}

DropDecision DecideItemDrop(const DropTarget &target, int mask, const DragHolder &holder, bool firstIsCloud,
                            const QString &firstProject, const QString &targetProject,
                            const QString &localHeading)
{
    switch (target.kind) {
    case DropTarget::NodeRow:
        return RowFitsMask(target.nodeType, mask) ? SchemaHandler(mask, holder, target.holder)
                                                  : DropDecision();
    case DropTarget::Schema:
        return SchemaHandler(mask, holder, target.holder);
    case DropTarget::Catalog:
        return mask == kDragQueries ? Menu(target.holder, kDragQueries) : DropDecision();
    case DropTarget::Server:
        return ServerHandler(mask, target.holder, target.toConnectionTree);
    case DropTarget::LocalHeading:
        // Only a cloud connection is copied to the local list; a local one dropped on its own
        // heading is refused.
        if (mask == kDragConnections && target.toConnectionTree && firstIsCloud)
            return {DropAction::CopyToLocal, target.holder, mask};
        return {};
    case DropTarget::Project:
        // Dropping a connection back on the project it came from only selects it again. The mask
        // is not tested here, so this case relies on ValidateItemDrop having let nothing but
        // connections through.
        if (holder.kind == DragHolder::Heading &&
            (holder.heading == localHeading || targetProject != firstProject))
            return {DropAction::CopyToProject, target.holder, mask};
        return {DropAction::SelectFirst, target.holder, mask};
    case DropTarget::Other:
        break;
    }
    if ((mask & kDragConnections) || target.toConnectionTree)
        return {};
    if (target.selectedDatabase.kind != DragHolder::None)
        return SchemaHandler(mask, holder, target.selectedDatabase);
    if (target.selectedServer.kind != DragHolder::None)
        return ServerHandler(mask, target.selectedServer, false);
    return {};
}

// The tags are bit sets read by DropMenuTagMoves and DropMenuTagWithData: 0 copies the structure
// alone, 1 copies with data, and 3 (2 | 1) moves with data.
QList<QPair<QString, int>> DropMenuEntries(bool allTables)
{
    if (allTables)
        return {{QStringLiteral("copystructure"), 0}, {QStringLiteral("copystructuredata"), 1}};
    return {{QStringLiteral("copyhere"), 1}, {QStringLiteral("movehere"), 3}};
}

namespace {

struct Resolved
{
    const void *server = nullptr, *catalog = nullptr;
    // Points at the holder given to Resolve, so it is valid only as long as that holder lives.
    const DragHolder *schema = nullptr;
};

Resolved Resolve(const DragHolder &holder)
{
    switch (holder.kind) {
    case DragHolder::Schema:
        return {holder.server, holder.catalog, &holder};
    case DragHolder::Catalog:
        return {holder.server, holder.identity, nullptr};
    // A connection is its own server, so its identity can be compared with the server pointer of a
    // schema or catalog.
    case DragHolder::Server:
        return {holder.identity, nullptr, nullptr};
    default:
        // Headings, other holders and none yield no server, which CopyItemsAllowed refuses.
        return {};
    }
}

} // namespace

bool CopyItemsAllowed(int mask, const DragHolder &source, const DragHolder &target)
{
    const Resolved from = Resolve(source), to = Resolve(target);
    if (!from.server || !to.server)
        return false;
    // Across connections or catalogs only a pure query copy passes. Tables (1) from one schema to
    // another in the same catalog go on to the test below.
    if (from.schema && to.schema && (from.server != to.server || from.catalog != to.catalog))
        return mask == kDragQueries;
    return (from.schema && to.schema && CanDragToSchema(mask, *from.schema, *to.schema)) ||
           mask == kDragQueries;
}

// The copied mask must be exactly that of the listed kind; procedures and functions share one bit
// and so accept each other.
PasteTarget PasteTargetFor(int selectedType, int mask)
{
    switch (selectedType) {
    case kTypeIdTable:
        return mask == kDragTables ? PasteTarget::Database : PasteTarget::Refuse;
    case kTypeIdView:
        return mask == kDragViews ? PasteTarget::Database : PasteTarget::Refuse;
    case kTypeIdProcedure:
    case kTypeIdFunction:
        return mask == kDragRoutines ? PasteTarget::Database : PasteTarget::Refuse;
    case kTypeIdEvent:
        return mask == kDragEvents ? PasteTarget::Database : PasteTarget::Refuse;
    case kTypeIdQuery:
        return mask == kDragQueries ? PasteTarget::DatabaseCatalogOrServer : PasteTarget::Refuse;
    default:
        return PasteTarget::Refuse;
    }
}

QSet<QString> ExtensionsSetFromFiles(const QStringList &paths)
{
    QSet<QString> extensions;
    // Only the part after the last dot counts: "DUMP.SQL" gives "sql" and "a.csv.gz" gives "gz". A
    // file without a suffix adds "", which neither the SQL nor the data test accepts.
    for (const QString &path : paths)
        extensions.insert(QFileInfo(path).suffix().toLower());
    return extensions;
}

// An empty set answers true, while IsImportDataSet answers false for it.
bool IsSQLSet(const QSet<QString> &extensions)
{
    for (const QString &extension : extensions) {
        if (extension != QLatin1String("sql"))
            return false;
    }
    return true;
}

namespace {

// The order is part of the contract: ImportFileGroups uses the index in this list as the group
// number.
const QStringList &ImportDataExtensions()
{
    static const QStringList extensions{"csv", "txt", "xml", "json"};
    return extensions;
}

} // namespace

bool IsImportDataSet(const QSet<QString> &extensions)
{
    if (extensions.isEmpty())
        return false;
    for (const QString &extension : extensions)
        if (!ImportDataExtensions().contains(extension))
            return false;
    return true;
}

// For b.json, a.csv, c.csv and d.doc the result is [[a.csv, c.csv], [b.json]]: d.doc has no type
// and is left out.
QList<QStringList> ImportFileGroups(const QStringList &paths)
{
    QList<QStringList> groups(ImportDataExtensions().size());
    for (const QString &path : paths) {
        const qsizetype type = ImportDataExtensions().indexOf(QFileInfo(path).suffix().toLower());
        if (type >= 0)
            groups[type] << path;
    }
    // Removing the empty groups shifts the later ones, so a group's index in the result does not
    // tell its type.
    groups.removeAll(QStringList());
    return groups;
}

int ValidateFileDrop(const FileDropTarget &target, int childIndex, const QStringList &paths)
{
    if (childIndex != -1)
        return kDragNone;
    const QSet<QString> extensions = ExtensionsSetFromFiles(paths);
    const bool sql = IsSQLSet(extensions);
    // At most one of the two flags is set. Scripts mixed with data files, such as sql with csv,
    // set neither and are refused by every target.
    const bool data = !sql && IsImportDataSet(extensions);
    switch (target.kind) {
    case FileDropTarget::Server:
        return sql ? kDragGeneric : kDragNone;
    case FileDropTarget::Schema:
    case FileDropTarget::Catalog:
        return sql || data ? kDragGeneric : kDragNone;
    case FileDropTarget::QueriesRow:
        return sql ? kDragCopy | kDragMove : kDragNone;
    case FileDropTarget::Table:
    case FileDropTarget::TablesRow:
        return data ? kDragCopy : kDragNone;
    case FileDropTarget::ObjectList:
        if (data)
            return target.selectedType == kTypeIdTable && target.hasOpenDatabase ? kDragCopy : kDragNone;
        return sql && target.selectedType == kTypeIdQuery && target.hasOpenDatabase ? kDragCopy | kDragMove
                                                                                    : kDragNone;
    case FileDropTarget::Other:
        break;
    }
    return kDragNone;
}

// With orders 1, 2, 3, 4, moving 1 to 3 gives 3, 1, 2, 4, and moving 4 to 2 gives 1, 3, 4, 2. The
// orders are matched by value, so the list need not be sorted. The moved entry is tested first so
// that it is not shifted as well.
bool ReorderServerOrders(QList<int64_t> &orders, int64_t from, int64_t to)
{
    if (from == to)
        return false;
    for (int64_t &order : orders) {
        if (order == from)
            order = to;
        else if (from < to && from < order && order <= to)
            --order;
        else if (from > to && to <= order && order < from)
            ++order;
    }
    return true;
}
