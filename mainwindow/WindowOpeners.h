#pragma once

// Windows of libraries above the main window that its commands open: query tabs, the table
// designer and the import and export wizards. Each library installs its opener at start; without one the
// command tells the user the window is not available. Each family of openers has a header of its own,
// read by the files that open or install it, so that a change to one rebuilds only those.

#include "mainwindow/AutosaveHooks.h"
#include "mainwindow/DebuggerStarter.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/SecurityOpeners.h"
#include "mainwindow/SqlFileDialog.h"
#include "mainwindow/TableDesignOpener.h"
#include "mainwindow/ToolWindowOpeners.h"
#include "mainwindow/TransferWizardOpener.h"
