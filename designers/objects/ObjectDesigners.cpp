#include "designers/objects/ObjectDesigners.h"

#include "designers/common/DesignerRegistry.h"
#include "designers/objects/SequenceDesign.h"
#include "model/TAdmSequence.h"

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
    };
    for (const ObjectDesignerRow &row : rows)
        DesignerRegistry::shared().registerDesigner(row.cls, row.factory);
}
