#include "connection/ConnectionDialogs.h"

#include "connection/Connection.h"
#include "connection/ConnectionInfo.h"
#include "connection/ExpiredPassword.h"
#include "connection/ExportConnections.h"
#include "connection/PasswordManage.h"
#include "connection/XMLConnectionManager.h"
#include "mainwindow/MainWindowServices.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "ui/controls/FreeWindow.h"

#include <QMessageBox>

namespace {

void RunExportConnections(MainWindowServices &main);
TAdmServerList ReadExchangeFile(MainWindowServices &main, const QString &path, bool forCloud);
void ShowConnectionInfo(MainWindowServices &main, const TAdmServerPtr &server);

} // namespace

int RunConnectionDialog(const ConnectionDialogRequest &request)
{
    std::unique_ptr<Connection> dialog(
        Connection::GetInstanceByContext(request.server->sqlConnection(), request.parent));
    if (!dialog)
        return 0;
    dialog->server = request.server;
    dialog->newServer = request.newServer;
    dialog->isAfterDuplicateServer = request.duplicate;
    dialog->addToInitialSelection = request.addToInitialSelection;
    dialog->setWindowTitle(request.title);
    dialog->PrepareShow();
    const int result = static_cast<int>(dialog->runModal());
    dialog->hide();
    return result;
}

ConnectionExchangeWindows ConnectionExchange()
{
    return {RunExportConnections, ReadExchangeFile, ShowConnectionInfo};
}

namespace {

void RunExportConnections(MainWindowServices &main)
{
    ExportConnections window(&main, main.window());
    window.runModal();
    window.hide();
}

// Tells why a file gave fewer connections than it holds: a file that cannot be read, names refused
// or cleaned as the connection dialog would, entries of other kinds. Nothing when all came in.
void TellImportReport(QWidget *parent, const ExchangeImportReport &report, qsizetype imported)
{
    const bool partly = report.refusedNames > 0 || report.cleanedNames > 0;
    if (report.failure.isEmpty() && !partly && (imported > 0 || report.notes.isEmpty()))
        return;
    QStringList details;
    if (!report.failure.isEmpty())
        details << report.failure;
    if (report.refusedNames > 0)
        details << QStringLiteral("%1 connection names were refused, as the connection dialog refuses them.")
                       .arg(report.refusedNames);
    if (report.cleanedNames > 0)
        details << QStringLiteral("%1 connection names were taken without their control characters.")
                       .arg(report.cleanedNames);
    constexpr qsizetype kShown = 20;
    details << report.notes.mid(0, kShown);
    if (report.notes.size() > kShown)
        details << QStringLiteral("... and %1 more").arg(report.notes.size() - kShown);
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         QStringLiteral("%1 connections were imported.").arg(imported), details.join(u'\n'),
                         QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("importconnectionsreport"));
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->open();
}

TAdmServerList ReadExchangeFile(MainWindowServices &main, const QString &path, bool forCloud)
{
    XMLConnectionManager reader;
    reader.korvanemain = &main;
    reader.parentWindow = main.window();
    const TAdmServerList imported = reader.load(path, forCloud);
    TellImportReport(main.window(), reader.report(), imported.size());
    return imported;
}

void ShowConnectionInfo(MainWindowServices &main, const TAdmServerPtr &server)
{
    ConnectionInfo *window = ConnectionInfo::GetInstanceByContext(server->contextForEntity(), main.window());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setKorvaneMain(&main);
    window->setServerModel(server);
    window->PrepareShow();
    ShowFreeWindow(window, main.window());
    server->registerWindow(window);
}

} // namespace

void InstallConnectionDialogs()
{
    InstallConnectionExchangeWindows(ConnectionExchange());
    InstallPasswordManage();
    InstallConnectionDialog(RunConnectionDialog);
    InstallExpiredPasswordServices();
}
