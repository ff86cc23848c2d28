#pragma once

// Installs the connection dialog into the main window's commands, the saved-password store into
// the model and the expired-password question into the Oracle driver.
void InstallConnectionDialogs();
