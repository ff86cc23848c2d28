#pragma once

// Makes the text and image viewers and the hex viewer the cell value pane's viewers of kinds 0, 1
// and 2. Apart from TextEditorController.h, so that what only installs them (the program's start)
// does not rebuild with every change to the grid's table view.
void InstallEditorViewers();
