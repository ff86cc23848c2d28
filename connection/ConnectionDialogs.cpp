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
TAdmServerList ReadExchangeFile(MainWindowServices &main, const QString &path,
                                const QString &intoProjectUUID);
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

// The text of a count: the key for one, or the key for any other number with the number filled in.
QString CountedText(qsizetype count, const char *oneKey, const char *manyKey)
{
    return count == 1 ? Localized(QString::fromLatin1(oneKey))
                      : LocalizedWithArguments(QString::fromLatin1(manyKey), {QString::number(count)});
}

// A heading with the first of its lines beneath it.
QStringList Section(const QString &heading, const QStringList &lines)
{
    constexpr qsizetype kShown = 20;
    QStringList section{heading};
    section << lines.mid(0, kShown);
    if (lines.size() > kShown)
        section << LocalizedWithArguments(QStringLiteral("importandmore"),
                                          {QString::number(lines.size() - kShown)});
    return section;
}

// Tells why a file gave fewer connections than it holds: a file that cannot be read, names refused
// or cleaned as the connection dialog would, entries of other kinds. Nothing when all came in.
void TellImportReport(QWidget *parent, const ExchangeImportReport &report, qsizetype imported)
{
    const bool partly = !report.refused.isEmpty() || report.cleanedNames > 0;
    const bool untold = report.notes.isEmpty() && report.otherKinds.isEmpty();
    if (report.failure.isEmpty() && !partly && (imported > 0 || untold))
        return;
    QStringList details;
    if (!report.failure.isEmpty())
        details << report.failure;
    if (!report.refused.isEmpty())
        details << Section(CountedText(report.refused.size(), "importrefusedonename", "importrefusednames"),
                           report.refused);
    if (report.cleanedNames > 0)
        details << CountedText(report.cleanedNames, "importcleanedonename", "importcleanednames");
    if (!report.otherKinds.isEmpty())
        details << Section(CountedText(report.otherKinds.size(), "importotherkindone", "importotherkinds"),
                           report.otherKinds);
    if (!report.notes.isEmpty())
        details << Section(CountedText(report.notes.size(), "importunnamedone", "importunnamed"),
                           report.notes);
    auto *box = NewSheet(QMessageBox::Warning, Localized(QStringLiteral("warning")),
                         CountedText(imported, "importedoneconnection", "importedconnections"),
                         details.join(u'\n'), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("importconnectionsreport"));
    box->addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    box->open();
}

TAdmServerList ReadExchangeFile(MainWindowServices &main, const QString &path, const QString &intoProjectUUID)
{
    XMLConnectionManager reader;
    reader.korvanemain = &main;
    reader.parentWindow = main.window();
    const TAdmServerList imported = reader.load(path, intoProjectUUID);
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
