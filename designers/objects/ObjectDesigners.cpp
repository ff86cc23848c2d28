#include "designers/objects/ObjectDesigners.h"

#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/SequenceDesign.h"
#include "designers/objects/TablespaceDesign.h"
#include "model/TAdmSequence.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmTablespace.h"

namespace {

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
    designer->setIndex(index);
    return designer;
}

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

struct ObjectDesignerRow
{
    const QMetaObject *cls;
    DesignerFactory factory;
};

} // namespace

void InstallObjectDesigners()
{
    const ObjectDesignerRow rows[] = {
        {&SequenceDesign::staticMetaObject, makeSequenceDesign},
        {&IndexDesign::staticMetaObject, makeIndexDesign},
        {&TablespaceDesign_oracle::staticMetaObject, makeTablespaceDesign},
    };
    for (const ObjectDesignerRow &row : rows)
        DesignerRegistry::shared().registerDesigner(row.cls, row.factory);
}
