// What the program installs in the hooks its lower layers offer: the tunnels' connection lookup
// and saved SSH password, and the services of the Preferences window. (The expired-password
// question of the Oracle session start belongs to the connection dialogs.)

#include "mainwindow/KorvaneMain.h"

#include "mainwindow/InstancePolicy.h"
#include "model/oracle/TAdmOracleObject.h"

#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "access/oracle/OracleLibraryErrorWindow.h"
#include "access/tunnel/TunnelServices.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "mainwindow/AddressOpener.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/LicenseWindow.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "model/ModelServices.h"
#include "model/SavedPasswordStore.h"
#include "platform/Localized.h"
#include "platform/MainBundle.h"
#include "platform/MainThread.h"
#include "platform/ModalSession.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace {

TAdmServerPtr LookUpServer(const QString &name, int type, const QString &projectUUID)
{
    KorvaneMain *controller = KorvaneApp::sharedInstance();
    return controller ? controller->selection().findServer(name, type, projectUUID)
                      : TAdmServer::findServer(name, type, projectUUID);
}

// The saved SSH password of a local connection; none until a saved-password store is installed
// (then every password is asked for).
std::optional<QString> SavedSSHPassword(const QString &ownerName)
{
    const QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(kServerTypeOracle, QString());
    const QVariantMap saved = GetServerFromAllServers(ownerName, false, all, QString()).toMap();
    if (!saved.contains(QStringLiteral("sshpass")))
        return std::nullopt;
    QString password;
    if (!DecryptSavedPassword(QStringLiteral("korvSSH"), ownerName,
                              saved.value(QStringLiteral("sshpass")).toByteArray(), kSSHPasswordBufferSize,
                              &password))
        return std::nullopt;
    return password;
}

} // namespace

void InstallTunnelServices()
{
    TunnelServices &tunnels = tunnelServices();
    tunnels.findServer = [](const QString &name, int type, const QString &projectUUID) -> TunnelServerLink * {
        const TAdmServerPtr server = LookUpServer(name, type, projectUUID);
        return server ? server->tunnelServerLink() : nullptr;
    };
    tunnels.savedSSHPassword = SavedSSHPassword;
}

void InstallInstancePolicy()
{
    // Designers of the model ask the window-instance policy by their class name; classes not
    // registered (no such window yet) always open anew.
    SetInstancePolicy([](const QString &className, TAdmObject *object) {
        return ShouldCreateNewInstance(InstancePolicyClassNamed(className), object);
    });
}

void InstallMaintenanceErrorAlert()
{
    SetMaintenanceErrorAlert([](const QString &serverMessage) {
        std::unique_ptr<KRVScrollableAlert> alert = KRVScrollableAlert::alertWithMessageText(
            Localized(QStringLiteral("error")), Localized(QStringLiteral("ok")), QString(), QString(),
            QString(), QApplication::activeWindow());
        alert->setObjectName(QStringLiteral("maintenanceErrorAlert"));
        alert->setAccessoryText(serverMessage);
        alert->runModal();
    });
}

void KorvaneMain::installProgramServices()
{
    // The client-library failure window's Environments button.
    SetPreferencesPaneOpener([main = QPointer<KorvaneMain>(this)](const QString &pane) {
        if (main)
            main->openPreferencesPane(pane);
    });
    // The program installs these before any window; a window made without it (tests) does so itself.
    InstallTunnelServices();
    InstallInstancePolicy();
    InstallMaintenanceErrorAlert();
    // The host-key question is this window's.
    tunnelServices().confirm = [this](const QString &, const QString &message) {
        QVariantList list{message};
        RunOnMainThreadAndWait([&] { sshAlertOnMainThread(list); });
        return list.value(1).toInt() == 1;
    };

    if (QMenu *file = m_resources->fileMenu()) {
        // Among the application items, just above Quit, whichever tab is in front.
        QAction *quit = nullptr;
        for (QAction *item : file->actions())
            if (item->shortcut() == QKeySequence(QKeySequence::Quit))
                quit = item;
        QAction *preferences = new QAction(Localized(QStringLiteral("preferences")), file);
        preferences->setMenuRole(QAction::PreferencesRole);
        preferences->setShortcut(QKeySequence::Preferences);
        file->insertAction(quit, preferences);
        file->insertSeparator(quit);
        connect(preferences, &QAction::triggered, this, [this] { Preferences(nullptr); });
    }
}

void KorvaneMain::sshAlertOnMainThread(QVariantList &list)
{
    if (list.size() != 1)
        return;
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")), list.first().toString(),
                    QMessageBox::NoButton, m_window.mainsheet);
    box.setTextFormat(Qt::PlainText);
    QPushButton *yes = box.addButton(Localized(QStringLiteral("yes")), QMessageBox::YesRole);
    QPushButton *no = box.addButton(Localized(QStringLiteral("no")), QMessageBox::NoRole);
    // An unknown host key is never accepted by Return or Escape.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    RunModal(&box);
    list << (box.clickedButton() == yes ? 1 : 0);
}

void KorvaneMain::openHelpLink(const QString &key)
{
    OpenAddressOrSay(QUrl(Localized(key), QUrl::StrictMode), m_window.mainsheet);
}

// The text opens with the computer's application for it; where none opens it, the program shows it.
void KorvaneMain::LicenseAgreement()
{
    const QString path = MainBundle::resourcePath() + QStringLiteral("/license.txt");
    const QUrl url = QUrl::fromLocalFile(path);
    if (QFileInfo::exists(path) && AddressOpener() && AddressOpener()(url))
        return;
    if (!ShowLicenseWindow(path, m_window.mainsheet))
        OpenAddressOrSay(url, m_window.mainsheet);
}

void KorvaneMain::removeProgramServices()
{
    if (KorvaneApp::sharedInstance() != this && KorvaneApp::sharedInstance())
        return;
    resetTunnelServices();
    SetInstancePolicy({});
    if (ModelMainController() == this)
        SetModelMainController(nullptr);
}
