#include "query/SQLTextWindows.h"

#include "access/SQLConnection.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "query/ExecuteBatch.h"
#include "query/ServerConsole.h"

void InstallSQLTextWindows()
{
    InstallExecuteSQLFileWindow([](const SQLTextWindowRequest &request) {
        // Not modal; the window owns itself until it closes.
        auto *window = new ExecuteBatch(request.parent);
        window->setServer(request.server, request.databaseName, request.schemaName);
        if (!request.batchFile.isEmpty())
            window->setBatchFile(request.batchFile);
        window->PrepareShow();
        window->show();
    });
    InstallServerConsoleWindow([](const SQLTextWindowRequest &request) {
        // A window of its own on a copy of the saved connection's settings, in the selected schema.
        auto *console = new ServerConsole;
        auto *source = dynamic_cast<SQLConnection *>(request.server->sqlConnection().get());
        console->setConnectionSettingsFrom(source);
        if (!request.databaseName.isEmpty())
            console->connection()->setDefaultSchema(request.databaseName);
        console->setServerName(request.server->name());
        console->PrepareShow();
        console->show();
    });
}
