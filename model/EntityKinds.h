#pragma once

// What kind of thing a model object is and which connection serves it, without asking each class
// by name; and the entity-model kinds (DEntityType) with their operations and children.

#include "model/TAdmObject.h"
#include "model/format/NonFlattenPath.h"

#include <QList>
#include <QSet>
#include <QVariant>
#include <cstdint>
#include <optional>

class DEMObjectStorage;
class TAdmObjectSpace;

int GetTypeIdForEntity(const TAdmObject *object);
QString GetTypeNameForEntityId(int typeId, bool localized);
QString GetTypeNameForEntity(const TAdmObject *object);
QString GetLocalizedTypeNameForEntity(const TAdmObject *object);
std::shared_ptr<SQLContext> GetContextForEntity(const TAdmObject *object);
int32_t GetServerTypeForEntity(const TAdmObject *object);
QString ObjectIdentityInSchema(const QString &name, const TAdmObjectSpace *objectSpace);
TAdmObject *FilterDatabaseOnly(TAdmObject *object);
TAdmObject *FilterSchemaOnly(TAdmObject *object);
// What stands for a database: on PostgreSQL and SQL Server a catalog itself or the catalog above a
// schema; on the other servers (Oracle among them) a schema itself; else null.
TAdmObject *GetDatabaseOnly(TAdmObject *objectSpace);
// The name of the catalog of a PostgreSQL or SQL Server space (its own, or its parent's); null
// elsewhere.
QString GetCatalogNameIfExist(const TAdmObject *objectSpace);
// The catalog above the object where its connection has catalogs, else the object itself.
TAdmObject *WrapToCatalogIfSupported(TAdmObject *object);
QString GetDefaultSchemaConfig(const TAdmObject *object);
// A space's list by list id: 0 tables, 1 views, 2 saved queries, 4 routines; none for other ids.
std::optional<QList<TAdmObjectPtr>> DbEntitiesWithId(const TAdmObjectSpace *objectSpace, int listId);
NonFlattenPath PathFromDEMObject(const TAdmObject *object);

enum DEntityType : uint8_t {
    DEntityRoot = 0,
    DEntityConnection = 2,
    DEntityDatabase = 3,
    DEntitySchema = 4,
    DEntityTable = 8,
    DEntityView = 9,
    DEntityProcedure = 10,
    DEntityFunction = 11,
    DEntityColumn = 24,
    DEntityIndex = 25,
    DEntityForeignKey = 26,
    DEntityNone = 39,
    DEntityTypeCount = 40,
};

enum DEntityOperation : uint8_t { DOperationCreate = 1, DOperationDrop = 2, DOperationRename = 4 };

// The class name of a code, or a null text (codes of 40 and more log and answer null).
QString ImplClassForEntityType(int code);
// The code of the object's exact class (subclasses answer 39).
int D_EntityType(const TAdmObject *object);
bool D_SupportingOperation(int code, int operations);
bool D_CanHaveEntity(int code, int childCode);
// The possible child codes in ascending order.
QList<uint8_t> D_CanHaveEntities(int code);

// The entity-model operations a model object may carry. An unset answer means the object does not
// implement that operation; no model class carries them yet.
class DEMObjectOperations
{
public:
    virtual ~DEMObjectOperations() = default;
    virtual std::optional<QVariant> createDObject() { return std::nullopt; }
    virtual std::optional<QVariant> dropDObject() { return std::nullopt; }
    virtual std::optional<QVariant> renameDObject(const QVariant &) { return std::nullopt; }
};

// The object's answer to the operation (a DEntityOperation bit) with the argument; an invalid value
// when the object does not implement it or the operation is not one bit of the three.
QVariant D_GetOperationQuery(TAdmObject *object, int operation, const QVariant &argument);
QVariant D_PerformsOperation(TAdmObject *object, int operation, const QVariant &argument);
// Hands the code's member loader the storage to fill; false for a code without a loader.
bool D_GetMemberEntitiesOfType(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
// Refreshes the holder's storage of the code by name: what the loader did not list is removed.
bool GetMemberEntities(TAdmObject *object, int code);
