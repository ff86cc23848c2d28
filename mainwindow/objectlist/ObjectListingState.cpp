/*
 * Builds and sorts the object list of each kind, driven by one table that says where a kind's
 * objects come from. rebuild finds the kind's row, checks its holder, gathers the objects, filters
 * or groups them, and sorts them by the comparator and direction kept in that kind's listing. The
 * constructor makes one listing per table row, so a kind without a row falls back to the shared
 * one. Comparators travel as strings, put together by SortComparatorName and taken apart by
 * CompareListedObjects. Set a listing's comparator and direction before calling rebuild, which
 * reads them there.
 */
#include "mainwindow/objectlist/ObjectListingState.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ListComparators.h"
#include "mainwindow/objectlist/ObjectCategories.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "platform/AnsweringSort.h"
#include "platform/FinderCompare.h"

#include <algorithm>
#include <functional>

namespace {

// Where a kind's objects come from.
enum class Holder { OpenSchema, AnySchema, Server, OpenServer, Queries };

using SchemaList = std::function<QList<TAdmObjectPtr>(const TAdmObjectSpace &)>;
using ServerList = std::function<QList<TAdmObjectPtr>(const TAdmServer &)>;

// Where the objects of a kind come from; its list's name and word are in its kind row.
struct KindRow
{
    // Compared with an id that ObjectListKindOf has already mapped, so ids that map to the same
    // kind share one row.
    int typeId;
    Holder holder;
    // Null for tables, views and procedures, which rebuild then hands to SchemaGroupedList, and
    // for kinds that are not read from a schema.
    SchemaList schemaList;
    // Must be set for Server and OpenServer rows: rebuild calls it without a test, and an empty
    // std::function throws when called.
    ServerList serverList;
};

// A QList of derived pointers does not convert to a QList of base pointers, so the elements are
// copied across one by one.
template <typename List> QList<TAdmObjectPtr> Objects(const List &list)
{
    return QList<TAdmObjectPtr>(list.begin(), list.end());
}

// The accessor is pasted in as a member name, so a row naming a member that does not exist fails
// to compile.
#define KORVANE_SCHEMA_LIST(accessor) [](const TAdmObjectSpace &s) { return Objects(s.accessor()); }
#define KORVANE_SERVER_LIST(accessor) [](const TAdmServer &s) { return Objects(s.accessor()); }

const QList<KindRow> &Kinds()
{
    // Built at the first call and kept for the run, so the row pointers given out by RowOf stay
    // valid.
    static const QList<KindRow> rows{
        {kTypeIdTable, Holder::OpenSchema, nullptr, nullptr},
        {kTypeIdView, Holder::OpenSchema, nullptr, nullptr},
        {kTypeIdProcedure, Holder::OpenSchema, nullptr, nullptr},
        {kTypeIdQuery, Holder::Queries, nullptr, nullptr},
        {kTypeIdTablespace, Holder::Server, nullptr, KORVANE_SERVER_LIST(tablespaces)},
        {kTypeIdSequence, Holder::OpenSchema, KORVANE_SCHEMA_LIST(sequences), nullptr},
        {kTypeIdType, Holder::OpenSchema, KORVANE_SCHEMA_LIST(types), nullptr},
        {kTypeIdSynonym, Holder::OpenSchema, KORVANE_SCHEMA_LIST(synonyms), nullptr},
        {kTypeIdDatabaseLink, Holder::OpenSchema, KORVANE_SCHEMA_LIST(databaselinks), nullptr},
        {kTypeIdPublicSynonym, Holder::OpenServer, nullptr, KORVANE_SERVER_LIST(publicsynonyms)},
        {kTypeIdPublicDatabaseLink, Holder::Server, nullptr, KORVANE_SERVER_LIST(publicdatabaselinks)},
        {kTypeIdPackage, Holder::OpenSchema, KORVANE_SCHEMA_LIST(packages), nullptr},
        {kTypeIdTrigger, Holder::OpenSchema, KORVANE_SCHEMA_LIST(triggers), nullptr},
        {kTypeIdIndex, Holder::OpenSchema, KORVANE_SCHEMA_LIST(indexes), nullptr},
        {kTypeIdMaterializedView, Holder::AnySchema,
         [](const TAdmObjectSpace &s) {
             // Profiles follow the views in one list, so the filter and the sort treat both alike.
             return Objects(s.materializedviews()) + s.materializedViewProfiles();
         },
         nullptr},
        {kTypeIdMaterializedViewLog, Holder::OpenSchema, KORVANE_SCHEMA_LIST(materializedviewslogs), nullptr},
        {kTypeIdDirectory, Holder::OpenServer, nullptr, KORVANE_SERVER_LIST(directories)},
        {kTypeIdJava, Holder::OpenSchema, KORVANE_SCHEMA_LIST(java), nullptr},
        {kTypeIdXMLSchema, Holder::OpenSchema, KORVANE_SCHEMA_LIST(xmlschemas), nullptr},
        {kTypeIdRecycleBin, Holder::OpenSchema, KORVANE_SCHEMA_LIST(recyclebinobjects), nullptr},
        {kTypeIdServerUser, Holder::Server, nullptr, KORVANE_SERVER_LIST(users)},
        {kTypeIdServerRole, Holder::Server, nullptr, KORVANE_SERVER_LIST(roles)},
    };
    return rows;
}

#undef KORVANE_SCHEMA_LIST
#undef KORVANE_SERVER_LIST

// Null means the kind has no row; rebuild then answers 0, holderPasses false and
// SortComparatorWord an empty word.
const KindRow *RowOf(int typeId)
{
    const int kind = ObjectListKindOf(typeId);
    for (const KindRow &row : Kinds()) {
        if (row.typeId == kind)
            return &row;
    }
    return nullptr;
}

// Queries and profiles are tested before the general named object, so their display name wins over
// the plain name. An object of none of these types gives an empty string.
QString NameOf(const TAdmObject &object)
{
    if (const auto *query = dynamic_cast<const TAdmQuery *>(&object))
        return query->displayName();
    if (const auto *profile = dynamic_cast<const TAdmProfile *>(&object))
        return profile->displayName();
    const auto *named = dynamic_cast<const TAdmNamedObject *>(&object);
    return named ? named->name() : QString();
}

// Null both when nothing is selected and when the selected object space is not a TAdmSchema, so
// callers treat the two cases alike.
std::shared_ptr<TAdmSchema> SchemaOnly(const ObjectListSource &source)
{
    return std::dynamic_pointer_cast<TAdmSchema>(source.schema);
}

// Matches the filter text against NameOf, the same text that the name order compares.
QList<TAdmObjectPtr> Filtered(const QList<TAdmObjectPtr> &list, const ObjectListSource &source)
{
    return FilterArray<TAdmObjectPtr>(list, source.filterText, source.searchOption, source.ignoreCase,
                                      [](const TAdmObjectPtr &o) { return o ? NameOf(*o) : QString(); });
}

// Tables, views, routines and saved queries: filtered objects then profiles, or categories, then
// objects and profiles not in a category.
QList<TAdmObjectPtr> GroupedList(bool flat, const ObjectListSource &source,
                                 const QList<TAdmObjectPtr> &objects, const QList<TAdmObjectPtr> &profiles,
                                 const QList<TAdmObjectPtr> &categories,
                                 const QList<TAdmObjectPtr> &objectsNotInCategories,
                                 const QList<TAdmObjectPtr> &profilesNotInCategories)
{
    // The flat form filters the full lists and leaves the categories out. The grouped form below
    // applies no filter text, which is why rebuild asks for the flat form whenever a search is in
    // use.
    if (flat)
        return Filtered(objects, source) + Filtered(profiles, source);
    // Without categories every object and profile is in none.
    return CategoriesAndRest(categories, objectsNotInCategories, objects) +
           (categories.isEmpty() ? CategoriesAndRest({}, profilesNotInCategories, profiles)
                                 : profilesNotInCategories);
}

// Serves the kinds that have neither a schemaList nor a serverList. The default branch is the one
// for queries, so a new grouped kind needs its own case or it would list the queries.
QList<TAdmObjectPtr> SchemaGroupedList(int kind, const TAdmObjectSpace &s, bool flat,
                                       const ObjectListSource &source)
{
    switch (kind) {
    case kTypeIdTable:
        return GroupedList(flat, source, Objects(s.tables()), Objects(s.tableProfiles()),
                           s.tablesCategories(), Objects(s.tablesNotInCategories()),
                           Objects(s.tableProfilesNotInCategories()));
    case kTypeIdView:
        return GroupedList(flat, source, Objects(s.views()), Objects(s.viewProfiles()), s.viewsCategories(),
                           Objects(s.viewsNotInCategories()), Objects(s.viewProfilesNotInCategories()));
    case kTypeIdProcedure:
        // Routines are passed without profiles, so both profile lists are empty.
        return GroupedList(flat, source, Objects(s.storedprocs()), {}, s.storedprocsCategories(),
                           Objects(s.storedprocsNotInCategories()), {});
    default:
        return GroupedList(flat, source, Objects(s.queries()), Objects(s.queryProfiles()),
                           s.queriesCategories(), Objects(s.queriesNotInCategories()),
                           Objects(s.queryProfilesNotInCategories()));
    }
}

} // namespace

// Empty when the id has no row here or no entry among the Oracle kinds; SortComparatorName reads
// that as one of the other kinds.
QString SortComparatorWord(int typeId)
{
    const KindRow *row = RowOf(typeId);
    const OracleObjectKind *kind = row ? OracleObjectKindRowOf(row->typeId) : nullptr;
    return kind ? QString::fromLatin1(kind->list.word) : QString();
}

QString SortComparatorName(int typeId, const QString &identifier)
{
    const QString word = SortComparatorWord(typeId);
    if (word.isEmpty())
        return QStringLiteral("SortObjectInsensitivelyBy_") + identifier;
    // With the word Table and the identifier name this gives SortTableBy_name. Both values go into
    // a single arg call, so a percent sequence inside the first is not replaced by the second.
    return QStringLiteral("Sort%1By_%2").arg(word, identifier);
}

int CompareListedObjects(const QString &comparator, int typeId, const TAdmObject &a, const TAdmObject &b,
                         bool descending, int serverVersion)
{
    // A member found by name is given the direction and applies it itself, so its answer must not
    // be negated again below.
    if (const ListComparator member = ListComparatorNamed(comparator))
        return member(&a, &b, descending ? 1 : 0);
    // By_ has three characters: in SortTableBy_name it starts at 9, and mid(12) leaves name. A
    // comparator without By_ is read as the default column.
    const qsizetype by = comparator.indexOf(QLatin1String("By_"));
    const QString column = by < 0 ? QStringLiteral("default") : comparator.mid(by + 3);
    int order = 0;
    // Tested before the column, so the _default and _name forms of this comparator give the same
    // order, by name without regard to case.
    if (comparator.startsWith(QLatin1String("SortObjectInsensitively"))) {
        order = NameOf(a).compare(NameOf(b), Qt::CaseInsensitive);
    } else if (column == QLatin1String("default") || column == QLatin1String("name")) {
        order = finderCompare(NameOf(a), NameOf(b));
    } else {
        order = finderCompare(ObjectListCellText(&a, typeId, column, serverVersion),
                              ObjectListCellText(&b, typeId, column, serverVersion));
        // Rows with equal cells are ordered by name, and that order too is reversed when
        // descending.
        if (order == 0)
            order = finderCompare(NameOf(a), NameOf(b));
    }
    // Negating keeps 0 as 0, so two equal objects stay equal in both directions.
    return descending ? -order : order;
}

ObjectListingState::ObjectListingState()
{
    for (const KindRow &row : Kinds()) {
        ObjectKindListing listing;
        // Dereferenced without a test, so each row of Kinds needs an entry among the Oracle kinds
        // as well; add both together.
        listing.listName = QString::fromLatin1(OracleObjectKindRowOf(row.typeId)->list.key);
        listing.defaultComparator = SortComparatorName(row.typeId, QStringLiteral("default"));
        // Users and roles start with no by-name comparator at all.
        if (row.typeId != kTypeIdServerUser && row.typeId != kTypeIdServerRole)
            listing.byNameComparators << SortComparatorName(row.typeId, QStringLiteral("name"));
        // For sequences, types and directories the case-insensitive comparator counts as a by-name
        // order too, so their lists hold two names.
        if (row.typeId == kTypeIdSequence || row.typeId == kTypeIdType || row.typeId == kTypeIdDirectory)
            listing.byNameComparators << QStringLiteral("SortObjectInsensitivelyBy_name");
        // Procedures and functions start in the case-insensitive order.
        listing.comparator = row.typeId == kTypeIdProcedure
                                 ? QStringLiteral("SortObjectInsensitivelyBy_default")
                                 : listing.defaultComparator;
        m_kinds.insert(row.typeId, listing);
    }
    // Stands for all kinds without a row. rebuild returns before it asks for a listing of such a
    // kind, so it does not fill the entities here.
    m_other.listName = QStringLiteral("otherEntities");
    m_other.defaultComparator = m_other.comparator = QStringLiteral("SortObjectInsensitivelyBy_default");
}

// Answers a reference into the state, so a comparator or direction set through it takes effect at
// the next rebuild. The constructor alone inserts into m_kinds, so the table does not grow and
// move the listings later.
ObjectKindListing &ObjectListingState::listing(int typeId)
{
    const auto it = m_kinds.find(ObjectListKindOf(typeId));
    return it != m_kinds.end() ? *it : m_other;
}

bool ObjectListingState::hasOwnListing(int typeId) const
{
    return m_kinds.contains(ObjectListKindOf(typeId));
}

// A looser test than the one in rebuild: a schema or server need only be there, open or not. For
// queries a selected object space is enough, while a server alone must be active.
bool ObjectListingState::holderPasses(int typeId, const ObjectListSource &source)
{
    const KindRow *row = RowOf(typeId);
    if (!row)
        return false;
    switch (row->holder) {
    case Holder::OpenSchema:
    case Holder::AnySchema:
        return SchemaOnly(source) != nullptr;
    case Holder::Server:
    case Holder::OpenServer:
        return source.server != nullptr;
    case Holder::Queries:
        return source.schema || (source.server && source.server->Active());
    }
    return false;
}

// Answers the number of rows listed; 0 stands for an unknown kind, a missing or closed holder and
// an empty list alike.
qsizetype ObjectListingState::rebuild(int typeId, const ObjectListSource &source)
{
    const KindRow *row = RowOf(typeId);
    if (!row)
        return 0;
    ObjectKindListing &state = listing(typeId);
    const int kind = row->typeId;
    // A holder gone or closed lists nothing, not the rows it had while it was open.
    state.entities.clear();
    const std::shared_ptr<TAdmSchema> schema = SchemaOnly(source);
    const bool flat = source.flattenObjectList || source.useNameFilter;
    QList<TAdmObjectPtr> entities;
    switch (row->holder) {
    case Holder::OpenSchema:
    case Holder::AnySchema:
        // AnySchema skips the test for an active schema, so materialized views are listed from a
        // closed one as well.
        if (!schema || (row->holder == Holder::OpenSchema && !schema->Active()))
            return 0;
        // flat matters to the grouped kinds alone; a kind with a schemaList has no categories and
        // goes through the filter either way.
        entities = row->schemaList ? Filtered(row->schemaList(*schema), source)
                                   : SchemaGroupedList(kind, *schema, flat, source);
        break;
    case Holder::Server:
    case Holder::OpenServer:
        if (!source.server || (row->holder == Holder::OpenServer && !source.server->Active()))
            return 0;
        entities = Filtered(row->serverList(*source.server), source);
        break;
    case Holder::Queries:
        // A selected object space wins over the connection. It is used directly and not through
        // SchemaOnly, so one that is not a TAdmSchema can list its queries too.
        if (source.schema) {
            if (!source.schema->Active())
                return 0;
            entities = SchemaGroupedList(kind, *source.schema, flat, source);
        } else {
            const TAdmServerPtr &server = source.server;
            if (!server || !server->Active())
                return 0;
            // In the cloud part of the tree only the queries of the connection's project.
            const auto ofProject = [&](QList<std::shared_ptr<TAdmQuery>> queries) {
                // queries is a copy taken by value, so removing entries leaves the server's own
                // list as it was.
                if (source.cloudGroupSelected)
                    queries.removeIf([&](const std::shared_ptr<TAdmQuery> &query) {
                        // Without the first test, a connection with no project would match each
                        // query that has none either, since two empty ids are equal. With it, such
                        // a connection lists no queries in the cloud part.
                        return server->qcxProjectUUID().isEmpty() ||
                               query->qcxProjectUUID() != server->qcxProjectUUID();
                    });
                return queries;
            };
            // The project limits both query lists, inside and outside categories; profiles and
            // categories are passed on unfiltered by project.
            entities = GroupedList(flat, source, Objects(ofProject(server->queries())),
                                   Objects(server->queryProfiles()), server->queriesCategories(),
                                   Objects(ofProject(server->queriesNotInCategories())),
                                   Objects(server->queryProfilesNotInCategories()));
        }
        break;
    }
    // The cell texts compared in the sort depend on the server version; 0 is used when there is no
    // connection.
    const int version =
        source.server && source.server->sqlConnection() ? source.server->sqlConnection()->version : 0;
    // The test is strictly below 0, as a sort requires: of two equal objects neither may count as
    // coming before the other. The direction is already applied inside the comparison.
    StableSortAnswering(
        entities.begin(), entities.end(), [&](const TAdmObjectPtr &a, const TAdmObjectPtr &b) {
            return CompareListedObjects(state.comparator, typeId, *a, *b, state.descending, version) < 0;
        });
    // Categories count as rows, so in the grouped form the size can differ from the number of
    // objects in the holder.
    state.entities = entities;
    return state.entities.size();
}
