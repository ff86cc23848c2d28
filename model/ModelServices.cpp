/*
 * Gives the object model its links to the application: the main controller, the tab manager, modal
 * alerts and a log line. The two references are kept in hooks that the application fills. Alerts
 * may be asked for from any thread and are shown on the main one, either while the caller waits or
 * queued. Notices about unwritten settings are also thinned out by static flags, so a series of
 * failures does not bring a series of boxes.
 */
#include "model/ModelServices.h"
#include "model/ModelTabManager.h"
#include "model/TAdmFileNames.h"

#include "app/PlistManager.h"
#include "platform/Alert.h"
#include "platform/Hook.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "platform/SystemLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>

namespace {
Hook<QObject *> g_mainController("ModelMainController");

void showAlert(const char *titleKey, const QString &message)
{
    // The key serves for the lookup of the localised title, which is then passed for both title
    // arguments.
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
    // The message is captured by value because the caller may have returned, and its string gone,
    // when the alert runs.
    RunOnMainThread([message] { showErrorAlert(message); });
}

void ModelTellSettingsNotWritten(const QString &key)
{
    // A run without windows has nobody to tell; the store's own line is in the log.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    static std::atomic<bool> pending{false};
    // The exchange reads and sets the flag in one step, so of two threads arriving together one
    // queues the box. A call that joins a pending box drops its own key; the text is that of the
    // first call.
    if (pending.exchange(true))
        return;
    RunOnMainThread([key] {
        // The parent window is looked up when the queued task runs, not when the failure was
        // reported.
        QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), QString(),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setObjectName(key);
        SetPlainAlertTexts(box, LocalizedFormat(key, PlistManager::defaultManager().settingsFilePath()),
                           QString());
        box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
        // What fails while the box is shown is told by the next one.
        pending = false;
        RunModal(&box);
    });
}

bool TellUnlessPreferencesWritten(bool written)
{
    static std::atomic<bool> told{false};
    // The order of the tests matters: a successful write stops before the exchange and so does not
    // use up the single notice of this run.
    if (!written && !told.exchange(true))
        ModelTellSettingsNotWritten(QStringLiteral("preferencesnotwritten"));
    return written;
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
