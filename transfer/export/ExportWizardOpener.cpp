/*
 * Turns a transfer request into an open export wizard. One of three sources is taken in a fixed
 * order: a saved profile object, else the path of a profile file, else an object with the query
 * text or data window it came from. Each branch fills the window's Source and a new
 * TAdmExportProfile; the window is then made, prepared and shown. A request that is not for
 * export, names no source or whose profile does not load answers false before a window exists.
 */
#include "transfer/export/ExportWizardOpener.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLConnection.h"
#include "grid/SQLDatasetView.h"
#include "grid/SQLExecuter.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmServer.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/Task.h"
#include "transfer/export/ExportWizardWindow.h"

#include <QFileInfo>
#include <QMessageBox>
#include <tuple>

namespace {

// An executor on the holder's connection with the text as its statement; none without a text.
std::shared_ptr<SQLExecuter> ExecuterFor(const std::shared_ptr<TAdmObjectSpace> &schema,
                                         const std::shared_ptr<TAdmServer> &server, const QString &text)
{
    // No executor is a valid result: the window opens without one, and StartButton later hands the
    // run a null job.executer.
    if (text.isEmpty())
        return nullptr;
    const std::shared_ptr<SQLConnectionBase> base =
        schema ? schema->sqlConnection() : (server ? server->sqlConnection() : nullptr);
    auto *connection = dynamic_cast<SQLConnection *>(base.get());
    if (!connection)
        return nullptr;
    std::shared_ptr<SQLExecuter> executer =
        SQLExecuter::GetInstanceByContext(connection, schema ? schema->name() : QString(), nullptr);
    if (executer)
        executer->setQueryString(text);
    return executer;
}

void ProfileNotLoaded(const QString &path)
{
    auto *box =
        NewSheet(QMessageBox::Warning, Localized("warning"),
                 Localized("exportwizardprofilenotloaded").arg(path), QString(), QMessageBox::Ok, nullptr);
    box->setObjectName(QStringLiteral("exportProfileNotLoaded"));
    box->open();
}

} // namespace

bool OpenExportWizardWindow(const TransferWizardRequest &request)
{
    if (!request.exporting)
        return false;
    ExportWizardWindow::Source source;
    auto profile = std::make_shared<TAdmExportProfile>();
    if (auto saved = std::dynamic_pointer_cast<TAdmExportProfile>(request.profile)) {
        source.schema = std::dynamic_pointer_cast<TAdmObjectSpace>(saved->holder());
        source.server = source.schema ? source.schema->sharedServer()
                                      : std::dynamic_pointer_cast<TAdmServer>(saved->holder());
        // The profile is read again from its file into a new object that is set up with the
        // holder's connection, so changes made in the wizard do not touch the listed profile
        // object.
        profile->setup(source.server, source.schema, saved->typeId());
        profile->setName(saved->name());
        // An answer of 1 means the profile was loaded; any other shows the sheet and opens no
        // window.
        if (profile->LoadProfile(saved->filePath(), false) != 1) {
            ProfileNotLoaded(saved->filePath());
            return false;
        }
        // A cloud connection's profile written before profiles kept their project names none: it takes
        // the project of the connection it is listed under, so a save writes it whole.
        if (profile->projectName.isEmpty() && source.server)
            std::tie(profile->projectName, profile->projectOwnerKorvaneID) =
                source.server->projectNameAndOwner();
        source.executer = ExecuterFor(source.schema, source.server, profile->queryForSourceData);
    } else if (!request.profilePath.isEmpty()) {
        profile->setTypeId(request.entityType ? request.entityType : kTypeIdTable);
        profile->setName(QFileInfo(request.profilePath).completeBaseName());
        // The wizard opens bound to the profile's connection and schema: they are found and activated
        // first, on the connection's worker (a closed one through the connect window), the windows
        // painting meanwhile.
        const WorkerWaitScope scope;
        if (profile->LoadProfile(request.profilePath, true) != 1) {
            ProfileNotLoaded(request.profilePath);
            return false;
        }
        source.schema = profile->profileSchema();
        source.server = profile->connectionObject();
        // Marks a profile that came as a file, which makes the window's mayRunHandedQuery ask
        // before the profile's own query is run.
        source.handedProfile = true;
        source.executer = ExecuterFor(source.schema, source.server, profile->queryForSourceData);
    } else {
        if (!request.object)
            return false;
        source.schema = request.database;
        source.server =
            request.server ? request.server : (request.database ? request.database->sharedServer() : nullptr);
        if (request.entityType == kTypeIdQuery) {
            source.query = request.object;
            source.executer = ExecuterFor(source.schema, source.server, request.sql);
        } else {
            source.table = request.object;
        }
        source.exportFromMain = request.fromMainList;
        source.mainSelection = request.selection;
        // The data window's executor replaces the one made from the request's query text above, so
        // the grid and the export use the same one.
        if (auto *grid = qobject_cast<SQLDatasetView *>(request.sourceGrid)) {
            source.grid = grid;
            source.executer = grid->sqlExecuter();
            source.selectedRowsOnly = request.selectedRowsOnly;
        }
        profile->setup(source.server, source.schema, request.entityType ? request.entityType : kTypeIdTable);
    }
    // The window deletes itself when closed, so nothing here owns it. prepareShow has to come
    // before show: the constructor builds the pages and prepareShow fills them.
    auto *window = new ExportWizardWindow(source, profile);
    window->prepareShow();
    window->show();
    window->raise();
    return true;
}
