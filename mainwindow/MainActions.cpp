// The main window's commands that open the connection properties dialog, the export and import of
// connections and the connection information window.

#include "mainwindow/MainActions.h"
#include "Common/ObjectTypeId.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnection.h"
#include "access/tunnel/TunnelProxy.h"
#include "app/ApplicationFolders.h"
#include "app/QueryLogFile.h"
#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionDialogHook.h"
#include "mainwindow/ConnectionImportRun.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/QueryLogViewer.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "model/EntityKinds.h"
#include "model/ModelServices.h"
#include "model/TAdmIndex.h"
#include "model/TAdmProject.h"
#include "model/TAdmSchema.h"
#include "model/TAdmSequence.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmUser.h"
#include "model/format/FormatIdent.h"
#include "model/oracle/TAdmDatabaseLink.h"
#include "model/oracle/TAdmDirectory.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/ModalSession.h"
#include "platform/StandardPaths.h"
#include "platform/Task.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

// Prepares an unsaved Oracle connection, lets the installed dialog fill it in and returns the
// dialog's result. It is 0 as well when no dialog is installed or no server object could be made.
int MainActions::NewConnection(KorvaneMain &main)
{
    const ConnectionDialogRunner &run = InstalledConnectionDialog();
    TAdmServerPtr server = TAdmServer::GetInstanceByServerType(kServerTypeOracle);
    if (!run || !server)
        return 0;
    // Only a connection of this class that has a tunnel proxy is touched; either may be missing.
    if (auto *connection = dynamic_cast<SQLConnection *>(server->sqlConnection().get()))
        if (std::shared_ptr<TunnelProxy> proxy = connection->tunnelProxy())
            proxy->setNeedConnectingWindow(true);
    // Local or cloud as the selection is: a selected connection's place, else the cloud group row.
    if (const TAdmServerPtr selected = main.GetSelectedServer())
        server->setQcxSyncTmp(selected->qcxSyncTmp());
    else
        server->setQcxSyncTmp(main.selection().isConnectionTreeSelectedCloudGroup());
    // One past the largest order in use: after 7 the new connection gets 8.
    server->order = TAdmServer::largestServerOrder() + 1;
    ConnectionDialogRequest request;
    request.server = server;
    request.newServer = true;
    // Without a selected project the request keeps its default initial selection.
    if (const TAdmProjectPtr project = main.GetSelectedProject())
        request.addToInitialSelection = project->qcxProjectUUID();
    request.title = Localized(QStringLiteral("newconnection")) + QStringLiteral(" - Oracle");
    request.parent = main.mainWindow();
    const int result = run(request);
    // 1 is the accepted result. After any other one the list, the tree and the stored order stay
    // as they were.
    if (result == 1) {
        // The saved connection joins the window's list, then the tree shows it.
        main.refresh()._updateConnectionVGroup();
        main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(true);
        // A connection that is not synced skips this write and counts as written; a failed write
        // is remembered and reported below together with the order.
        const bool written = !server->qcxSync() || TAdmServer::saveAllServersToPlist();
        // The dialog writes the form's keys: the place in the tree is stored beside them.
        TellUnlessConnectionsWritten(main.SaveServerOrder() && written);
    }
    return result;
}

// Opens the same dialog for an existing server object. The caller says whether it is being
// duplicated or is new, and the return value is the dialog's result, or 0 without a dialog or
// server.
int MainActions::realConnectionProperties(KorvaneMain &main, const TAdmServerPtr &server,
                                          bool duplicateServer, bool newServer)
{
    const ConnectionDialogRunner &run = InstalledConnectionDialog();
    if (!run || !server)
        return 0;
    ConnectionDialogRequest request;
    request.server = server;
    request.newServer = newServer;
    request.duplicate = duplicateServer;
    if (const TAdmProjectPtr project = main.GetSelectedProject())
        request.addToInitialSelection = project->qcxProjectUUID();
    request.title = Localized(QStringLiteral("editconnection")) + ServerTypeTitleSuffix(server->serverType());
    request.parent = main.mainWindow();
    const int result = run(request);
    // A dismissed dialog must not close a working connection or rebuild the tree.
    if (result != 1)
        return result;
    // An edited connection connects again with its new settings.
    if (!newServer)
        server->Close();
    // The group is updated before the tree, as in NewConnection, and after the close above, so the
    // tree is refreshed with the connection already closed.
    main.refresh()._updateConnectionVGroup();
    main.refresh().refreshWholeConnectionTreeWithRetrieveDBBySQL(false);
    TellUnlessConnectionsWritten(main.SaveServerOrder());
    main.SetupToolbar();
    return result;
}

// The Oracle object kinds: New finds the target schema or connection and hands a new model object
// to its own new action, Design the passed or selected one; each opens its kind's designer.

namespace {

// A target is either a schema-like space or a server. A null target falls through both casts to a
// null connection, so callers need to test just the result.
std::shared_ptr<SQLConnectionBase> connectionOfTarget(const TAdmObjectPtr &target)
{
    if (auto *space = dynamic_cast<TAdmObjectSpace *>(target.get()))
        return space->sharedConnection();
    if (auto *server = dynamic_cast<TAdmServer *>(target.get()))
        return server->sqlConnection();
    return nullptr;
}

TAdmObjectPtr holderOf(const TAdmObject &object)
{
    // The parent comes as a raw pointer; shared_from_this turns it into an owning one, which
    // requires that the parent is already held by a shared pointer. Objects that are no DEMObject,
    // or have no parent, give null.
    const auto *node = dynamic_cast<const DEMObject *>(&object);
    TAdmObject *parent = node ? node->parentNode() : nullptr;
    return parent ? parent->shared_from_this() : nullptr;
}

// A new model object of the kind for the target, its fields set as its designer expects.
TAdmObjectPtr makeNewObject(int typeId, const TAdmObjectPtr &target)
{
    const std::shared_ptr<SQLConnectionBase> connection = connectionOfTarget(target);
    // A cast that does not fit the target gives null. Tablespaces, public links and directories
    // take the server, the other kinds the schema. Packages and triggers dereference the schema at
    // once, so their target must really be one; NewObjectOfKind picks the target by the kind for
    // that reason.
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(target);
    const auto server = std::dynamic_pointer_cast<TAdmServer>(target);
    switch (typeId) {
    case kTypeIdTablespace: {
        auto tablespace = TAdmTablespace::GetInstanceByContext(connection);
        tablespace->setServer(server);
        return tablespace;
    }
    case kTypeIdSequence: {
        auto sequence = TAdmSequence::GetInstanceByContext(connection);
        sequence->setHolder(schema);
        return sequence;
    }
    case kTypeIdDatabaseLink:
    case kTypeIdPublicDatabaseLink: {
        auto link = TAdmDatabaseLink::GetInstanceByContext(connection);
        link->setConnection(connection);
        // Both link kinds share one class: a public link belongs to the server and carries the
        // flag, a private one is held by its schema.
        if (typeId == kTypeIdPublicDatabaseLink) {
            link->setServer(server);
            link->setIsPublic(true);
        } else {
            link->setHolder(schema);
        }
        return link;
    }
    case kTypeIdPackage: {
        auto package = TAdmPackage::GetInstanceByContext(connection);
        package->setHolder(schema);
        package->setServer(schema->sharedServer());
        package->setConnection(connection);
        return package;
    }
    case kTypeIdTrigger: {
        auto trigger = TAdmTrigger::GetInstanceByContext(connection);
        trigger->setHolder(schema);
        // The trigger keeps its owner as a name, apart from the holder, and starts with the schema
        // it is created in.
        trigger->setOwner(schema->name());
        return trigger;
    }
    case kTypeIdIndex: {
        auto index = TAdmIndex::GetInstanceByContext(connection);
        index->setHolder(schema);
        index->setConnection(connection);
        return index;
    }
    case kTypeIdMaterializedView: {
        // Unlike its neighbours this one is constructed directly, not through
        // GetInstanceByContext, and is handed the schema alone, no connection.
        auto view = std::make_shared<TAdmMaterializedView_oracle>();
        view->initWithHolder(schema);
        return view;
    }
    case kTypeIdMaterializedViewLog: {
        auto log = TAdmMaterializedViewLog::GetInstanceByContext(connection);
        log->setHolder(schema);
        log->setConnection(connection);
        return log;
    }
    case kTypeIdJava: {
        auto java = TAdmJava::GetInstanceByContext(connection);
        java->setHolder(schema);
        java->setConnection(connection);
        return java;
    }
    case kTypeIdXMLSchema: {
        auto xml = TAdmXMLSchema::GetInstanceByContext(connection);
        xml->setHolder(schema);
        xml->setConnection(connection);
        return xml;
    }
    case kTypeIdDirectory: {
        auto directory = TAdmDirectory::GetInstanceByContext(connection);
        // The holder here is the server, as a directory is not kept in a schema.
        directory->setHolder(server);
        directory->setConnection(connection);
        return directory;
    }
    default:
        // NewObjectOfKind answers this null with the message that the window is not built. Types
        // and synonyms do not get here: it sends them elsewhere first.
        return nullptr;
    }
}

} // namespace

void MainActions::ExportConnections(KorvaneMain &main, QObject *)
{
    // Without an installed export window the command does nothing.
    if (const auto &run = InstalledConnectionExchangeWindows().exportConnections)
        run(main.services());
}

void MainActions::ImportConnections(KorvaneMain &main, QObject *)
{
    // Checked before the panel opens, so that nobody chooses a file which nothing can read.
    if (!InstalledConnectionExchangeWindows().readExchangeFile)
        return;
    auto *panel = new QFileDialog(main.mainWindow());
    panel->setObjectName(QStringLiteral("importopenpanel"));
    // In the home folder, as the dump's panel, not the folder the program was started from.
    panel->setDirectory(UserHomeFolder());
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    MakeSheet(panel);
    // The panel outlives this function, because open() below returns at once, so it has to delete
    // itself when closed.
    panel->setAttribute(Qt::WA_DeleteOnClose);
    // The cloud part and its project are decided by the selection when the command was given.
    const bool forCloud = main.selection().isConnectionTreeSelectedCloudGroup();
    // The UUID is copied into the handler: the selection may change while the panel is open, and
    // the import must still go where it was asked to. For a local import it stays empty.
    const TAdmProjectPtr project = forCloud ? main.GetSelectedProject() : nullptr;
    const QString projectUUID = project ? project->qcxProjectUUID() : QString();
    // Once the panel is away: a sheet still open would keep the tabs of a replaced connection open.
    QObject::connect(panel, &QDialog::accepted, &main, [&main, panel, forCloud, projectUUID] {
        // value(0) gives an empty string for an empty list, where indexing would fail.
        if (const QString path = panel->selectedFiles().value(0); !path.isEmpty())
            importConnectionsFromFile(main, path, forCloud, projectUUID);
    });
    panel->open();
}

// Decides between project and local list, notes the stored local entries, reads the file and
// leaves the rest to ConnectionImportRun, whose result it returns. The order matters, since
// reading already stores connections. It is 0 when no reader is installed.
int MainActions::importConnectionsFromFile(KorvaneMain &main, const QString &path, bool forCloud,
                                           const QString &projectUUID)
{
    // Tested here again, as this method can be called without ImportConnections and its check.
    const auto &read = InstalledConnectionExchangeWindows().readExchangeFile;
    if (!read)
        return 0;
    QCXCenter *center = QCXCenter::defaultCenter();
    // Only a project can take a connection: the cloud heading alone keeps the imported ones local.
    const bool intoProject = forCloud && center && center->isLogin() && !projectUUID.isEmpty();
    // An empty place means the local list. With the cloud chosen but no login, or a login but no
    // project, the import becomes local.
    const QString place = intoProject ? projectUUID : QString();
    // What a replaced local connection takes back when it stays open: the reader stores over it.
    const QVariantMap storedBefore = intoProject ? QVariantMap() : TAdmServer::storedLocalEntries();
    // The reader asks about the names taken in the place they go to, the one replaced below.
    const TAdmServerList imported = read(main.services(), path, place);
    // For a project the stored entries passed along are empty, because no local connection is
    // replaced then.
    return ConnectionImportRun::start(main, imported, place, storedBefore);
}

void MainActions::ConnectionInformation(KorvaneMain &main, QObject *)
{
    const auto &show = InstalledConnectionExchangeWindows().showConnectionInfo;
    const TAdmServerPtr server = main.GetSelectedServer();
    // Export and import stay silent when they cannot run; this command beeps, also when no
    // connection is selected.
    if (!show || !server) {
        QApplication::beep();
        return;
    }
    show(main.services(), server);
}

namespace {

// Serves New and Design alike. With a found synonym its own connection counts and the holder is
// not used; without one a new synonym is made under the holder, which then also supplies the
// connection.
bool openSynonymDesigner(KorvaneMain &main, const std::shared_ptr<TAdmSynonym> &found,
                         const TAdmObjectPtr &holder, bool isPublic)
{
    std::shared_ptr<TAdmSynonym> synonym = found;
    std::shared_ptr<SQLConnectionBase> connection =
        found ? found->sharedConnection() : connectionOfTarget(holder);
    if (!connection || connection->serverType() != kServerTypeOracle)
        return false;
    // The row is dereferenced untested, so the table of kinds must keep an entry for both synonym
    // types.
    const QString designer = QString::fromLatin1(
        OracleObjectKindRowOf(isPublic ? kTypeIdPublicSynonym : kTypeIdSynonym)->designer);
    if (synonym) {
        // An open designer of the synonym came to the front.
        if (!ShouldCreateNewInstance(designer, synonym.get()))
            return true;
    } else {
        // A fresh object cannot have a designer open yet, so the check for an open one is left to
        // the other branch.
        synonym = TAdmSynonym::GetInstanceByContext(connection);
        synonym->setHolder(holder);
        synonym->setConnection(connection);
        synonym->setPublic(isPublic);
    }
    return main.openers().reportUnopened(OpenOracleDesigner({designer, synonym, connection, {}}));
}

} // namespace

// Looks up the kind, finds a target that suits it, checks that the server type offers the kind,
// then makes the object and lets it open its own designer. The result is false at whichever step
// stops it.
bool MainActions::NewObjectOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &passed)
{
    const OracleObjectKind *kind = OracleObjectKindOfType(typeId);
    if (!kind)
        return false;
    const TAdmObjectPtr target = main.openers().newObjectTarget(kind->target, passed);
    if (!target) {
        // A missing target is explained to the user for sequences; for other kinds the method
        // itself just returns false.
        if (typeId == kTypeIdSequence)
            main.openers().showNoOpenedSchemaOnPostgreSQL();
        return false;
    }
    const std::shared_ptr<SQLConnectionBase> connection = connectionOfTarget(target);
    if (!connection || !kind->servedBy(connection->serverType()))
        return false;
    // Synonyms and types leave here because makeNewObject has no case for them: the former share a
    // function with Design, the latter need the object type flag.
    if (typeId == kTypeIdSynonym || typeId == kTypeIdPublicSynonym)
        return openSynonymDesigner(main, nullptr, target, typeId == kTypeIdPublicSynonym);
    if (typeId == kTypeIdType)
        return NewObjectType(main, true, target);
    const TAdmObjectPtr object = makeNewObject(typeId, target);
    if (!object) {
        main.openers().showWindowNotBuilt();
        return false;
    }
    // The object chooses the designer itself in performNewAction; here just the outcome is
    // reported.
    return main.openers().reportUnopened(object->performNewAction(&main));
}

bool MainActions::NewObjectType(KorvaneMain &main, bool objectType, const TAdmObjectPtr &passed)
{
    const TAdmObjectSpacePtr schema = main.openers().selectedOpenSchema(passed);
    // No open schema and a schema without a connection both end as a null connection. Past the
    // next test the schema is therefore known to exist and can be dereferenced.
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sharedConnection() : nullptr;
    if (!connection || connection->serverType() != kServerTypeOracle)
        return false;
    auto type = TAdmType_oracle::GetInstanceByContext(connection);
    type->setHolder(schema);
    type->setServer(schema->sharedServer());
    type->setConnection(connection);
    type->setIsObjectType(objectType);
    return main.openers().reportUnopened(type->performNewAction(&main));
}

bool MainActions::DesignObjectOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &passed)
{
    const OracleObjectKind *kind = OracleObjectKindOfType(typeId);
    if (!kind)
        return false;
    // Types and materialized views are designed only with their open schema selected.
    if ((typeId == kTypeIdType || typeId == kTypeIdMaterializedView) &&
        !std::dynamic_pointer_cast<TAdmSchema>(passed) && !main.openers().selectedOpenSchema(nullptr))
        return false;
    const TAdmObjectPtr object = main.openers().objectToDesign(typeId, passed);
    if (!object) {
        // With nothing to design, some kinds start a new object instead. A public database link
        // then becomes an ordinary one, so makeNewObject puts it under a schema and not the
        // server. The passed object is not handed on.
        if (kind->whenNothingSelected == WhenNothingSelected::CreateNew)
            return NewObjectOfKind(main, typeId == kTypeIdPublicDatabaseLink ? kTypeIdDatabaseLink : typeId);
        return false;
    }
    // Whether the synonym counts as public follows from the type asked for, not from the object
    // found.
    if (auto synonym = std::dynamic_pointer_cast<TAdmSynonym>(object))
        return openSynonymDesigner(main, synonym, holderOf(*synonym), typeId == kTypeIdPublicSynonym);
    // A tablespace is designed only on the servers that have them.
    if (auto *tablespace = dynamic_cast<TAdmTablespace *>(object.get())) {
        const std::shared_ptr<SQLConnectionBase> connection = tablespace->sharedConnection();
        if (!connection || !kind->servedBy(connection->serverType()))
            return false;
    }
    return main.openers().reportUnopened(object->performDesignAction(&main));
}

// Opens the body of a package or of an object type through the body's own design action. If
// nothing is found, both casts give null and the result is false without a message.
bool MainActions::DesignBodyOfKind(KorvaneMain &main, int typeId, const TAdmObjectPtr &passed)
{
    const TAdmObjectPtr object = main.openers().objectToDesign(typeId, passed);
    if (auto package = std::dynamic_pointer_cast<TAdmPackage>(object))
        return main.openers().reportUnopened(
            BodyToDesign<TAdmPackageBody>(package)->performDesignAction(&main));
    // A type that cannot have a body opens none (its menu item is disabled for it).
    if (auto type = std::dynamic_pointer_cast<TAdmType_oracle>(object); type && type->canHaveBody())
        return main.openers().reportUnopened(
            BodyToDesign<TAdmObjectTypeBody>(type)->performDesignAction(&main));
    return false;
}

void MainActions::RunPackage(KorvaneMain &main, bool debug)
{
    // Works on the selected package; with none selected nothing happens.
    if (const TAdmObjectPtr package = main.selection().GetSelectedAdmObjectOfType(kTypeIdPackage))
        main.openers().reportUnopened(debug ? package->performDebugAction(&main)
                                            : package->performExecuteAction(&main));
}

// Refreshes all selected materialized views with a single statement block on a worker. True means
// the server reported no error; false covers a missing Oracle schema, no usable view and a failed
// refresh, the last being the one that shows a message.
bool MainActions::ManualRefreshMaterializedView(KorvaneMain &main)
{
    const TAdmObjectSpacePtr schema = main.openers().selectedOpenSchema(nullptr);
    const std::shared_ptr<SQLConnectionBase> connection = schema ? schema->sharedConnection() : nullptr;
    if (!connection || connection->serverType() != kServerTypeOracle)
        return false;
    // Each view is qualified by its own holder; other rows are left out.
    QStringList names;
    for (const TAdmObjectPtr &object :
         main.selection().GetSelectedAdmObjectsOfType(kTypeIdMaterializedView)) {
        auto *view = dynamic_cast<TAdmNamedObject *>(object.get());
        // This shared pointer keeps the holder alive for the raw pointer taken from it on the next
        // line, so it must stay a named variable.
        const TAdmObjectPtr holderObject = holderOf(*object);
        auto *holder = dynamic_cast<TAdmNamedObject *>(holderObject.get());
        if (!view || !holder)
            continue;
        // Holder and view are formatted one by one, each with its own context, and then joined: a
        // view TOTALS in SALES gives SALES.TOTALS if neither name needs special formatting.
        names << SmartFormatIdent(holder->name(), GetContextForEntity(holder).get()) + QLatin1Char('.') +
                     SmartFormatIdent(view->name(), GetContextForEntity(view).get());
    }
    if (names.isEmpty())
        return false;
    // Filled by reference from the worker and read right after, so the call has to wait for the
    // work to end.
    QString error;
    const WorkerWaitScope scope;
    WithConnectionOnWorker(*connection, [&] {
        connection->queryString(MaterializedViewRefreshBlock(names));
        // Read in the same piece of work as the query, before other work can replace the
        // connection's last error.
        error = connection->getLastErrorMessage();
    });
    if (error.isEmpty())
        return true;
    QMessageBox box(QMessageBox::Warning, Localized(QStringLiteral("error")), error, QMessageBox::NoButton,
                    main.mainWindow());
    box.setObjectName(QStringLiteral("refreshFailure"));
    // By default the box guesses whether a text is rich text; a server message with angle brackets
    // must appear as written.
    box.setTextFormat(Qt::PlainText);
    box.addButton(Localized(QStringLiteral("ok")), QMessageBox::AcceptRole);
    RunModal(&box);
    return false;
}

// Opens the data of the tables behind the selected logs, several in one call.
void MainActions::OpenMaterializedViewLog(KorvaneMain &main, QObject *sender)
{
    if (!main.selection().GetSelectedAdmObjectOfType(kTypeIdMaterializedViewLog))
        return;
    // Comes before the FindTable calls below, which look the log tables up by name.
    if (const TAdmObjectSpacePtr space = main.GetSelectedDatabase())
        space->GetTablesWithDetailsAndReloadCategories(false, false);
    // Has three outcomes: yes, no, or no choice made by the sender. The last reaches openTableData
    // as a null pointer; otherwise the pointer refers to this local, valid during the call.
    const std::optional<bool> blobTable = BlobTableChoiceOfSender(sender);
    QList<TAdmObjectPtr> tables;
    for (const TAdmObjectPtr &object :
         main.selection().GetSelectedAdmObjectsOfType(kTypeIdMaterializedViewLog)) {
        auto log = std::dynamic_pointer_cast<TAdmMaterializedViewLog>(object);
        // Each log is looked up in its own holder, under the table name derived from the log's
        // name. Logs without a holder or a matching table are left out.
        auto holder = log ? log->holder() : nullptr;
        if (const TAdmTablePtr table =
                holder ? holder->FindTable(MaterializedViewLogTableName(log->name())) : nullptr)
            tables << table;
    }
    main.openers().openTableData(tables, blobTable ? &*blobTable : nullptr);
}

void MainActions::OpenQueryLog(KorvaneMain &main, QObject *)
{
    // A missing preferences group, a missing key and an emptied setting all end as an empty string
    // here, and so lead to the default path.
    QString path = GetUserDefaultValue(1, QStringLiteral("preferences"))
                       .toMap()
                       .value(QStringLiteral("QueryLogPath"))
                       .toString();
    if (path.isEmpty())
        path = DefaultQueryLogPath();
    ShowQueryLog(path, main.mainWindow());
}
