// The program: installs every hook the lower layers offer, then starts the application shell.

#include "program/InstallHooks.h"

#include "access/tunnel/SSHTunnelPrompt.h"
#include "app/CloudCenter.h"
#include "app/QueryLogFile.h"
#include "app/Startup.h"
#include "cloud/QCXCenter.h"
#include "connection/ConnectionDialogs.h"
#include "connection/PasswordManage.h"
#include "designers/common/DesignerRegistry.h"
#include "designers/debugger/OracleDebugger.h"
#include "designers/objects/ObjectDesigners.h"
#include "designers/privileges/PrivilegeManager_oracle.h"
#include "designers/security/SecurityDesigners.h"
#include "designers/source/SourceDesigners.h"
#include "designers/table/TableDesigners.h"
#include "grid/EditorViewers.h"
#include "grid/TableView.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/cloud/QCXConnectionCloudOperations.h"
#include "platform/SingleInstance.h"
#include "query/SQLTextWindows.h"
#include "query/ScriptJob.h"
#include "query/editor/InformationCodeViewers.h"
#include "query/window/QueryWindowInstall.h"
#include "tools/DMImportWizard.h"
#include "tools/DMImportWorker.h"
#include "tools/DatabaseFindWindow.h"
#include "tools/ServerMonitor.h"
#include "transfer/DTTransfer.h"
#include "transfer/DataTransferWindow.h"
#include "transfer/ProfileKinds.h"
#include "transfer/TransferWizards.h"
#include "transfer/sync/DataSynchronizeWindow.h"
#include "transfer/sync/structure/StructureSynchronize.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstring>

void InstallHooks()
{
    // One line per installer, in the order of the floors that declare the hooks (program/InstallHooks.h).
    // access: the tunnels find their connections and saved SSH passwords before any window is up.
    InstallTunnelServices();
    // app: the settings store and the object model ask the cloud centre whether a user is signed in.
    SetCloudCenter(QCXCenter::defaultCenter());
    // model: profile files and dumps go through the transfer library.
    InstallProfileKinds();
    InstallTransferEngine();
    // model: a connection's tabs close through the tab manager, which installs itself when made.
    TabControlViewManager::sharedInstance();
    // model: the designers ask the window-instance policy; views open in their designer and viewer.
    InstallInstancePolicy();
    // model: a maintenance statement the server refused shows its message in a scroll view.
    InstallMaintenanceErrorAlert();
    InstallViewDesigners();
    InstallTableDataWindow();
    // connection: saved passwords become blobs, the new and edit connection commands, the connection
    // exchange windows, and an expired Oracle password asked for and changed.
    InstallConnectionDialogs();
    // mainwindow: the File menu's Execute SQL File and Console windows; DDL in the SQL viewer.
    InstallSQLTextWindows();
    InstallInformationCodeViewers();
    // mainwindow: New Query, Open Query and saved queries open query tabs, which autosave while edited.
    InstallQueryTabs();
    // grid: the value pane below every grid shows cells as pictures, text or bytes.
    InstallEditorViewers();
    // designers: Design and New on every object reach its designer through the registry, and the
    // table designer opener asks it for the table designer.
    InstallDesigners();
    InstallObjectDesigners();
    InstallTableDesigner();
    InstallSourceDesigners();
    InstallDebugger();
    // designers: New, Design and Duplicate User and Role open the user and role designers.
    InstallSecurityDesigners();
    // designers: Set Privileges and the Tools menu's Privilege Manager open the manager's tab.
    InstallPrivilegeManager();
    // tools: the schema menu's Find in Schema opens the find-in-database window.
    InstallDatabaseFind();
    // tools: the Connection menu's Server Monitor opens the monitor tab.
    InstallServerMonitor();
    // tools: a connection's and a schema's Import into Model... runs the model import wizard, whose
    // import reads the checked definitions into memory.
    InstallModelImportWizard();
    SetDMImportWorker(ReadDefinitionsIntoModel);
    // transfer: the schema menu's and the Tools menu's Data Transfer opens its tab.
    InstallDataTransferWindow();
    InstallDataSynchronizeWindow();
    // transfer/sync: the schema menu's and the Tools menu's Structure Synchronization opens its tab.
    InstallStructureSynchronizeWindow();
    // transfer: Import Wizard, the table data window's Import and import profiles open the import wizard.
    InstallTransferWizards();
}

#ifndef KORVANE_PROGRAM_HOOKS_ONLY
namespace {

// The files on the command line (options and the system's process serial number left out).
QStringList HandedFiles()
{
    QStringList files;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (!arguments[i].startsWith(QLatin1Char('-')))
            files << QFileInfo(arguments[i]).absoluteFilePath();
    }
    return files;
}

// One running program per user and settings folder.
QString InstanceName()
{
    const QByteArray home =
        (QDir::homePath() + QLatin1Char('|') + qEnvironmentVariable("XDG_CONFIG_HOME")).toUtf8();
    const QByteArray tag = QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(12);
    return SingleInstanceServerName(QStringLiteral("KorvaneDesk-") + QString::fromLatin1(tag));
}

std::unique_ptr<QObject> MainWindow()
{
    const QStringList files = HandedFiles();
    const QString instance = InstanceName();
    if (HandFilesToRunningInstance(instance, files)) {
        // The running program opens them, or comes to the front when none were given; this start
        // ends at once.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return std::make_unique<QObject>();
    }
    auto opener = std::make_shared<QPointer<KorvaneMain>>();
    auto server = std::make_unique<SingleInstanceServer>(instance, [opener](const QStringList &handed) {
        if (KorvaneMain *main = opener->data())
            main->openHandedFiles(handed);
    });
    // The log is shared by every start of this user: only the first program with a window may empty it.
    if (server->listen())
        ClearQueryLogOnLaunch();
    auto controller = std::make_unique<KorvaneMain>();
    controller->awakeFromNib();
    controller->setConnectionCloudOperations(std::make_shared<QCXConnectionCloudOperations>());
    KorvaneMain *main = controller.get();
    *opener = main;
    server.release()->setParent(main);
    QTimer::singleShot(0, main, [main, files] {
        for (const QString &file : files)
            main->openFile(file);
    });
    // Once the run loop runs: full screen, the environment check, automatic connections, then the
    // editors a run ended without closing.
    QTimer::singleShot(0, controller.get(), &KorvaneMain::applicationDidFinishLaunching);
    return controller;
}

} // namespace

// A scheduled script job: no window, no single-instance hand-over; the outcome goes to the job log.
static int RunScriptJobMain(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    InstallTunnelServices();
    // The saved connection's password, read from its settings as the program reads it.
    InstallPasswordManage();
    OpenQueryLog();
    QString error;
    const std::optional<ScriptJobRequest> request =
        ScriptJobRequestOf(application.arguments().mid(1), &error);
    int status = 2;
    if (request) {
        status = RunScriptJob(*request, DefaultCommandLineLogPath());
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        QFile log(DefaultCommandLineLogPath());
        if (log.open(QIODevice::WriteOnly | QIODevice::Append))
            log.write(QStringLiteral("script job refused: %1\n").arg(error).toUtf8());
    }
    CloseQueryLog();
    return status;
}

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], kRunScriptOption) == 0)
        return RunScriptJobMain(argc, argv);
    InstallHooks();
    return KorvaneDeskMain(argc, argv, SSHTunnelPromptMain, MainWindow);
}
#endif
