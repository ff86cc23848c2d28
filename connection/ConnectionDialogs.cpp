#include "connection/ConnectionDialogs.h"

#include "connection/Connection.h"
#include "connection/ConnectionInfo.h"
#include "connection/ExpiredPassword.h"
#include "connection/ExportConnections.h"
#include "connection/PasswordManage.h"
#include "connection/XMLConnectionManager.h"
#include "mainwindow/KorvaneMain.h"

namespace {

void RunExportConnections(KorvaneMain &main);
TAdmServerList ReadExchangeFile(KorvaneMain &main, const QString &path, bool forCloud);
void ShowConnectionInfo(KorvaneMain &main, const TAdmServerPtr &server);

} // namespace

int RunConnectionDialog(const ConnectionDialogRequest &request)
{
    std::unique_ptr<Connection> dialog(
        Connection::GetInstanceByContext(request.server->sqlConnection(), request.parent));
    if (!dialog)
        return 0;
    dialog->server = request.server;
    dialog->newServer = request.newServer;
    dialog->isAfterDuplicateServer = request.duplicate;
    dialog->addToInitialSelection = request.addToInitialSelection;
    dialog->setWindowTitle(request.title);
    dialog->PrepareShow();
    const int result = static_cast<int>(dialog->runModal());
    dialog->hide();
    return result;
}

ConnectionExchangeWindows ConnectionExchange()
{
    return {RunExportConnections, ReadExchangeFile, ShowConnectionInfo};
}

namespace {

void RunExportConnections(KorvaneMain &main)
{
    ExportConnections window(&main, main.mainWindow());
    window.runModal();
    window.hide();
}

TAdmServerList ReadExchangeFile(KorvaneMain &main, const QString &path, bool forCloud)
{
    XMLConnectionManager reader;
    reader.korvanemain = &main;
    reader.parentWindow = main.mainWindow();
    return reader.load(path, forCloud);
}

void ShowConnectionInfo(KorvaneMain &main, const TAdmServerPtr &server)
{
    ConnectionInfo *window =
        ConnectionInfo::GetInstanceByContext(server->contextForEntity(), main.mainWindow());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setKorvaneMain(&main);
    window->setServerModel(server);
    window->PrepareShow();
    window->show();
    server->registerWindow(window);
}

} // namespace

void InstallConnectionDialogs()
{
    InstallConnectionExchangeWindows(ConnectionExchange());
    InstallPasswordManage();
    InstallConnectionDialog(RunConnectionDialog);
    InstallExpiredPasswordServices();
}
