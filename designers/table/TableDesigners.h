#pragma once

// Registers the table designer under "TableDesign" and makes the main window's and the table data
// window's table designer opener reach it; a new table's designer starts with one field whose name
// is in edit. Apart from TableDesign.h, so that what only installs the designer does not rebuild
// with every change to the designer's class.
void InstallTableDesigner();
