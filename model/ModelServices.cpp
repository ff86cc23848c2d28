#include "model/ModelServices.h"
#include "model/ModelTabManager.h"

#include "platform/Alert.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"

namespace {
Hook<QObject *> g_mainController("ModelMainController");

void showErrorAlert(const QString &message)
{
    const QString error = Localized(QStringLiteral("error"));
    RunAlert(QMessageBox::Warning, error, error, message,
             {{Localized(QStringLiteral("ok")), QMessageBox::AcceptRole}});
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
