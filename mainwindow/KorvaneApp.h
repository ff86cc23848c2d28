#pragma once

// The program-wide services of the main window: its shared controller and what the program
// installs before any window is built.

class KorvaneMain;
class TAdmServer;

class KorvaneApp
{
public:
    // The first controller that finished building its window; null before and in runs without one.
    static KorvaneMain *sharedInstance();
};

// The tunnels' connection lookup (through the main controller once there is one) and saved SSH
// passwords. The program installs them at start; the controller again when its window is built.
void InstallTunnelServices();
// The window-instance policy of the model's designers.
void InstallInstancePolicy();
// The alert of a maintenance statement the server refused: its message in a scroll view.
void InstallMaintenanceErrorAlert();

// The password prompt before a connection opens, when its password is not saved; NO when the user
// cancelled it. The connection is marked connecting from the prompt on. A password the user already
// typed for it (in another window that connected with it) is taken instead of asking.
bool AskPasswordBeforeConnect(TAdmServer &server, const std::optional<QString> &typed = std::nullopt);
