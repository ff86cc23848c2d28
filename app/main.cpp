#include "app/Startup.h"

#ifdef KORVANE_WITH_TRANSFER
#include "transfer/DTTransfer.h"
#include "transfer/ProfileKinds.h"
#endif

#ifdef KORVANE_WITH_TABS
#include "ui/tabs/TabControlViewManager.h"
#endif

#ifdef KORVANE_WITH_MAIN_WINDOW
#include "mainwindow/KorvaneMain.h"
#endif

#ifdef KORVANE_WITH_SSH_TUNNELS
#include "access/tunnel/SSHTunnelPrompt.h"
#endif

#ifdef KORVANE_WITH_CONNECTION_DIALOGS
#include "connection/ConnectionDialogs.h"
#endif

namespace {

MainWindowBuilder MainWindow()
{
#ifdef KORVANE_WITH_MAIN_WINDOW
    return [] {
        auto controller = std::make_unique<KorvaneMain>();
        controller->awakeFromNib();
        return std::unique_ptr<QObject>(std::move(controller));
    };
#else
    return nullptr;
#endif
}

} // namespace

int main(int argc, char **argv)
{
#ifdef KORVANE_WITH_TRANSFER
    // The object model lists profile files and dumps through the transfer library above it.
    InstallProfileKinds();
    InstallTransferEngine();
#endif
#ifdef KORVANE_WITH_CONNECTION_DIALOGS
    // Saved passwords become blobs, and the main window gets its new and edit connection commands.
    InstallConnectionDialogs();
#endif
#ifdef KORVANE_WITH_TABS
    // The object model closes a connection's tabs through the tab manager, which installs itself.
    TabControlViewManager::sharedInstance();
#endif
#ifdef KORVANE_WITH_SSH_TUNNELS
    return KorvaneDeskMain(argc, argv, SSHTunnelPromptMain, MainWindow());
#else
    // Built without the SSH tunnel layer: the prompt knows no password and can ask nothing.
    return KorvaneDeskMain(argc, argv, nullptr, MainWindow());
#endif
}
