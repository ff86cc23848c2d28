#pragma once

// The connection properties dialog lives in a library above the main window; the program installs
// it at start. Without one the main window offers no new or edit connection command.

#include "model/TAdmServer.h"

#include <QString>
#include <functional>

class QWidget;

struct ConnectionDialogRequest
{
    TAdmServerPtr server;
    bool newServer = false;
    bool duplicate = false;
    QString addToInitialSelection;
    QString title;
    QWidget *parent = nullptr;
};

// The connection dialog's title ends with the server type: " - Oracle" for 3; none for an unknown type.
QString ServerTypeTitleSuffix(int serverType);

// Runs the dialog modally; 1 when the connection was saved, 0 when the dialog was closed.
using ConnectionDialogRunner = std::function<int(const ConnectionDialogRequest &)>;
void InstallConnectionDialog(ConnectionDialogRunner runner);
ConnectionDialogRunner InstalledConnectionDialog();

// The export window, the exchange-file reader and the connection information window live above the
// main window as well. Without them the File menu has no export and import commands.
class MainWindowServices;
struct ConnectionExchangeWindows
{
    // Runs the export window modally over the main window.
    std::function<void(MainWindowServices &)> exportConnections;
    // Reads an exchange file for the project the connections go to (empty: My Connections), where
    // their names clash; the answered connections are already stored when they go to My Connections,
    // and not stored when they go to a project.
    std::function<TAdmServerList(MainWindowServices &, const QString &path, const QString &intoProjectUUID)>
        readExchangeFile;
    // Opens a new information window on the connection.
    std::function<void(MainWindowServices &, const TAdmServerPtr &)> showConnectionInfo;
};
void InstallConnectionExchangeWindows(ConnectionExchangeWindows windows);
ConnectionExchangeWindows InstalledConnectionExchangeWindows();
