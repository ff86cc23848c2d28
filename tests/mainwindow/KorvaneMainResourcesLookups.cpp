#include "KorvaneMainResourcesLookups.h"

#include "mainwindow/KorvaneMainResources.h"

QMenu *ResourcesFileMenu(KorvaneMainResources *resources)
{
    return resources->fileMenu();
}

QMenu *ResourcesEntityMenu(KorvaneMainResources *resources, const std::shared_ptr<SQLContext> &context,
                           int typeId, TAdmObject *item)
{
    return resources->GetEntityMenuByContext(context, typeId, item);
}

void ValidateResourcesMenu(KorvaneMainResources *resources, QMenu *menu)
{
    resources->validateMenu(menu);
}

QIcon ResourcesDesignIcon(KorvaneMainResources *resources, const std::shared_ptr<SQLContext> &context,
                          int typeId)
{
    return resources->designIconByContext(context, typeId);
}

void PerformResourcesAction(KorvaneMainResources *resources, const QString &action, QAction *sender)
{
    resources->performAction(action, sender);
}
