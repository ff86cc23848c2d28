/*
 * Names model objects, finds the database or schema they stand for, and answers what an
 * entity-model code allows. Names start from the object's own type id, while database questions
 * depend on the server type read through its context, because a catalog is the database on some
 * servers and a schema on others. Codes are looked up in one constant table of class names,
 * operation bits and child codes. Member loading runs from GetMemberEntities, which gets a storage
 * from the holder, hands it to the loader of the code with a set of names, and then prunes the
 * storage by that set.
 */
#include "model/EntityKinds.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "model/DEMObjectStorageProxy.h"
#include "model/TAdmCatalog.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/format/FormatIdent.h"
#include "platform/Localized.h"
#include "platform/SystemLog.h"

#include <typeinfo>

int GetTypeIdForEntity(const TAdmObject *object)
{
    // The name table has no row for -1, so a null object ends up named "Unknown".
    return object ? object->entityTypeId() : -1;
}

QString GetTypeNameForEntityId(int typeId, bool localized)
{
    // The plain name is returned as it stands; the key goes through Localized only when a
    // localized name is asked for.
    struct Name
    {
        int id;
        const char *plain;
        const char *key;
    };
    static const Name names[] = {
        {1, "TABLE", "table"},
        {2, "IPROFILE", "iprofile"},
        {3, "TEPROFILE", "teprofile"},
        {4, "VIEW", "view"},
        {5, "PROCEDURE", "procedure"},
        {6, "FUNCTION", "function"},
        {8, "QUERY", "query"},
        {19, "Tablespace", "tablespace"},
        {22, "Sequence", "sequence"},
        {23, "Type", "type"},
        {36, "CATALOG", "database"},
        {37, "SCHEMA", "schema"},
        {38, "CONNECTION", "connection"},
        {41, "Synonym", "synonym"},
        {48, "Database Link", "databaselink"},
        {49, "PublicSynonym", "publicsynonym"},
        {50, "Public Database Link", "publicdatabaselink"},
        {51, "Package", "package"},
        {53, "TRIGGER", "trigger"},
        {55, "INDEX", "index"},
        {56, "Materialized View", "materializedview"},
        {57, "Materialized View Log", "materializedviewlog"},
        {64, "Directory", "directory"},
        {72, "XML Schema", "xmlschema"},
        {73, "Recycle Bin", "recyclebin"},
        {130, "VEPROFILE", "veprofile"},
        {132, "MEPROFILE", "meprofile"},
        {134, "QEPROFILE", "qeprofile"},
    };
    // Ids other subsystems use for the same kinds.
    switch (typeId) {
    case kTypeIdTableGroup:
        typeId = 1;
        break;
    case kTypeIdViewGroup:
        typeId = 4;
        break;
    case kTypeIdRoutineGroup:
        typeId = 5;
        break;
    case kTypeIdQueryGroup:
        typeId = 8;
        break;
    // The import profiles share one name: each id becomes 2 and so reads "IPROFILE", or the text
    // of the key "iprofile" when localized.
    case kTypeIdViewImportProfile:
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdTableImportProfile:
        typeId = 2;
        break;
    default:
        break;
    }
    for (const Name &n : names) {
        if (n.id == typeId)
            return localized ? Localized(QString::fromLatin1(n.key)) : QString::fromLatin1(n.plain);
    }
    // An id without a row gets this same text even when a localized name was asked for.
    return QStringLiteral("Unknown");
}

QString GetTypeNameForEntity(const TAdmObject *object)
{
    return GetTypeNameForEntityId(GetTypeIdForEntity(object), false);
}

QString GetLocalizedTypeNameForEntity(const TAdmObject *object)
{
    return GetTypeNameForEntityId(GetTypeIdForEntity(object), true);
}

std::shared_ptr<SQLContext> GetContextForEntity(const TAdmObject *object)
{
    return object ? object->contextForEntity() : nullptr;
}

int32_t GetServerTypeForEntity(const TAdmObject *object)
{
    const std::shared_ptr<SQLContext> context = GetContextForEntity(object);
    // A null object and one without a context both give 0, so callers need no check of their own
    // before asking.
    return context ? context->serverType() : 0;
}

QString ObjectIdentityInSchema(const QString &name, const TAdmObjectSpace *objectSpace)
{
    const SQLContext *connection = objectSpace ? objectSpace->sharedConnection().get() : nullptr;
    const int type = connection ? connection->serverType() : 0;
    // In the MySQL family, or without a space, the name stands alone. Elsewhere EMP in the space
    // DEMO becomes DEMO.EMP, each part formatted separately so that the dot stays a separator.
    if (IsMySQLFamily(type) || !objectSpace)
        return FormatIdent(name, connection);
    return QStringLiteral("%1.%2").arg(FormatIdent(objectSpace->name(), connection),
                                       FormatIdent(name, connection));
}

// Accepts only an object that is itself the database of its server and never climbs to a parent.
// It is stricter than GetDatabaseOnly: a schema on a server type not tested here gives null, where
// that function returns the schema.
TAdmObject *FilterDatabaseOnly(TAdmObject *object)
{
    auto space = dynamic_cast<TAdmObjectSpace *>(object);
    if (!space)
        return nullptr;
    const int type = GetServerTypeForEntity(space);
    if ((type == kServerTypePostgreSQL || type == kServerTypeSQLServer) && dynamic_cast<TAdmCatalog *>(space))
        return space;
    if ((IsMySQLFamily(type) || type == kServerTypeSQLite) && dynamic_cast<TAdmSchema *>(space))
        return space;
    return nullptr;
}

TAdmObject *FilterSchemaOnly(TAdmObject *object)
{
    return dynamic_cast<TAdmSchema *>(object) ? object : nullptr;
}

namespace {
bool HasCatalogs(int serverType)
{
    return serverType == kServerTypePostgreSQL || serverType == kServerTypeSQLServer;
}

// Null when the object is no space, or when its direct parent is something other than a catalog;
// it looks one level up and no further.
TAdmCatalog *ParentCatalog(const TAdmObject *object)
{
    auto space = dynamic_cast<const TAdmObjectSpace *>(object);
    return space ? dynamic_cast<TAdmCatalog *>(space->parent()) : nullptr;
}
} // namespace

TAdmObject *GetDatabaseOnly(TAdmObject *objectSpace)
{
    if (!HasCatalogs(GetServerTypeForEntity(objectSpace)))
        return FilterSchemaOnly(objectSpace);
    if (dynamic_cast<TAdmCatalog *>(objectSpace))
        return objectSpace;
    // A schema is exchanged for the catalog above it; a schema without one gives null rather than
    // itself.
    return dynamic_cast<TAdmSchema *>(objectSpace) ? ParentCatalog(objectSpace) : nullptr;
}

QString GetCatalogNameIfExist(const TAdmObject *objectSpace)
{
    if (!HasCatalogs(GetServerTypeForEntity(objectSpace)))
        return QString();
    // The parent is tried first, so a schema answers with its catalog's name. A catalog has no
    // catalog above it and falls through to its own name.
    if (const TAdmCatalog *parent = ParentCatalog(objectSpace))
        return parent->name();
    auto catalog = dynamic_cast<const TAdmCatalog *>(objectSpace);
    return catalog ? catalog->name() : QString();
}

TAdmObject *WrapToCatalogIfSupported(TAdmObject *object)
{
    if (!object)
        return nullptr;
    TAdmCatalog *parent = ParentCatalog(object);
    auto named = dynamic_cast<const TAdmNamedObject *>(object);
    auto server = named ? dynamic_cast<const TAdmServer *>(named->server()) : nullptr;
    // Here the server object itself is asked about catalogs, not the server type. If the parent,
    // the server or its support is lacking, the object comes back unchanged, so only a null input
    // gives null.
    return parent && server && server->supportsCatalog() ? parent : object;
}

QString GetDefaultSchemaConfig(const TAdmObject *object)
{
    auto schema = dynamic_cast<const TAdmSchema *>(object);
    return schema ? schema->name() : QStringLiteral("");
}

namespace {
// Builds a new list of base pointers, so adding to or removing from the result leaves the space's
// own list as it was.
template <class List> QList<TAdmObjectPtr> AsObjects(const List &list)
{
    return QList<TAdmObjectPtr>(list.begin(), list.end());
}
} // namespace

std::optional<QList<TAdmObjectPtr>> DbEntitiesWithId(const TAdmObjectSpace *objectSpace, int listId)
{
    if (!objectSpace)
        return std::nullopt;
    // These list ids are a numbering apart from the entity codes: tables are 0 here but 8 there.
    // An empty list means the space has none of that kind, no value that the id names no list.
    switch (listId) {
    case 0:
        return AsObjects(objectSpace->tables());
    case 1:
        return AsObjects(objectSpace->views());
    case 2:
        return AsObjects(objectSpace->queries());
    case 4:
        return AsObjects(objectSpace->storedprocs());
    default:
        return std::nullopt;
    }
}

NonFlattenPath PathFromDEMObject(const TAdmObject *object)
{
    NonFlattenPath path;
    // Collects names from the object upwards and reverses them at the end: EMP, DEMO, prod becomes
    // prod, DEMO, EMP. A node that is not a DEMObject is still added but ends the walk.
    for (const TAdmObject *node = object; node;) {
        auto named = dynamic_cast<const TAdmNamedObject *>(node);
        // A node without a name still adds an empty component, so the path keeps one component for
        // each node visited.
        path.appendPathComponent(named ? named->name() : QString());
        auto dem = dynamic_cast<const DEMObject *>(node);
        node = dem ? dem->parentNode() : nullptr;
    }
    path.reversePathComponents();
    return path;
}

namespace {
// The operations are DEntityOperation bits, so 7 is create, drop and rename together (1 + 2 + 4).
struct EntityTypeRow
{
    const char *className;
    uint8_t operations;
    // The list only refers to its array, which lives as long as the row it initializes; the rows
    // therefore have to stay static.
    std::initializer_list<uint8_t> children;
};

const EntityTypeRow &entityRow(int code)
{
    static const EntityTypeRow none{nullptr, 0, {}};
    static const EntityTypeRow rows[] = {
        {nullptr, 0, {2}},                 // 0 root
        {"TAdmServer", 7, {4}},            // 2
        {"TAdmCatalog", 7, {4}},           // 3
        {"TAdmSchema", 7, {8, 9, 10, 11}}, // 4
        {"TAdmTable", 7, {24, 25, 26}},    // 8
        {"TAdmView", 7, {}},               // 9
        {"TAdmStoredProc", 7, {}},         // 10
        {"TAdmStoredProc", 7, {}},         // 11
        {"TAdmFieldDef", 7, {}},           // 24
        {"TAdmIndex", 7, {}},              // 25
        {"TAdmForeignKeyDef", 0, {}},      // 26: a class, no operations
    };
    // Codes have gaps while the rows are packed, so each code is mapped to its index by hand: code
    // 24 is row 8. Inserting a row in the middle shifts the later indexes, which must then change
    // here too.
    switch (code) {
    case 0:
        return rows[0];
    case 2:
        return rows[1];
    case 3:
        return rows[2];
    case 4:
        return rows[3];
    case 8:
        return rows[4];
    case 9:
        return rows[5];
    case 10:
        return rows[6];
    case 11:
        return rows[7];
    case 24:
        return rows[8];
    case 25:
        return rows[9];
    case 26:
        return rows[10];
    default:
        // Unknown codes get an empty row instead of null, so callers can read its fields without a
        // check.
        return none;
    }
}
} // namespace

QString ImplClassForEntityType(int code)
{
    // Only a code outside 0 to 39 is logged. One inside the range but without a row, such as 5,
    // quietly gives a null text, as does the root.
    if (code < 0 || code >= DEntityTypeCount) {
        SystemLog(QStringLiteral("Invalid DEntityType within ImplClassForEntityType()"));
        return QString();
    }
    const char *name = entityRow(code).className;
    return name ? QString::fromLatin1(name) : QString();
}

int D_EntityType(const TAdmObject *object)
{
    // Null must be answered first, because typeid on a dereferenced null pointer throws.
    if (!object)
        return DEntityNone;
    // Only the exact generic classes have codes.
    const std::type_info &type = typeid(*object);
    if (type == typeid(TAdmServer))
        return DEntityConnection;
    if (type == typeid(TAdmCatalog))
        return DEntityDatabase;
    if (type == typeid(TAdmTable))
        return DEntityTable;
    if (type == typeid(TAdmView))
        return DEntityView;
    if (type == typeid(TAdmFieldDef))
        return DEntityColumn;
    if (type == typeid(TAdmIndex))
        return DEntityIndex;
    if (type == typeid(TAdmForeignKeyDef))
        return DEntityForeignKey;
    return DEntityNone;
}

bool D_SupportingOperation(int code, int operations)
{
    // One shared bit is enough: asking for 3 (create or drop) is true for a mask that has only one
    // of them. Asking for 0 is always false.
    return (entityRow(code).operations & operations) != 0;
}

bool D_CanHaveEntity(int code, int childCode)
{
    for (uint8_t child : entityRow(code).children) {
        if (child == childCode)
            return true;
    }
    return false;
}

QList<uint8_t> D_CanHaveEntities(int code)
{
    // Nothing sorts here; the ascending order callers rely on comes from the way the rows are
    // written.
    return QList<uint8_t>(entityRow(code).children);
}

namespace {
QVariant OperationAnswer(TAdmObject *object, int operation, const QVariant &argument)
{
    // The operations are a separate interface an object may also implement, found by a cast across
    // its classes. A null object fails the cast too and gives an invalid value.
    auto operations = dynamic_cast<DEMObjectOperations *>(object);
    if (!operations)
        return QVariant();
    std::optional<QVariant> answer;
    switch (operation) {
    case DOperationCreate:
        answer = operations->createDObject();
        break;
    case DOperationDrop:
        answer = operations->dropDObject();
        break;
    case DOperationRename:
        answer = operations->renameDObject(argument);
        break;
    // Combined bits, such as 3 for create and drop, match no case and leave the answer unset.
    default:
        break;
    }
    return answer.value_or(QVariant());
}
} // namespace

// Both ask the object's own operation; the two names are kept for the callers that want the
// statement and for those that want it run.
QVariant D_GetOperationQuery(TAdmObject *object, int operation, const QVariant &argument)
{
    return OperationAnswer(object, operation, argument);
}

QVariant D_PerformsOperation(TAdmObject *object, int operation, const QVariant &argument)
{
    return OperationAnswer(object, operation, argument);
}

bool D_GetMemberEntitiesOfType(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names)
{
    using Loader = bool (*)(TAdmObject *, int, DEMObjectStorage *, QSet<QString> *);
    static const std::pair<int, Loader> loaders[] = {
        {DEntityDatabase, DEM_GetIndepDatabases},
        {DEntityTable, DEM_GetTables},
        {DEntityView, DEM_GetViews},
        {DEntityColumn, DEM_GetFields},
        {DEntityIndex, DEM_GetIndexes},
        {DEntityForeignKey, DEM_GetForeignKeys},
    };
    // The loader's own result is passed on, so false can mean either a failed load or a code that
    // is not in the list.
    for (const auto &[loaderCode, loader] : loaders) {
        if (loaderCode == code)
            return loader(parent, code, storage, names);
    }
    return false;
}

bool GetMemberEntities(TAdmObject *object, int code)
{
    std::unique_ptr<DEMObjectStorage> storage;
    // The server interface is tried before that of spaces. The storage handed over is owned here
    // and destroyed on return, after the pruning.
    if (auto server = dynamic_cast<TAdmServerExtendedAbstractInterface *>(object))
        storage = server->objectStorageForType(code);
    else if (auto space = dynamic_cast<TAdmObjectSpaceExtendedAbstractInterfacePgSQL *>(object))
        storage = space->objectStorageForType(code);
    else {
        SystemLog(QStringLiteral("admObject passed to GetMemberEntities() must responds to "
                                 "@selector(objectStorageForType:)"));
        return false;
    }
    // A holder may have no storage for this code; then no loader runs and nothing is removed.
    if (!storage)
        return false;
    QSet<QString> names;
    const bool loaded = D_GetMemberEntitiesOfType(object, code, storage.get(), &names);
    storage->removeObjectsNotInNamesSet(names);
    return loaded;
}
