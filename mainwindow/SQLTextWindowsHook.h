#pragma once

// The Execute SQL File window and the server console live in a library above the main window; the
// program installs their openers at start. The File menu offers each command only when installed.

#include "model/TAdmServer.h"

#include <QString>
#include <functional>

class QWidget;

struct SQLTextWindowRequest
{
    TAdmServerPtr server;
    QString databaseName;
    QString schemaName;
    QWidget *parent = nullptr;
    QString batchFile; // the Execute SQL File window's script, when one is given
};

using SQLTextWindowOpener = std::function<void(const SQLTextWindowRequest &)>;
void InstallExecuteSQLFileWindow(SQLTextWindowOpener opener);
void InstallServerConsoleWindow(SQLTextWindowOpener opener);
SQLTextWindowOpener InstalledExecuteSQLFileWindow();
SQLTextWindowOpener InstalledServerConsoleWindow();
