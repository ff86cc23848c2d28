#pragma once

// The names the main program and its scheduler share: the company folder and the per-server-type
// tables of application folders and identifiers. A small unit of its own, so the scheduler links it
// without the application library.

#include "Common/ServerType.h"

#include <QString>

// The company folder name.
extern const char *const KORVANE_Company_Name;

// Server-type tables; a null QString / NO for numbers outside the table.
QString AppFolderNameByServerType(int serverType);
QString AppIDByServerType(int serverType);
bool CatalogExistForServerType(int serverType);
// The file name of an edition's main executable, as the editions' bundles name it. This build's bundle
// holds the KorvaneDesk executable instead, whose name the scheduler takes from the build.
QString AppNameByServerType(int serverType);
int GetServerTypeForCurrentApp();
