#include "mainwindow/InstancePolicy.h"

#include "model/RenameFollower.h"
#include "platform/UserDefaults.h"
#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/KRVViewControllerTabViewItem.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QList>
#include <QMetaObject>
#include <QWidget>

namespace {

struct PolicyClass
{
    const QMetaObject *cls;
    ShowsInstance shows;
};

QList<PolicyClass> &policyClasses()
{
    static QList<PolicyClass> classes;
    return classes;
}

const PolicyClass *policyClassOf(const QMetaObject *cls)
{
    for (const PolicyClass &entry : policyClasses()) {
        if (entry.cls == cls)
            return &entry;
    }
    return nullptr;
}

// The controller a tab item stands for: its window controller, else its view controller.
QObject *controllerOf(KRVTabViewItem *item)
{
    if (auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item))
        return windowItem->windowController();
    if (auto *viewItem = dynamic_cast<KRVViewControllerTabViewItem *>(item))
        return viewItem->viewController();
    return nullptr;
}

bool shows(QObject *controller, const QMetaObject *cls, const TAdmObject *object)
{
    if (!controller || !controller->metaObject()->inherits(cls))
        return false;
    const PolicyClass *entry = policyClassOf(cls);
    return entry && entry->shows(controller, object);
}

template <typename Visit> void visitTabs(Visit visit)
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    for (TabControlView *view : manager->tabControlViews()) {
        for (KRVTabViewItem *item : view->tabView()->tabViewItems()) {
            if (!visit(view, item))
                return;
        }
    }
}

} // namespace

void RegisterInstancePolicyClass(const QMetaObject *cls, ShowsInstance shows)
{
    if (cls && shows && !policyClassOf(cls))
        policyClasses().append({cls, shows});
}

bool IsInstancePolicyClass(const QMetaObject *cls)
{
    return cls && policyClassOf(cls);
}

const QMetaObject *InstancePolicyClassNamed(const QString &className)
{
    for (const PolicyClass &entry : policyClasses()) {
        if (className == QLatin1String(entry.cls->className()))
            return entry.cls;
    }
    return nullptr;
}

bool isAllowMultipleInstances()
{
    const QVariantMap preferences = UserDefaults::standard().value(QStringLiteral("preferences")).toMap();
    return preferences.value(QStringLiteral("AllowMultipleInstances")).toBool();
}

bool ShouldCreateNewInstance(const QMetaObject *cls, const TAdmObject *object)
{
    return ShouldCreateNewInstanceAndSelect(cls, object, true);
}

bool ShouldCreateNewInstanceAndSelect(const QMetaObject *cls, const TAdmObject *object, bool select)
{
    if (isAllowMultipleInstances())
        return true;
    return !ShowExistingWindowIfAny(cls, object, select);
}

bool ShowExistingWindowIfAny(const QMetaObject *cls, const TAdmObject *object, bool select)
{
    if (!IsInstancePolicyClass(cls))
        return false;
    bool found = false;
    visitTabs([&](TabControlView *view, KRVTabViewItem *item) {
        if (!shows(controllerOf(item), cls, object))
            return true;
        if (select)
            view->tabView()->selectTabViewItem(item);
        if (QWidget *window = view->window()) {
            window->raise();
            window->activateWindow();
        }
        found = true;
        return false;
    });
    return found;
}

QObject *findDesignViewOfEntity(const QMetaObject *cls, const TAdmObject *object)
{
    if (!IsInstancePolicyClass(cls))
        return nullptr;
    QObject *found = nullptr;
    visitTabs([&](TabControlView *, KRVTabViewItem *item) {
        QObject *controller = controllerOf(item);
        if (!shows(controller, cls, object))
            return true;
        found = controller;
        return false;
    });
    return found;
}

int numberOfDesignViewOfEntity(const QMetaObject *cls, const TAdmObject *object)
{
    if (!cls || qstrcmp(cls->className(), "QueryView") != 0)
        return 0;
    int count = 0;
    visitTabs([&](TabControlView *, KRVTabViewItem *item) {
        auto *viewItem = dynamic_cast<KRVViewControllerTabViewItem *>(item);
        if (viewItem && !dynamic_cast<KRVWindowControllerTabViewItem *>(item) &&
            shows(viewItem->viewController(), cls, object))
            ++count;
        return true;
    });
    return count;
}

void TellOpenTabsRenamed(const TAdmNamedObject &renamed, const QString &oldName, const QString &newName)
{
    QList<RenameFollower *> followers;
    visitTabs([&](TabControlView *, KRVTabViewItem *item) {
        if (auto *follower = dynamic_cast<RenameFollower *>(controllerOf(item)))
            followers << follower;
        return true;
    });
    for (RenameFollower *follower : followers)
        follower->objectRenamed(renamed, oldName, newName);
}
