#include "model/ModelServices.h"
#include "model/ModelTabManager.h"

#include "platform/Alert.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"

namespace {
Hook<QObject *> g_mainController("ModelMainController");

void showAlert(const char *titleKey, const QString &message)
{
    const QString title = Localized(QString::fromLatin1(titleKey));
    RunAlert(QMessageBox::Warning, title, title, message,
             {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}});
}

void showErrorAlert(const QString &message)
{
    showAlert("error", message);
}
} // namespace

QObject *ModelMainController()
{
    return g_mainController.get();
}

void SetModelMainController(QObject *controller)
{
    g_mainController.set(controller);
}

void ModelAlertError(const QString &message)
{
    if (IsMainThread())
        showErrorAlert(message);
    else
        RunOnMainThreadAndWait([message] { showErrorAlert(message); });
}

void ModelAlertWarning(const QString &message)
{
    RunOnMainThreadAndWait([message] { showAlert("warning", message); });
}

void ModelQueueAlertError(const QString &message)
{
    RunOnMainThread([message] { showErrorAlert(message); });
}

void LogImplementedInSubclasses(const char *selector)
{
    SystemLog(QString::fromLatin1(selector) + QStringLiteral(" implemented in subclasses."));
}

namespace {
Hook<ModelTabManager *> g_tabManager("ModelTabManager");
}

ModelTabManager *ModelTabs()
{
    return g_tabManager.get();
}

void SetModelTabManager(ModelTabManager *manager)
{
    g_tabManager.set(manager);
}
