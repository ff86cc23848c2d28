#include "mainwindow/TableDataOpener.h"

#include "model/EntityKinds.h"

namespace {

TableDataOpener &InstalledOpener()
{
    static TableDataOpener opener;
    return opener;
}

constexpr int kTypeIdTable = 1;
constexpr int kTypeIdView = 4;

} // namespace

void SetTableDataOpener(TableDataOpener opener)
{
    InstalledOpener() = std::move(opener);
}

bool HasTableDataOpener()
{
    return static_cast<bool>(InstalledOpener());
}

bool OpenTableData(const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool askPolicy)
{
    if (!object || !InstalledOpener())
        return false;
    const int typeId = GetTypeIdForEntity(object.get());
    if (typeId != kTypeIdTable && typeId != kTypeIdView)
        return false;
    InstalledOpener()(object, blobTable, askPolicy);
    return true;
}
