#pragma once

// Gives the main window's information pane the read-only SQL viewer for its DDL and schema
// document pages (the program calls it at start).
void InstallInformationCodeViewers();
