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

// Runs the dialog modally; 1 when the connection was saved, 0 when the dialog was closed.
using ConnectionDialogRunner = std::function<int(const ConnectionDialogRequest &)>;
void InstallConnectionDialog(ConnectionDialogRunner runner);
const ConnectionDialogRunner &InstalledConnectionDialog();
