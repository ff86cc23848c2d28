// Opening listed objects: the rows of tables and views in table data tabs, any object by its type
// id, and the design of views. Windows that other parts of the program register come through
// their openers (SelectionOpeners.h); without one the user is told so.

#include "mainwindow/OpenActions.h"

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/InstancePolicy.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TableDataOpener.h"
#include "mainwindow/TableDesignOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "mainwindow/commands/MainWindowCommands.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "model/EntityKinds.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/Localized.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"

#include <QApplication>
#include <QMessageBox>

namespace {

// Window classes not registered with the policy (no such window yet) always open anew.
bool ShouldCreateNewInstanceOfClass(const QString &className, const TAdmObject *object)
{
    // False means that an open window already stands for the object, so callers treat the request
    // as done and show no message.
    return ShouldCreateNewInstance(InstancePolicyClassNamed(className), object);
}

// The class of the tab a saved query opens in, as its kind's row names it.
QString queryTabClass()
{
    // The row is dereferenced untested, so the query kind must keep its entry among the Oracle
    // object kinds.
    return QString::fromLatin1(OracleObjectKindRowOf(kTypeIdQuery)->designer);
}

} // namespace

namespace {

// The passed object alone, else the selected ones.
template <typename T>
QList<TAdmObjectPtr> passedOrSelected(const std::shared_ptr<T> &passed,
                                      const QList<std::shared_ptr<T>> &selected)
{
    if (passed)
        return {passed};
    // Copies the typed pointers into a list of base pointers that share ownership. The list is
    // empty when nothing is selected, which OpenTable uses as its sign to try a profile.
    return {selected.cbegin(), selected.cend()};
}

} // namespace

// A passed table is opened alone and the selection is not read; otherwise all selected tables go
// to the opener in one call.
void OpenActions::OpenTable(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmTable> &table)
{
    const QList<TAdmObjectPtr> tables = passedOrSelected(table, table ? QList<std::shared_ptr<TAdmTable>>()
                                                                      : main.selection().GetSelectedTables());
    // Open on a selected import or export profile of the table list opens the profile.
    if (tables.isEmpty()) {
        OpenProfile(main, sender);
        return;
    }
    // The sender may carry a choice about large objects. A null pointer tells the opener that
    // there was none, which differs from a pointer to false. The pointer refers to this local, so
    // it holds only for the duration of the call.
    const std::optional<bool> blobTable = BlobTableChoiceOfSender(sender);
    main.openers().openTableData(tables, blobTable ? &*blobTable : nullptr);
}

// Falls back to a selected profile as OpenTable does, but finds out by asking for the single
// selected view before it collects the list.
void OpenActions::OpenView(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmView> &view)
{
    if (!view && !main.selection().GetSelectedView()) {
        OpenProfile(main, sender);
        return;
    }
    // Views keep the executor's large-object default whatever the sender.
    main.openers().openTableData(passedOrSelected(view, view ? QList<std::shared_ptr<TAdmView>>()
                                                             : main.selection().GetSelectedViews()),
                                 nullptr);
}

// With neither a passed nor a selected table, the command starts a new normal table; the null
// target leaves the choice of schema to the selection.
void OpenActions::DesignTable(KorvaneMain &main, QObject *, const std::shared_ptr<TAdmTable> &passed)
{
    const std::shared_ptr<TAdmTable> table = passed ? passed : main.selection().GetSelectedTable();
    if (!table) {
        NewTableWithType(main, kTableTypeNormal, nullptr);
        return;
    }
    // Tested ahead of the policy, so that without a designer the user gets the message and no open
    // window is searched for.
    if (!HasTableDesignOpener()) {
        main.openers().showWindowNotBuilt();
        return;
    }
    // An open designer of the table came to the front.
    const QString designer = QString::fromLatin1(OracleObjectKindRowOf(kTypeIdTable)->designer);
    // The message appears only when the policy asked for a new designer and the opener then
    // failed. If the policy declines, the right side is not evaluated and no second designer
    // opens.
    if (ShouldCreateNewInstanceOfClass(designer, table.get()) && !OpenTableDesign(table, false))
        main.openers().showWindowNotBuilt();
}

// Returns true only once the designer has opened; each path that returns false has already told
// the user why, so a caller need not add a message.
bool OpenActions::NewTableWithType(KorvaneMain &main, int tableType, const TAdmObjectPtr &target)
{
    // The cast also gives null for an open object space that is not a schema, which then ends in
    // the same message as having no open schema.
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(main.openers().selectedOpenSchema(target));
    if (!schema) {
        main.openers().showNoOpenedSchemaOnPostgreSQL();
        return false;
    }
    if (!HasTableDesignOpener()) {
        main.openers().showWindowNotBuilt();
        return false;
    }
    const std::shared_ptr<TAdmTable> table = TAdmTable::GetInstanceByContext(schema->sharedConnection());
    // The table is complete with holder, connection and type before it goes to the designer. The
    // true passed to OpenTableDesign marks it as new, where DesignTable passes false for an
    // existing one.
    table->setHolder(schema);
    table->setConnection(schema->sharedConnection());
    table->setTableTypeID(tableType);
    if (OpenTableDesign(table, true))
        return true;
    main.openers().showWindowNotBuilt();
    return false;
}

void OpenActions::OpenAdmObject(KorvaneMain &main, const TAdmObjectPtr &object, const TAdmObjectSpacePtr &)
{
    if (object)
        OpenAdmObjectOfType(main, object, GetTypeIdForEntity(object.get()));
}

// The route follows the passed type id, which need not be the object's own. The object must not be
// null for the routes that call performOpenAction, as they dereference it; OpenAdmObject filters
// null beforehand. On the wizard routes an object that is no profile becomes null, and the wizard
// then looks at the selection.
void OpenActions::OpenAdmObjectOfType(KorvaneMain &main, const TAdmObjectPtr &object, int typeId)
{
    switch (OpenRouteForTypeId(typeId)) {
    case OpenRoute::TableData:
        if (!HasTableDataOpener())
            main.openers().showWindowNotBuilt();
        else
            OpenTableData(object, nullptr, false);
        return;
    case OpenRoute::Nothing:
        return;
    case OpenRoute::ImportWizard:
        ImportWizard(main, &main, std::dynamic_pointer_cast<TAdmProfile>(object));
        return;
    case OpenRoute::ExportWizard:
        ExportWizard(main, &main, std::dynamic_pointer_cast<TAdmProfile>(object));
        return;
    case OpenRoute::SavedQuery:
        // A query already open in a tab (a double click on its tree row) brings that tab forward.
        if (auto query = std::dynamic_pointer_cast<TAdmQuery>(object);
            query && ShouldCreateNewInstanceOfClass(queryTabClass(), query.get()))
            main.openers().openQueryTab(query, kQueryTypeMaskRunOnOpen, nullptr);
        return;
    case OpenRoute::TablespaceProperties:
        MainActions::DesignObjectOfKind(main, kTypeIdTablespace, object);
        return;
    case OpenRoute::RoutineEditor:
        // The routine editor opens without asking the policy.
        if (!object->performOpenAction(&main) && !TAdmStoredProc::hasDesignerOpener())
            main.openers().showWindowNotBuilt();
        return;
    case OpenRoute::OpenAction:
        // A refused open action is answered with a beep, unlike the routine route above, which
        // shows a message when no designer is registered.
        if (!object->performOpenAction(&main))
            QApplication::beep();
        return;
    case OpenRoute::OpenActionIfDesignable:
        // The designable test comes first, so an object that fails it gets the beep without its
        // open action being run.
        if (!dynamic_cast<TAdmDesignableItem *>(object.get()) || !object->performOpenAction(&main))
            QApplication::beep();
        return;
    }
}

// Without a view this becomes the new-view command. Unlike DesignTable, it does not ask the
// instance policy here but hands the view straight to its opener.
void OpenActions::DesignView(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmView> &passed)
{
    const std::shared_ptr<TAdmView> view = passed ? passed : main.selection().GetSelectedView();
    if (!view) {
        NewView(main, sender);
        return;
    }
    if (!TAdmView::openDesignViewWithEntity(view))
        main.openers().showWindowNotBuilt();
}

namespace {

// Views and (on the servers that have them) routines need a server of at least these versions.
constexpr int32_t kFirstVersionWithViews = 50000;
constexpr int32_t kFirstVersionWithRoutines = 50000;

// A space without a connection counts as version 0 and therefore falls below any positive minimum.
int32_t versionOf(const TAdmObjectSpace &space)
{
    const std::shared_ptr<SQLConnectionBase> connection = space.sharedConnection();
    return connection ? connection->version : 0;
}

} // namespace

void OpenActions::NewView(KorvaneMain &main, QObject *, const TAdmObjectPtr &target)
{
    const TAdmObjectSpacePtr schema = main.openers().selectedOpenSchema(target);
    if (!schema) {
        main.openers().showNoOpenedSchemaOnPostgreSQL();
        return;
    }
    if (versionOf(*schema) <= kFirstVersionWithViews) {
        main.openers().showActionSheet(Localized(QStringLiteral("error")), QStringLiteral("viewNotSupported"),
                                       QStringLiteral("actionSheet"));
        return;
    }
    std::shared_ptr<TAdmView> view = TAdmView::GetInstanceByContext(schema->sharedConnection());
    view->initWithHolder(std::static_pointer_cast<TAdmSchema>(schema));
    // The opener takes only the view and no flag for a new one, so the view has to be marked as
    // new before it is handed over. DesignView uses the same opener with an unmarked view.
    if (auto *item = dynamic_cast<TAdmDesignableItemBase *>(view.get()))
        item->setAsNewDesignItem();
    if (!TAdmView::openDesignViewWithEntity(view))
        main.openers().showWindowNotBuilt();
}

// Opens the selected saved queries one after another, taking only objects whose exact class is
// TAdmQuery, which is what makes the static cast below valid.
void OpenActions::OpenQuery(KorvaneMain &main, QObject *)
{
    for (const TAdmObjectPtr &object : main.selection().selectedObjects(
             [](const TAdmObject &o) { return typeid(o) == typeid(TAdmQuery); })) {
        auto query = std::static_pointer_cast<TAdmQuery>(object);
        // A query that already has a tab is passed over and the loop goes on, but the first tab
        // that fails to open ends it. With three queries selected and the second failing, the
        // third is not tried.
        if (ShouldCreateNewInstanceOfClass(queryTabClass(), query.get()) &&
            !main.openers().openQueryTab(query, kQueryTypeMaskRunOnOpen, nullptr))
            return;
    }
}

// Opens the query with mask 0, where OpenQuery passes kQueryTypeMaskRunOnOpen, so designing a
// query does not ask for it to be run.
void OpenActions::DesignQuery(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmQuery> &passed)
{
    const std::shared_ptr<TAdmQuery> query = passed ? passed : main.selection().GetSelectedQuery();
    if (!query) {
        // The cast gives null when the sender is not a tab strip, and NewQueryFor then finds the
        // holder from the selection.
        main.NewQuery(qobject_cast<TabControlView *>(sender));
        return;
    }
    if (ShouldCreateNewInstanceOfClass(queryTabClass(), query.get()))
        main.openers().openQueryTab(query, 0, nullptr);
}

void KorvaneMain::NewQuery(TabControlView *strip)
{
    OpenActions::NewQueryFor(*this, strip, nullptr);
}

// Looks for the new query's holder in a fixed order: the document selected in the strip, the
// passed holder, the selected database, the selected server. A later source is asked only while
// the earlier ones gave nothing, so a strip's document wins over a different selection in the main
// window.
void OpenActions::NewQueryFor(KorvaneMain &main, TabControlView *strip, const TAdmObjectPtr &passedHolder)
{
    // From a tab window's add button the query goes where that window's selected document works.
    TAdmObjectPtr holder;
    if (strip && strip->tabView())
        if (KRVWindowController *document = WindowControllerOfTab(strip->tabView()->selectedTabViewItem()))
            holder = document->documentHolder();
    // Only an object space is accepted here. A passed server becomes null in the cast, and the
    // search goes on with the selection.
    if (!holder)
        holder = std::dynamic_pointer_cast<TAdmObjectSpace>(passedHolder);
    if (!holder)
        holder = main.GetSelectedDatabase(false, false);
    if (!holder)
        holder = main.GetSelectedServer();
    if (!holder) {
        main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                       QStringLiteral("msgSelectConnFirst"), QStringLiteral("actionSheet"));
        return;
    }
    // The holder may be a space or a server, so both casts are tried and each check applies only
    // to the one that succeeded. A holder that is neither passes without an activity check.
    auto *space = dynamic_cast<TAdmObjectSpace *>(holder.get());
    auto *server = dynamic_cast<TAdmServer *>(holder.get());
    if ((space && !space->Active()) || (server && !server->Active())) {
        // A closed space asks the user to open the database, a closed server to choose a
        // connection.
        main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                       space ? QStringLiteral("msgOpenDatabaseFirst")
                                             : QStringLiteral("msgSelectConnFirst"),
                                       QStringLiteral("actionSheet"));
        return;
    }
    auto query = std::make_shared<TAdmQuery>();
    query->init();
    // The query gets its holder and an empty name before the tab opens; the strip is passed along
    // so the opener knows which one asked.
    query->setHolder(holder);
    query->setName(QString());
    main.openers().openQueryTab(query, 0, strip);
}

// Prepares an unsaved routine, or a trigger function when isTrigger is set, and lets its own new
// action open the editor. Missing schema, inactive server and too old a version each end with a
// message before the routine is created.
void OpenActions::NewAbstractFunction(KorvaneMain &main, QObject *, bool isTrigger,
                                      const TAdmObjectPtr &target)
{
    const auto passedSchema = std::dynamic_pointer_cast<TAdmSchema>(target);
    const TAdmObjectSpacePtr schema = main.openers().selectedOpenSchema(target);
    if (!schema) {
        main.openers().showNoOpenedSchemaOnPostgreSQL();
        return;
    }
    // A passed schema brings its own server, so the selection in the tree cannot pair the routine
    // with another connection. Without one, the selected server is used.
    const TAdmServerPtr server = passedSchema ? schema->sharedServer() : main.GetSelectedServer();
    if (!server || !server->Active()) {
        main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                       QStringLiteral("msgSelectConnFirst"), QStringLiteral("actionSheet"));
        return;
    }
    // The version matters only for the MySQL family: 40100 is refused and 50000 passes. A schema
    // without a connection counts as 0 and is refused too.
    if (IsMySQLFamily(server->serverType()) && versionOf(*schema) < kFirstVersionWithRoutines) {
        main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                       QStringLiteral("storedProcNotSupported"),
                                       QStringLiteral("actionSheet"));
        return;
    }
    // The flag is inverted on the way: GetInstanceByContext receives true for an ordinary routine
    // and false for a trigger function.
    const std::shared_ptr<TAdmStoredProc> routine =
        TAdmStoredProc::GetInstanceByContext(schema->sharedConnection(), !isTrigger);
    routine->setHolder(schema);
    // On Oracle a new routine starts as a PROCEDURE; on other servers the type is left as the new
    // instance has it.
    if (server->serverType() == kServerTypeOracle)
        routine->setProcedureType(QStringLiteral("PROCEDURE"));
    routine->setServer(server);
    routine->setDb(schema->name());
    // The message needs both a failed action and no registered designer. A failure with a designer
    // registered adds no message here.
    if (!routine->performNewAction(&main) && !TAdmStoredProc::hasDesignerOpener())
        main.openers().showWindowNotBuilt();
}

void OpenActions::DesignAbstractFunction(KorvaneMain &main, QObject *sender, bool isTrigger,
                                         const std::shared_ptr<TAdmStoredProc> &passed)
{
    // Only when nothing is passed and nothing is selected does the design command turn into
    // creating a new routine.
    if (!passed && !main.selection().GetSelectedStoredProc(isTrigger)) {
        NewAbstractFunction(main, sender, isTrigger);
        return;
    }
    // A passed routine is designed alone; otherwise the design action runs on all routines that
    // selectedRoutines returns, not just the one found by the test above.
    main.openers().runOnRoutines(passed ? QList<std::shared_ptr<TAdmStoredProc>>{passed}
                                        : main.openers().selectedRoutines(isTrigger),
                                 &TAdmObject::performDesignAction);
}

// Trigger functions are deleted only on a PostgreSQL server; with another server or none selected,
// the call does nothing.
void OpenActions::DeleteAbstractFunction(KorvaneMain &main, QObject *, bool isTrigger)
{
    if (!isTrigger) {
        EntityActions::DeleteEntitiesForTag(main, 3004);
        return;
    }
    const TAdmServerPtr server = main.GetSelectedServer();
    if (server && server->serverType() == kServerTypePostgreSQL)
        EntityActions::DeleteEntitiesForTag(main, 3018);
}

void OpenActions::ExecuteAbstractFunction(KorvaneMain &main, QObject *, bool isTrigger)
{
    // The single-selection test guards the call, so without a selected routine nothing runs and no
    // message is shown.
    if (main.selection().GetSelectedStoredProc(isTrigger))
        main.openers().runOnRoutines(main.openers().selectedRoutines(isTrigger),
                                     &TAdmObject::performExecuteAction);
}

void OpenActions::DebugAbstractFunction(KorvaneMain &main, QObject *, bool isTrigger)
{
    // Trigger functions are never debugged; a routine debugs in its designer, which it opens itself.
    if (!isTrigger && main.selection().GetSelectedStoredProc(false))
        main.openers().runOnRoutines(main.openers().selectedRoutines(false), &TAdmObject::performDebugAction);
}

namespace {

// Import profiles list with tables, views and materialized views under their own type ids.
bool isImportProfileType(int typeId)
{
    return typeId == kTypeIdImportProfile || typeId == kTypeIdViewImportProfile ||
           typeId == kTypeIdMaterializedViewImportProfile || typeId == kTypeIdTableImportProfile;
}

bool isExportProfileType(int typeId)
{
    return typeId == kTypeIdTableExportProfile || typeId == kTypeIdViewExportProfile ||
           typeId == kTypeIdMaterializedViewExportProfile || typeId == kTypeIdQueryExportProfile;
}

} // namespace

// Hands the profile on to the wizard, so the wizard works with the one examined here and does not
// read the selection again. A profile of neither group is ignored.
void OpenActions::OpenProfile(KorvaneMain &main, QObject *sender)
{
    const std::shared_ptr<TAdmProfile> profile = main.selection().GetSelectedProfile();
    if (!profile)
        return;
    const int typeId = GetTypeIdForEntity(profile.get());
    if (isImportProfileType(typeId))
        ImportWizard(main, sender, profile);
    else if (isExportProfileType(typeId))
        ExportWizard(main, sender, profile);
}

// A profile has no list of its own, so refreshing it reloads the list it appears in. The plain
// import profile goes with the tables, and a type without a case reloads nothing.
void OpenActions::RefreshProfile(KorvaneMain &main, QObject *sender)
{
    const std::shared_ptr<TAdmProfile> profile = main.selection().GetSelectedProfile();
    if (!profile)
        return;
    switch (GetTypeIdForEntity(profile.get())) {
    case kTypeIdImportProfile:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        main.RefreshTable(sender);
        return;
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        main.RefreshView(sender);
        return;
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdMaterializedViewExportProfile:
        main.RefreshMaterializedView(sender);
        return;
    case kTypeIdQueryExportProfile:
        main.RefreshQuery(sender);
        return;
    default:
        return;
    }
}

namespace {

TransferWizardRequest profileRequest(bool exporting, const std::shared_ptr<TAdmProfile> &profile)
{
    TransferWizardRequest request;
    request.exporting = exporting;
    request.profile = profile;
    return request;
}

} // namespace

namespace {

// Returns true when the profile fits the direction, even if its wizard was already open and no new
// one was made. False tells the caller to start from the selected objects instead. A passed
// profile of the wrong direction also gives false, without a second look at the selected profile.
bool openSavedProfile(KorvaneMain &main, bool exporting, const std::shared_ptr<TAdmProfile> &passed)
{
    std::shared_ptr<TAdmProfile> profile = passed ? passed : main.selection().GetSelectedProfile();
    // The type id is read only when there is a profile, so an empty selection does not dereference
    // null.
    const int typeId = profile ? GetTypeIdForEntity(profile.get()) : 0;
    if (!(exporting ? isExportProfileType(typeId) : isImportProfileType(typeId)))
        return false;
    if (ShouldCreateNewInstanceOfClass(QLatin1String(exporting ? kExportWizardClass : kImportWizardClass),
                                       profile.get()))
        main.openers().openTransferWizard(profileRequest(exporting, profile));
    return true;
}

} // namespace

// A fitting import profile wins over selected tables. Otherwise the wizard starts from the tables,
// and an export profile that happens to be selected is disregarded.
void OpenActions::ImportWizard(KorvaneMain &main, QObject *, const std::shared_ptr<TAdmProfile> &passed)
{
    if (openSavedProfile(main, false, passed))
        return;
    const QList<std::shared_ptr<TAdmTable>> tables = main.selection().GetSelectedTables();
    // The first table's holder is the target for the whole import. With no table selected the
    // target is null and the list empty.
    main.openers().importInto(tables.isEmpty() ? nullptr : tables.first()->holder(), tables);
}

// Takes only the holder from the selected views; the list of target tables stays empty because
// views are not tables.
void OpenActions::ImportWizardForView(KorvaneMain &main, QObject *)
{
    const QList<std::shared_ptr<TAdmView>> views = main.selection().GetSelectedViews();
    main.openers().importInto(views.isEmpty() ? nullptr : views.first()->holder(), {});
}

// Tries a saved export profile first and only then goes by the selected type. An object type and
// its group lead to the same export, and types without a case do nothing.
void OpenActions::ExportWizard(KorvaneMain &main, QObject *sender, const std::shared_ptr<TAdmProfile> &passed)
{
    if (openSavedProfile(main, true, passed))
        return;
    switch (main.selectedType()) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        ExportWizardForTable(main, sender);
        return;
    case kTypeIdView:
    case kTypeIdViewGroup:
        ExportWizardForView(main, sender);
        return;
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        ExportWizardForQuery(main, sender);
        return;
    case kTypeIdMaterializedView:
        ExportWizardForMaterializedView(main, sender);
        return;
    default:
        return;
    }
}

void OpenActions::ExportWizardForTable(KorvaneMain &main, QObject *)
{
    if (const std::shared_ptr<TAdmTable> table = main.selection().GetSelectedTable())
        main.openers().exportObject(table, table->holder(), kTypeIdTable);
}

// Needs an open schema as well as a selected view, whereas the table export asks only for the
// table.
void OpenActions::ExportWizardForView(KorvaneMain &main, QObject *)
{
    if (!main.openers().selectedOpenSchema(nullptr))
        return;
    if (const std::shared_ptr<TAdmView> view = main.selection().GetSelectedView())
        main.openers().exportObject(view, view->holder(), kTypeIdView);
}

void OpenActions::ExportWizardForMaterializedView(KorvaneMain &main, QObject *)
{
    const TAdmObjectSpacePtr schema = main.openers().selectedOpenSchema(nullptr);
    // The connection is tested before its server type is read, and servers other than Oracle are
    // turned away without a message.
    if (!schema || !schema->sharedConnection() ||
        schema->sharedConnection()->serverType() != kServerTypeOracle)
        return;
    // The holder passed on is the selected database, where the table, view and query exports use
    // the object's own holder.
    if (const TAdmObjectPtr view = main.selection().GetSelectedAdmObjectOfType(kTypeIdMaterializedView))
        main.openers().exportObject(view, main.GetSelectedDatabase(), kTypeIdMaterializedView);
}

void OpenActions::ExportWizardForQuery(KorvaneMain &main, QObject *)
{
    const std::shared_ptr<TAdmQuery> query = main.selection().GetSelectedQuery();
    if (!query)
        return;
    const TAdmObjectSpacePtr space = main.GetSelectedDatabase(false, false);
    const TAdmServerPtr server = main.GetSelectedServer();
    // A selected database decides alone: if it is closed, the export stops even when its server is
    // active. The server is consulted only when no database is selected.
    const bool open = space ? space->Active() : server && server->Active();
    if (open)
        main.openers().exportObject(query, query->holder(), kTypeIdQuery);
}
