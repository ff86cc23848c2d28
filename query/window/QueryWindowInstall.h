#pragma once

// The query window's installers, apart from the window's classes: the program and the tests that
// start a main window call them without the query window's headers.

// Installs the main window's query tab opener and registers the tab for recovery.
void InstallQueryTabs();

// Installs the main window's view designer opener and registers the designer for recovery.
void InstallViewDesigners();
