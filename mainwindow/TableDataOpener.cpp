/*
 * Keeps the one installed opener and passes tables and views on to it.
 */
#include "mainwindow/TableDataOpener.h"

#include "Common/ObjectTypeId.h"
#include "model/EntityKinds.h"
#include "platform/Hook.h"

namespace {

Hook<TableDataOpener> g_opener("TableDataOpener");

} // namespace

void SetTableDataOpener(TableDataOpener opener)
{
    g_opener.set(std::move(opener));
}

bool HasTableDataOpener()
{
    return g_opener.has();
}

bool OpenTableData(const std::shared_ptr<TAdmObject> &object, const bool *blobTable, bool askPolicy)
{
    if (!object || !g_opener.has())
        return false;
    // Other kinds are refused here, so the opener is called just with a non-null table or view.
    const int typeId = GetTypeIdForEntity(object.get());
    if (typeId != kTypeIdTable && typeId != kTypeIdView)
        return false;
    g_opener.call(object, blobTable, askPolicy);
    return true;
}
