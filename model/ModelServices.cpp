#include "model/ModelServices.h"
#include "model/ModelTabManager.h"

#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/SystemLog.h"

#include <QMessageBox>
#include <atomic>

namespace {
std::atomic<QObject *> g_mainController{nullptr};

void showErrorAlert(const QString &message)
{
    QMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(Localized(QStringLiteral("error")));
    box.setText(Localized(QStringLiteral("error")));
    // The server's message is shown as plain text, never interpreted.
    box.setTextFormat(Qt::PlainText);
    box.setInformativeText(message);
    box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(&box);
}
} // namespace

QObject *ModelMainController()
{
    return g_mainController.load();
}

void SetModelMainController(QObject *controller)
{
    g_mainController.store(controller);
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
std::atomic<ModelTabManager *> g_tabManager{nullptr};
}

ModelTabManager *ModelTabs()
{
    return g_tabManager.load();
}

void SetModelTabManager(ModelTabManager *manager)
{
    g_tabManager.store(manager);
}
