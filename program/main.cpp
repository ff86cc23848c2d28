// The program: installs every hook the lower layers offer, then starts the application shell.

#include "access/tunnel/SSHTunnelPrompt.h"
#include "app/CloudCenter.h"
#include "app/Startup.h"
#include "cloud/QCXCenter.h"
#include "connection/ConnectionDialogs.h"
#include "grid/TableView.h"
#include "grid/TextEditorController.h"
#include "mainwindow/KorvaneMain.h"
#include "query/SQLTextWindows.h"
#include "query/editor/InformationCodeViewers.h"
#include "query/window/AutosaveRecovery.h"
#include "query/window/QueryView.h"
#include "query/window/ViewDesign.h"
#include "transfer/DTTransfer.h"
#include "transfer/ProfileKinds.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QTimer>

namespace {

std::unique_ptr<QObject> MainWindow()
{
    auto controller = std::make_unique<KorvaneMain>();
    controller->awakeFromNib();
    // Editors that a run ended without closing are offered once the window is up.
    QTimer::singleShot(0, [] { AutosaveRecovery::recoverIfAny(); });
    // Once the run loop runs: full screen, the environment check, automatic connections.
    QTimer::singleShot(0, controller.get(), &KorvaneMain::applicationDidFinishLaunching);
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
    // The File menu's Execute SQL File and Console windows.
    InstallSQLTextWindows();
    // The information pane shows DDL in the SQL viewer.
    InstallInformationCodeViewers();
    // Tables and views open their rows in the table data window.
    InstallTableDataWindow();
    // The value pane below every grid shows cells as pictures, text or bytes.
    InstallEditorViewers();
    // New Query, Open Query and saved queries open query tabs, which autosave while edited.
    InstallQueryTabs();
    InstallViewDesigners();
    return KorvaneDeskMain(argc, argv, SSHTunnelPromptMain, MainWindow);
}
