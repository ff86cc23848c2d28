#pragma once

// What kind of thing a model object is and which connection serves it, without asking each class
// by name; and the entity-model kinds (DEntityType) with their operations and children.

#include "model/TAdmObject.h"
#include "model/format/NonFlattenPath.h"

#include <QList>
#include <cstdint>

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
QString GetDefaultSchemaConfig(const TAdmObject *object);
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
