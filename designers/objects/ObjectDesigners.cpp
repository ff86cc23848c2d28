#include "designers/objects/ObjectDesigners.h"

#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/objects/SequenceDesign.h"
#include "designers/objects/SynonymDesign.h"
#include "model/TAdmSequence.h"
#include "model/TAdmUser.h"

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

ObjectDesignerTab *makeSynonymDesign(const OracleDesignerRequest &request)
{
    auto synonym = std::dynamic_pointer_cast<TAdmSynonym>(request.object);
    if (!synonym || !request.connection || request.connection->serverType() != kServerTypeOracle)
        return nullptr;
    auto *designer = new SynonymDesign;
    designer->setSynonymModel(synonym);
    designer->setSQLConnection(request.connection);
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
        {&SynonymDesign::staticMetaObject, makeSynonymDesign},
    };
    for (const ObjectDesignerRow &row : rows)
        DesignerRegistry::shared().registerDesigner(row.cls, row.factory);
}
