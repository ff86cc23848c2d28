// What the program installs in the hooks its lower layers offer: the tunnels' connection lookup
// and saved SSH password, the expired-password prompt of the Oracle session start, and the
// services of the Preferences window.

#include "mainwindow/KorvaneMain.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnectionBase.h"
#include "access/oracle/OracleAPISocket.h"
#include "access/tunnel/TunnelServices.h"
#include "app/PlistManager.h"
#include "app/Preferences.h"
#include "mainwindow/ExpiredPasswordPrompt.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/ModelServices.h"
#include "model/SavedPasswordStore.h"
#include "platform/Localized.h"

#include <QAction>
#include <QMenu>

namespace {

TAdmServerPtr LookUpServer(const QString &name, int type, const QString &projectUUID)
{
    KorvaneMain *controller = KorvaneApp::sharedInstance();
    return controller ? controller->findServer(name, type, projectUUID)
                      : TAdmServer::findServer(name, type, projectUUID);
}

// The saved SSH password of a local connection; none until a saved-password store is installed
// (then every password is asked for).
std::optional<QString> SavedSSHPassword(const QString &ownerName)
{
    const QVariantMap all = GetAllServersSettingsByServerTypeAndUUID(3, QString());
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

// The new password takes effect on the open connection; the stored one is the connection
// dialogs' to change.
void ChangeOpenConnectionPassword(int serverType, const QString &connectionName, const QString &newPassword)
{
    const TAdmServerPtr server = LookUpServer(connectionName, serverType, QString());
    if (!server || !server->sqlConnection())
        return;
    if (DBSocketAddress *address = server->sqlConnection()->address())
        address->setPassword(newPassword);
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

void KorvaneMain::installProgramServices()
{
    InstallTunnelServices();

    OracleSessionServices session;
    session.GetNewPassword = ExpiredPasswordPrompt::ask;
    session.ChangeConnectionPassword = ChangeOpenConnectionPassword;
    SetOracleSessionServices(session);

    if (QMenu *file = m_resources->fileMenu()) {
        QAction *preferences = new QAction(Localized(QStringLiteral("preferences")), file);
        preferences->setMenuRole(QAction::PreferencesRole);
        file->insertAction(file->actions().value(0), preferences);
        file->insertSeparator(file->actions().value(1));
        connect(preferences, &QAction::triggered, this, [this] {
            auto *window = new Preferences(mainsheet);
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->mypreferences = mypreferences.get();
            window->services.setClickToRefreshObjectList = [this](bool on) {
                m_clickToRefreshObjectList = on;
            };
            window->services.refreshVisibleObject = [this] {
                refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
            };
            window->PrepareShow();
            window->show();
        });
    }
}

void KorvaneMain::removeProgramServices()
{
    if (KorvaneApp::sharedInstance() != this && KorvaneApp::sharedInstance())
        return;
    resetTunnelServices();
    SetOracleSessionServices({});
    if (ModelMainController() == this)
        SetModelMainController(nullptr);
}
