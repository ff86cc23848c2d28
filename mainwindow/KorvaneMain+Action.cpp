// The main window's commands that open the connection properties dialog.

#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/KorvaneMain.h"
#include "platform/Localized.h"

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
