#include "query/SQLTextWindows.h"

#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/CommonWindows.h"
#include "mainwindow/SQLTextWindowsHook.h"
#include "platform/Localized.h"
#include "query/ExecuteBatch.h"
#include "query/ServerConsole.h"

#include <memory>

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
        auto console = std::make_unique<ServerConsole>();
        auto *source = dynamic_cast<SQLConnection *>(request.server->sqlConnection().get());
        console->setConnectionSettingsFrom(source);
        // An open connection's address holds the password it was given; else it is asked here and
        // kept by the console's own copy only. Cancel opens nothing.
        if (!request.server->Active() && request.server->ShouldAskPasswordBeforeConnect()) {
            const std::optional<QString> password =
                InputPasswordBox(Localized(QStringLiteral("enterpassword"))
                                     .replace(QStringLiteral("%@"), request.server->name()),
                                 QStringLiteral("%1 :").arg(Localized(QStringLiteral("password"))));
            if (!password)
                return;
            if (DBSocketAddress *address = console->connection()->address())
                address->setPassword(*password);
        }
        if (!request.databaseName.isEmpty())
            console->connection()->setDefaultSchema(request.databaseName);
        console->setServerName(request.server->name());
        console->PrepareShow();
        console.release()->show(); // it deletes itself when closed
    });
}
