/*
 * Creates designer tabs for model objects and registers one factory per designer class with the
 * shared registry. A factory narrows the requested object to its model type by a dynamic cast and
 * returns null when that fails or the connection does not suit; otherwise it returns a new
 * designer bound to both. Most classes share one template, while sequences, indexes and
 * tablespaces have functions of their own, since they differ in how the designer is created or in
 * which order it is bound.
 */
#include "designers/objects/ObjectDesigners.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/objects/CollectionTypeDesign.h"
#include "designers/objects/DatabaseLinkDesign.h"
#include "designers/objects/DirectoryDesign.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/JavaDesign.h"
#include "designers/objects/MaterializedViewDesign.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/SequenceDesign.h"
#include "designers/objects/SynonymDesign.h"
#include "designers/objects/TablespaceDesign.h"
#include "designers/objects/XMLSchemaDesign.h"
#include "model/TAdmSequence.h"
#include "model/TAdmUser.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"

namespace {

// The connection needs no check here: GetInstanceByContext returns null for a missing connection
// or a server other than Oracle. It is asked only after the cast succeeds, so no designer is
// created for an object of the wrong type.
ObjectDesignerTab *makeSequenceDesign(const OracleDesignerRequest &request)
{
    auto sequence = std::dynamic_pointer_cast<TAdmSequence>(request.object);
    SequenceDesign *designer = sequence ? SequenceDesign::GetInstanceByContext(request.connection) : nullptr;
    if (!designer)
        return nullptr;
    designer->setSequenceModel(sequence);
    designer->setSQLConnection(request.connection);
    return designer;
}

ObjectDesignerTab *makeIndexDesign(const OracleDesignerRequest &request)
{
    auto index = std::dynamic_pointer_cast<TAdmIndex_oracle>(request.object);
    IndexDesign *designer = index ? IndexDesign::GetInstanceByContext(request.connection) : nullptr;
    if (!designer)
        return nullptr;
    // The holder's connection, opened at once when it is not.
    designer->setSQLConnection(request.connection);
    if (!request.connection->isConnected())
        request.connection->connect();
    // The index is bound last, when the designer already has its connection and connect has been
    // called on a closed one.
    designer->setIndex(index);
    return designer;
}

// The designers without a working copy: bound to the model object and the connection it was asked for.
template <class Designer, class Model, void (Designer::*bind)(const std::shared_ptr<Model> &)>
ObjectDesignerTab *makeOracleDesign(const OracleDesignerRequest &request)
{
    // The bind method is a template argument, so each pairing of designer and model becomes a
    // plain function of its own that fits into the table of factories.
    auto object = std::dynamic_pointer_cast<Model>(request.object);
    // The null test must come before serverType, which dereferences the connection. The tests
    // precede the allocation, so an early return leaves no designer behind.
    if (!object || !request.connection || request.connection->serverType() != kServerTypeOracle)
        return nullptr;
    auto *designer = new Designer;
    (designer->*bind)(object);
    designer->setSQLConnection(request.connection);
    return designer;
}

// Unlike the template, this sets the connection before the model object and does not test the
// server type; the cast already limits it to the Oracle tablespace model.
ObjectDesignerTab *makeTablespaceDesign(const OracleDesignerRequest &request)
{
    auto tablespace = std::dynamic_pointer_cast<TAdmTablespace_oracle>(request.object);
    if (!tablespace || !request.connection)
        return nullptr;
    auto *designer = new TablespaceDesign_oracle;
    designer->setSQLConnection(request.connection);
    designer->setTablespace(tablespace);
    return designer;
}

// Ties a designer class, identified by its static meta object, to the function that creates it.
struct ObjectDesignerRow
{
    const QMetaObject *cls;
    DesignerFactory factory;
};

} // namespace

void InstallObjectDesigners()
{
    // The table is needed only during this call, as the loop hands the class and factory of each
    // row to the registry. A further designer takes part by gaining a row, through the template if
    // its setter accepts a shared pointer to the model.
    const ObjectDesignerRow rows[] = {
        {&SequenceDesign::staticMetaObject, makeSequenceDesign},
        {&IndexDesign::staticMetaObject, makeIndexDesign},
        {&SynonymDesign::staticMetaObject,
         makeOracleDesign<SynonymDesign, TAdmSynonym, &SynonymDesign::setSynonymModel>},
        {&DirectoryDesign::staticMetaObject,
         makeOracleDesign<DirectoryDesign, TAdmDirectory, &DirectoryDesign::setDirectoryModel>},
        {&DatabaseLinkDesign::staticMetaObject,
         makeOracleDesign<DatabaseLinkDesign, TAdmDatabaseLink, &DatabaseLinkDesign::setDatabaseLink>},
        {&CollectionTypeDesign::staticMetaObject,
         makeOracleDesign<CollectionTypeDesign, TAdmType_oracle, &CollectionTypeDesign::setTypeModel>},
        {&TablespaceDesign_oracle::staticMetaObject, makeTablespaceDesign},
        {&MaterializedViewLogDesign::staticMetaObject,
         makeOracleDesign<MaterializedViewLogDesign, TAdmMaterializedViewLog,
                          &MaterializedViewLogDesign::setMaterializedViewLog>},
        {&JavaDesign::staticMetaObject, makeOracleDesign<JavaDesign, TAdmJava, &JavaDesign::setJava>},
        {&XMLSchemaDesign::staticMetaObject,
         makeOracleDesign<XMLSchemaDesign, TAdmXMLSchema, &XMLSchemaDesign::setXMLSchema>},
    };
    for (const ObjectDesignerRow &row : rows)
        DesignerRegistry::shared().registerDesigner(row.cls, row.factory);
    // The materialized view designer is the query window's view designer, and takes part in recovery.
    InstallMaterializedViewDesigners();
}
