// The main window's commands that open the connection properties dialog, the export and import of
// connections and the connection information window.

#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/KorvaneMain.h"
#include "platform/Localized.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

ConnectionDialogRunner &runnerSlot()
{
    static ConnectionDialogRunner runner;
    return runner;
}

} // namespace

void InstallConnectionDialog(ConnectionDialogRunner runner)
{
    runnerSlot() = std::move(runner);
}

const ConnectionDialogRunner &InstalledConnectionDialog()
{
    return runnerSlot();
}

int KorvaneMain::NewConnection()
{
    const ConnectionDialogRunner &run = InstalledConnectionDialog();
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    if (!run || !server)
        return 0;
    if (auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get()))
        if (std::shared_ptr<TunnelProxy> proxy = connection->tunnelProxy())
            proxy->setNeedConnectingWindow(true);
    server->order = TAdmServer::largestServerOrder() + 1;
    ConnectionDialogRequest request;
    request.server = server;
    request.newServer = true;
    request.title = Localized(QStringLiteral("newconnection")) + QStringLiteral(" - Oracle");
    request.parent = mainsheet;
    const int result = run(request);
    if (result == 1) {
        // The saved connection joins the window's list, then the tree shows it.
        _updateConnectionVGroup();
        refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    }
    return result;
}

int KorvaneMain::realConnectionProperties(const TAdmServerPtr &server, bool duplicateServer, bool newServer)
{
    const ConnectionDialogRunner &run = InstalledConnectionDialog();
    if (!run || !server)
        return 0;
    ConnectionDialogRequest request;
    request.server = server;
    request.newServer = newServer;
    request.duplicate = duplicateServer;
    request.title = Localized(QStringLiteral("editconnection")) + QStringLiteral(" - Oracle");
    request.parent = mainsheet;
    const int result = run(request);
    if (result != 1)
        return result;
    // An edited connection connects again with its new settings.
    if (!duplicateServer && !newServer)
        server->Close();
    _updateConnectionVGroup();
    refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    return result;
}

namespace {

ConnectionExchangeWindows &exchangeSlot()
{
    static ConnectionExchangeWindows windows;
    return windows;
}

} // namespace

void InstallConnectionExchangeWindows(ConnectionExchangeWindows windows)
{
    exchangeSlot() = std::move(windows);
}

const ConnectionExchangeWindows &InstalledConnectionExchangeWindows()
{
    return exchangeSlot();
}

void KorvaneMain::ExportConnections(QObject *)
{
    if (const auto &run = InstalledConnectionExchangeWindows().exportConnections)
        run(*this);
}

void KorvaneMain::ImportConnections(QObject *)
{
    if (!InstalledConnectionExchangeWindows().readExchangeFile)
        return;
    auto *panel = new QFileDialog(mainsheet);
    panel->setObjectName(QStringLiteral("importopenpanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The cloud part is decided by the selection when the command was given.
    const bool forCloud = isConnectionTreeSelectedCloudGroup();
    connect(panel, &QFileDialog::fileSelected, this,
            [this, forCloud](const QString &path) { importConnectionsFromFile(path, forCloud); });
    panel->open();
}

int KorvaneMain::importConnectionsFromFile(const QString &path, bool forCloud)
{
    const auto &read = InstalledConnectionExchangeWindows().readExchangeFile;
    if (!read)
        return 0;
    const TAdmServerList imported = read(*this, path, forCloud);
    QCXCenter *center = QCXCenter::defaultCenter();
    for (const TAdmServerPtr &server : imported) {
        server->order = largestServerOrder() + 1;
        TAdmServerPtr removed = findServer(server->name(), server->serverType(), QString());
        if (removed)
            TAdmServer::servers().removeAll(removed);
        TAdmServer::servers().append(server);
        if (!forCloud || !center)
            continue;
        server->setQcxLoginUserUUID(center->uuid());
        const auto completion = [this, server](int code) {
            if (code == 0) {
                TAdmServer::saveOneServerToPlist(server.get());
            } else if (code != 5) {
                QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                                Localized(QStringLiteral("failedtosaveserver")), QMessageBox::Ok, mainsheet);
                box.setObjectName(QStringLiteral("failedtosaveserver"));
                box.button(QMessageBox::Ok)->setText(Localized(QStringLiteral("ok")));
                box.exec();
            }
        };
        if (removed) {
            server->setQcxDirtyFlag(true);
            server->setQcxUUID(removed->qcxUUID());
            server->setQcxUUIDTmp(removed->qcxUUIDTmp());
            server->setQcxLastRetrievedHashTmp(removed->qcxLastRetrievedHash());
            server->setQcxSyncTmp(removed->qcxSyncTmp());
            center->updateToSyncAsyncWithAdmServer(*server, removed->name(), completion);
        } else {
            center->addToSyncAsyncWithAdmServer(*server, completion);
        }
    }
    if (!imported.isEmpty())
        refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
    return imported.size();
}

void KorvaneMain::ConnectionInformation(QObject *)
{
    const auto &show = InstalledConnectionExchangeWindows().showConnectionInfo;
    const TAdmServerPtr server = GetSelectedServer();
    if (!show || !server) {
        QApplication::beep();
        return;
    }
    show(*this, server);
}
