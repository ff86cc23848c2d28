// The program: installs every hook the lower layers offer, then starts the application shell.

#include "access/tunnel/SSHTunnelPrompt.h"
#include "app/CloudCenter.h"
#include "app/Startup.h"
#include "cloud/QCXCenter.h"
#include "connection/ConnectionDialogs.h"
#include "mainwindow/KorvaneMain.h"
#include "transfer/DTTransfer.h"
#include "transfer/ProfileKinds.h"
#include "ui/tabs/TabControlViewManager.h"

namespace {

std::unique_ptr<QObject> MainWindow()
{
    auto controller = std::make_unique<KorvaneMain>();
    controller->awakeFromNib();
    return controller;
}

} // namespace

int main(int argc, char **argv)
{
    // The object model lists profile files and dumps through the transfer library above it.
    InstallProfileKinds();
    InstallTransferEngine();
    // The object model closes a connection's tabs through the tab manager, which installs itself.
    TabControlViewManager::sharedInstance();
    // The settings store and the object model ask the cloud centre whether a user is signed in.
    SetCloudCenter(QCXCenter::defaultCenter());
    // The tunnels find their connections and saved SSH passwords before any window is up.
    InstallTunnelServices();
    // Saved passwords become blobs, the main window gets its new and edit connection commands, and an
    // expired Oracle password is asked for and changed.
    InstallConnectionDialogs();
    return KorvaneDeskMain(argc, argv, SSHTunnelPromptMain, MainWindow);
}
