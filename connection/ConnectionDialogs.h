#pragma once

// Installs the connection dialog into the main window's commands and the saved-password store into
// the model.
void InstallConnectionDialogs();
