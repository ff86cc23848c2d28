#pragma once

// The connection dialogs the main window's commands open: the properties dialog, and the export,
// import and information windows of the connection exchange.

#include "mainwindow/ConnectionDialogHook.h"

int RunConnectionDialog(const ConnectionDialogRequest &request);
ConnectionExchangeWindows ConnectionExchange();

// Installs the connection dialog into the main window's commands, the saved-password store into
// the model and the expired-password question into the Oracle driver.
void InstallConnectionDialogs();
