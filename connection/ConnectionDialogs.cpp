#include "connection/ConnectionDialogs.h"

#include "connection/Connection.h"
#include "connection/ExpiredPassword.h"
#include "connection/PasswordManage.h"
#include "mainwindow/ConnectionDialogHook.h"

namespace {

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

} // namespace

void InstallConnectionDialogs()
{
    InstallPasswordManage();
    InstallConnectionDialog(RunConnectionDialog);
    InstallExpiredPasswordServices();
}
