// Files handed to the program (its command line, or a second start): object shortcut files open
// their table or view, profiles their wizard, ".sql" files a query tab.

#include "mainwindow/KorvaneMain.h"

#include "Common/ServerType.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/ShortcutFiles.h"
#include "mainwindow/SqlFileDialog.h"
#include "mainwindow/TransferWizardOpener.h"
#include "mainwindow/window/KorvaneMainWindow.h"
#include "model/ProfileKinds.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Task.h"

namespace {

constexpr int kProgramServerType = kServerTypeOracle;

} // namespace

bool KorvaneMain::openFile(const QString &path)
{
    const std::optional<ProfileKinds> kinds = CurrentProfileKinds();
    const QString importExtension =
        kinds && kinds->importExtension ? kinds->importExtension(kProgramServerType) : QString();
    const HandedFile handed = KindOfHandedFile(path, importExtension, [kinds](int typeId) {
        return kinds && kinds->exportExtensionForType
                   ? kinds->exportExtensionForType(typeId, kProgramServerType)
                   : QString();
    });
    switch (handed.kind) {
    case HandedFile::Shortcut:
        openShortcutFile(path, handed.serverType);
        return false;
    case HandedFile::ImportProfile:
    case HandedFile::ExportProfile: {
        if (!HasTransferWizardOpener()) {
            m_openers.showWindowNotBuilt();
            return false;
        }
        TransferWizardRequest request;
        request.exporting = handed.kind == HandedFile::ExportProfile;
        request.profilePath = path;
        request.entityType = handed.typeId;
        OpenTransferWizard(request);
        return false;
    }
    case HandedFile::SQL:
        return openSQLFile(path);
    case HandedFile::None:
        break;
    }
    return false;
}

void KorvaneMain::openHandedFiles(const QStringList &files)
{
    if (files.isEmpty()) {
        applicationShouldHandleReopen();
        return;
    }
    for (const QString &file : files)
        openFile(file);
}

void KorvaneMain::applicationShouldHandleReopen()
{
    if (QWidget *window = m_window.mainsheet)
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    showMainSheet();
}

bool KorvaneMain::openSQLFile(const QString &path)
{
    // One question at a time: a file handed while one is open (a second start, a job each minute)
    // is asked after it, and one already waiting is not asked twice.
    if (m_sqlFileQuestionOpen) {
        if (!m_sqlFilesWaiting.contains(path))
            m_sqlFilesWaiting << path;
        return false;
    }
    m_sqlFileQuestionOpen = true;
    const bool opened = askAndOpenSQLFile(path);
    while (!m_sqlFilesWaiting.isEmpty())
        askAndOpenSQLFile(m_sqlFilesWaiting.takeFirst());
    m_sqlFileQuestionOpen = false;
    return opened;
}

bool KorvaneMain::askAndOpenSQLFile(const QString &path)
{
    std::unique_ptr<SqlFileDialog> dialog = HasQueryTabOpener() ? NewSqlFileDialog() : nullptr;
    if (!dialog) {
        m_openers.showWindowNotBuilt();
        return false;
    }
    // A file the chosen encoding does not decode is offered again in the same dialog.
    for (;;) {
        const std::optional<SqlFileTarget> target = dialog->run();
        if (!target)
            return true;
        if (!target->connection)
            return false;
        // The connection and schema open on the connection's worker before the tab opens bound to them;
        // the windows paint meanwhile.
        const WorkerWaitScope scope;
        // The password typed in the dialog to list the schemas is not asked again.
        KorvaneMainConnections::OpenConnection(target->connection.get(), dialog->typedPassword());
        // No database level above schemas exists here: the chosen name is the schema's.
        const TAdmObjectSpacePtr space = target->connection->FindDatabase(target->database);
        if (!space)
            return false;
        if (auto schema = std::dynamic_pointer_cast<TAdmSchema>(space); schema && !schema->Active())
            schema->OpenSchema(m_resources && m_resources->mainViewDetailItem->isChecked(), -1);
        reloadConnectionTreeItem(nullptr);

        const auto query = NewModelObject<TAdmQuery>(space->sharedConnection());
        if (!query)
            return false;
        query->setHolder(space);
        query->setName(QString());
        query->copyConnectionSettingsOf(space->sharedConnection());
        QueryTabRequest request;
        request.query = query;
        request.filePath = path;
        request.fileEncoding = target->encoding;
        if (OpenQueryTab(request)) {
            // Saving writes back to the opened file.
            query->setPath(path);
            return true;
        }
    }
}

TAdmObjectPtr KorvaneMain::openShortcutFile(const QString &path, int serverType)
{
    // The file only names what to look for: each value must select a known connection, schema
    // and object, or nothing happens.
    const QVariantMap content = ShortcutContentFromFile(path);
    if (content.isEmpty())
        return nullptr;
    const TAdmServerPtr server = m_selection.findServer(content.value("ConnectionName").toString(),
                                                        serverType, content.value("ProjectUUID").toString());
    if (!server)
        return nullptr;
    if (!server->Active())
        OpenConnection(server.get());
    if (!server->Active())
        return nullptr;
    server->GetDatabases(true);
    auto schema =
        std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase(content.value("DatabaseName").toString()));
    if (!schema)
        return nullptr;
    if (!schema->Active())
        OpenDatabase(schema.get());
    if (!schema->Active())
        return nullptr;
    const QString type = content.value("Type").toString(), name = content.value("ObjectName").toString();
    TAdmObjectPtr object;
    if (type == QLatin1String("Table")) {
        schema->GetTables();
        object = schema->FindTable(name);
    } else if (type == QLatin1String("View")) {
        schema->GetViews();
        object = schema->FindView(name, schema->views());
    }
    if (object)
        m_openers.openObject(object);
    return object;
}
