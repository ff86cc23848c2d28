#include "KorvaneMainResourcesLookups.h"

#include "mainwindow/KorvaneMainResources.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>

QMenu *ResourcesFileMenu(KorvaneMainResources *resources)
{
    return resources->fileMenu();
}

bool ImportThroughTheFileMenu(KorvaneMainResources *resources, QWidget *window, const QString &path)
{
    for (QAction *action : resources->fileMenu()->actions())
        if (action->objectName() == QLatin1String("importconnectionsaction"))
            action->trigger();
    auto *panel = window->findChild<QFileDialog *>(QStringLiteral("importopenpanel"));
    if (!panel)
        return false;
    panel->selectFile(path);
    static_cast<QDialog *>(panel)->accept();
    return true;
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
