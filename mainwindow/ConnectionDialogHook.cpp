#include "mainwindow/ConnectionDialogHook.h"

#include "platform/Hook.h"

namespace {

Hook<ConnectionDialogRunner> g_dialog("ConnectionDialog");
Hook<ConnectionExchangeWindows> g_exchange("ConnectionExchangeWindows");

} // namespace

void InstallConnectionDialog(ConnectionDialogRunner runner)
{
    g_dialog.set(std::move(runner));
}

ConnectionDialogRunner InstalledConnectionDialog()
{
    return g_dialog.get();
}

void InstallConnectionExchangeWindows(ConnectionExchangeWindows windows)
{
    g_exchange.set(std::move(windows));
}

ConnectionExchangeWindows InstalledConnectionExchangeWindows()
{
    return g_exchange.get();
}

QString ServerTypeTitleSuffix(int serverType)
{
    static const char *const suffixes[] = {"",          " - MySQL",      " - PostgreSQL", " - Oracle",
                                           " - SQLite", " - SQL Server", " - MariaDB"};
    return serverType > 0 && serverType < int(std::size(suffixes)) ? QString::fromLatin1(suffixes[serverType])
                                                                   : QString();
}
