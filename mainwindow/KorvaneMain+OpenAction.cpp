// Opening listed objects: the rows of tables and views in table data tabs, any object by its type
// id, and the design of views. Windows that other parts of the program register come through
// their openers (SelectionOpeners.h); without one the user is told so.

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/SQLConnectionBase.h"
#include "mainwindow/InstancePolicy.h"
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
    // A false answer means that no new window is wanted, so callers open nothing and show no
    // message.
    return ShouldCreateNewInstance(InstancePolicyClassNamed(className), object);
}

} // namespace

namespace {

// The passed object alone, else the selected ones.
template <typename T>
QList<TAdmObjectPtr> passedOrSelected(const std::shared_ptr<T> &passed,
                                      const QList<std::shared_ptr<T>> &selected)
{
    // A passed object wins over the selection, and the result may be empty only when nothing was
    // passed. Both forms turn the typed pointers into TAdmObjectPtr, so tables and views can share
    // openTableData.
    if (passed)
        return {passed};
    return {selected.cbegin(), selected.cend()};
}

} // namespace

void KorvaneMainOpenActions::OpenTable(QObject *sender, const std::shared_ptr<TAdmTable> &table)
{
    // With a table passed, an empty list stands in for the selection, so the selection is not
    // asked at all.
    const QList<TAdmObjectPtr> tables =
        passedOrSelected(table, table ? QList<std::shared_ptr<TAdmTable>>() : m_main.GetSelectedTables());
    // Open on a selected import or export profile of the table list opens the profile.
    if (tables.isEmpty()) {
        OpenProfile(sender);
        return;
    }
    // Empty when the sender makes no choice about large objects, which is passed on as null. The
    // pointer refers to this local value, which lives until the call has returned.
    const std::optional<bool> blobTable = BlobTableChoiceOfSender(sender);
    m_main.openers().openTableData(tables, blobTable ? &*blobTable : nullptr);
}

void KorvaneMainOpenActions::OpenView(QObject *sender, const std::shared_ptr<TAdmView> &view)
{
    // Only when no view is passed or selected can the row be a profile; OpenProfile does nothing
    // if it is not one.
    if (!view && !m_main.GetSelectedView()) {
        OpenProfile(sender);
        return;
    }
    // Views keep the executor's large-object default whatever the sender.
    m_main.openers().openTableData(
        passedOrSelected(view, view ? QList<std::shared_ptr<TAdmView>>() : m_main.GetSelectedViews()),
        nullptr);
}

// Opens the designer for the passed table, else for the selected one. With neither, it starts a
// new table of the normal type.
void KorvaneMainOpenActions::DesignTable(QObject *, const std::shared_ptr<TAdmTable> &passed)
{
    const std::shared_ptr<TAdmTable> table = passed ? passed : m_main.GetSelectedTable();
    if (!table) {
        NewTableWithType(kTableTypeNormal, nullptr);
        return;
    }
    // Tested before the policy is asked, so that without an opener the user is told at once.
    if (!HasTableDesignOpener()) {
        m_main.openers().showWindowNotBuilt();
        return;
    }
    // An open designer of the table came to the front.
    const QString designer = QString::fromLatin1(OracleObjectKindRowOf(kTypeIdTable)->designer);
    // The order matters: OpenTableDesign runs only if the policy wants a new window, and the
    // message appears only if that opening then fails. A designer already open gives neither.
    if (ShouldCreateNewInstanceOfClass(designer, table.get()) && !OpenTableDesign(table, false))
        m_main.openers().showWindowNotBuilt();
}

// Opens the designer on a new table in the target's schema, or in the selected one. It returns
// true only when the designer opened; each failure shows its message before returning false.
bool KorvaneMainOpenActions::NewTableWithType(int tableType, const TAdmObjectPtr &target)
{
    // An open object space that is not a TAdmSchema becomes null here and is treated like no open
    // schema.
    const auto schema = std::dynamic_pointer_cast<TAdmSchema>(m_main.openers().selectedOpenSchema(target));
    if (!schema) {
        m_main.openers().showNoOpenedSchemaOnPostgreSQL();
        return false;
    }
    if (!HasTableDesignOpener()) {
        m_main.openers().showWindowNotBuilt();
        return false;
    }
    // The table is made for the schema's connection and gets its holder, connection and type
    // before the designer sees it. The true passed to OpenTableDesign marks it as new, where
    // DesignTable passes false.
    const std::shared_ptr<TAdmTable> table = TAdmTable::GetInstanceByContext(schema->sharedConnection());
    table->setHolder(schema);
    table->setConnection(schema->sharedConnection());
    table->setTableTypeID(tableType);
    if (OpenTableDesign(table, true))
        return true;
    m_main.openers().showWindowNotBuilt();
    return false;
}

// Derives the type id from the object itself; a null object does nothing. The second parameter is
// not used.
void KorvaneMainOpenActions::OpenAdmObject(const TAdmObjectPtr &object, const TAdmObjectSpacePtr &)
{
    if (object)
        OpenAdmObjectOfType(object, GetTypeIdForEntity(object.get()));
}

// Opens an object along the route its type id stands for. The id alone picks the route, so it must
// fit the object. The routine and open action routes call the object directly and need it to be
// non-null.
void KorvaneMainOpenActions::OpenAdmObjectOfType(const TAdmObjectPtr &object, int typeId)
{
    switch (OpenRouteForTypeId(typeId)) {
    case OpenRoute::TableData:
        if (!HasTableDataOpener())
            m_main.openers().showWindowNotBuilt();
        else
            OpenTableData(object, nullptr, false);
        return;
    case OpenRoute::Nothing:
        return;
    case OpenRoute::ImportWizard:
        // A profile takes the saved profile path in ImportWizard. Should the cast give null,
        // ImportWizard goes by the selection instead.
        ImportWizard(&m_main, std::dynamic_pointer_cast<TAdmProfile>(object));
        return;
    case OpenRoute::ExportWizard:
        ExportWizard(&m_main, std::dynamic_pointer_cast<TAdmProfile>(object));
        return;
    case OpenRoute::SavedQuery:
        // The flag makes the saved query run as it opens, whereas DesignQuery passes 0 and opens
        // it for editing only.
        if (auto query = std::dynamic_pointer_cast<TAdmQuery>(object))
            m_main.openers().openQueryTab(query, kQueryTypeMaskRunOnOpen, nullptr);
        return;
    case OpenRoute::TablespaceProperties:
        m_main.DesignObjectOfKind(kTypeIdTablespace, object);
        return;
    case OpenRoute::RoutineEditor:
        // The routine editor opens without asking the policy.
        if (!object->performOpenAction(&m_main) && !TAdmStoredProc::hasDesignerOpener())
            m_main.openers().showWindowNotBuilt();
        return;
    case OpenRoute::OpenAction:
        // An object that has no open action to perform answers false, and the user hears a beep.
        if (!object->performOpenAction(&m_main))
            QApplication::beep();
        return;
    case OpenRoute::OpenActionIfDesignable:
        // The class is tested first, so an object that is not designable beeps without its open
        // action being tried.
        if (!dynamic_cast<TAdmDesignableItem *>(object.get()) || !object->performOpenAction(&m_main))
            QApplication::beep();
        return;
    }
}

// Designs the passed view, else the selected one. With neither, it starts a new view, just as
// DesignTable does for tables.
void KorvaneMainOpenActions::DesignView(QObject *sender, const std::shared_ptr<TAdmView> &passed)
{
    const std::shared_ptr<TAdmView> view = passed ? passed : m_main.GetSelectedView();
    if (!view) {
        NewView(sender);
        return;
    }
    if (!TAdmView::openDesignViewWithEntity(view))
        m_main.openers().showWindowNotBuilt();
}

namespace {

// Views and (on the servers that have them) routines need a server of at least these versions.
constexpr int32_t kFirstVersionWithViews = 50000;
constexpr int32_t kFirstVersionWithRoutines = 50000;

// Without a connection the version counts as 0, which lies below both minimum versions, so such a
// schema is refused.
int32_t versionOf(const TAdmObjectSpace &space)
{
    const std::shared_ptr<SQLConnectionBase> connection = space.sharedConnection();
    return connection ? connection->version : 0;
}

} // namespace

// Creates a view in the target's schema, or in the selected one, and opens its designer. An open
// schema and a recent enough server are checked first, so nothing is created when either check
// stops it.
void KorvaneMainOpenActions::NewView(QObject *, const TAdmObjectPtr &target)
{
    const TAdmObjectSpacePtr schema = m_main.openers().selectedOpenSchema(target);
    if (!schema) {
        m_main.openers().showNoOpenedSchemaOnPostgreSQL();
        return;
    }
    if (versionOf(*schema) <= kFirstVersionWithViews) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         QStringLiteral("viewNotSupported"), QStringLiteral("actionSheet"));
        return;
    }
    // The view gets its holder first and is then marked as a new design item. Both must be done
    // before the designer opens, since it works from the object it is handed.
    std::shared_ptr<TAdmView> view = TAdmView::GetInstanceByContext(schema->sharedConnection());
    view->initWithHolder(std::static_pointer_cast<TAdmSchema>(schema));
    if (auto *item = dynamic_cast<TAdmDesignableItemBase *>(view.get()))
        item->setAsNewDesignItem();
    if (!TAdmView::openDesignViewWithEntity(view))
        m_main.openers().showWindowNotBuilt();
}

void KorvaneMainOpenActions::OpenQuery(QObject *)
{
    // The exact type is compared, so objects of classes derived from TAdmQuery are left out. That
    // also makes the static cast below hold.
    for (const TAdmObjectPtr &object :
         m_main.selectedObjects([](const TAdmObject &o) { return typeid(o) == typeid(TAdmQuery); })) {
        auto query = std::static_pointer_cast<TAdmQuery>(object);
        // A query the policy does not want opened again is passed over and the loop goes on. The
        // first tab that fails to open ends it, so the remaining queries are not tried.
        if (ShouldCreateNewInstanceOfClass(QStringLiteral("QueryView"), query.get()) &&
            !m_main.openers().openQueryTab(query, kQueryTypeMaskRunOnOpen, nullptr))
            return;
    }
}

void KorvaneMainOpenActions::DesignQuery(QObject *sender, const std::shared_ptr<TAdmQuery> &passed)
{
    const std::shared_ptr<TAdmQuery> query = passed ? passed : m_main.GetSelectedQuery();
    if (!query) {
        // The sender counts only if it is a tab strip, as when its add button was pressed. Any
        // other sender becomes null, and the new query then takes its holder from the selection.
        m_main.NewQuery(qobject_cast<TabControlView *>(sender));
        return;
    }
    if (ShouldCreateNewInstanceOfClass(QStringLiteral("QueryView"), query.get()))
        m_main.openers().openQueryTab(query, 0, nullptr);
}

void KorvaneMain::NewQuery(TabControlView *strip)
{
    NewQueryFor(strip, nullptr);
}

// Finds where a new query belongs and opens an empty one there. The candidates are tried from the
// closest to the widest: the strip's document, the passed object space, the selected database, the
// selected server. The first one found is used even if it is closed.
void KorvaneMainOpenActions::NewQueryFor(TabControlView *strip, const TAdmObjectPtr &passedHolder)
{
    // From a tab window's add button the query goes where that window's selected document works.
    TAdmObjectPtr holder;
    if (strip && strip->tabView())
        if (KRVWindowController *document = WindowControllerOfTab(strip->tabView()->selectedTabViewItem()))
            holder = document->documentHolder();
    // The cast drops a passed holder that is not an object space, so the selection decides
    // instead.
    if (!holder)
        holder = std::dynamic_pointer_cast<TAdmObjectSpace>(passedHolder);
    if (!holder)
        holder = m_main.GetSelectedDatabase(false, false);
    if (!holder)
        holder = m_main.GetSelectedServer();
    if (!holder) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         QStringLiteral("msgSelectConnFirst"), QStringLiteral("actionSheet"));
        return;
    }
    // These casts tell which kind of holder was found, since each kind has its own Active and its
    // own message. A holder that is neither passes without an activity check.
    auto *space = dynamic_cast<TAdmObjectSpace *>(holder.get());
    auto *server = dynamic_cast<TAdmServer *>(holder.get());
    // A closed database asks the user to open it, while a closed server asks for a connection. A
    // closed holder ends the call; no wider candidate is tried in its place.
    if ((space && !space->Active()) || (server && !server->Active())) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         space ? QStringLiteral("msgOpenDatabaseFirst")
                                               : QStringLiteral("msgSelectConnFirst"),
                                         QStringLiteral("actionSheet"));
        return;
    }
    // The query is initialised, given its holder and left with an empty name before the tab opens.
    // No run flag is passed, as there is no text to run yet.
    auto query = std::make_shared<TAdmQuery>();
    query->init();
    query->setHolder(holder);
    query->setName(QString());
    m_main.openers().openQueryTab(query, 0, strip);
}

// Creates a routine, or a trigger function with isTrigger, and starts its design. Schema, server
// and version are checked in that order, and each refusal shows its own message.
void KorvaneMainOpenActions::NewAbstractFunction(QObject *, bool isTrigger, const TAdmObjectPtr &target)
{
    const auto passedSchema = std::dynamic_pointer_cast<TAdmSchema>(target);
    const TAdmObjectSpacePtr schema = m_main.openers().selectedOpenSchema(target);
    if (!schema) {
        m_main.openers().showNoOpenedSchemaOnPostgreSQL();
        return;
    }
    // For a passed schema the server is the schema's own, because the selection may stand on
    // another connection. Otherwise the selected server is used.
    const TAdmServerPtr server = passedSchema ? schema->sharedServer() : m_main.GetSelectedServer();
    if (!server || !server->Active()) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         QStringLiteral("msgSelectConnFirst"), QStringLiteral("actionSheet"));
        return;
    }
    // Only servers of the MySQL family are held to a minimum version: 49999 is refused and 50000
    // passes. Other servers go on whatever their version.
    if (IsMySQLFamily(server->serverType()) && versionOf(*schema) < kFirstVersionWithRoutines) {
        m_main.openers().showActionSheet(Localized(QStringLiteral("error")),
                                         QStringLiteral("storedProcNotSupported"),
                                         QStringLiteral("actionSheet"));
        return;
    }
    // The factory is given the opposite of isTrigger, so its flag is true for an ordinary routine.
    const std::shared_ptr<TAdmStoredProc> routine =
        TAdmStoredProc::GetInstanceByContext(schema->sharedConnection(), !isTrigger);
    routine->setHolder(schema);
    // On Oracle the routine starts out as a procedure; on other servers the type is left as the
    // factory set it.
    if (server->serverType() == kServerTypeOracle)
        routine->setProcedureType(QStringLiteral("PROCEDURE"));
    routine->setServer(server);
    routine->setDb(schema->name());
    // The message needs both conditions: the new action failed and no designer is registered. If a
    // designer exists, a failed action stays without this message.
    if (!routine->performNewAction(&m_main) && !TAdmStoredProc::hasDesignerOpener())
        m_main.openers().showWindowNotBuilt();
}

void KorvaneMainOpenActions::DesignAbstractFunction(QObject *sender, bool isTrigger,
                                                    const std::shared_ptr<TAdmStoredProc> &passed)
{
    // The single selected routine is only a test for whether there is anything to design. Without
    // one, a new routine of the same sort is started.
    if (!passed && !m_main.GetSelectedStoredProc(isTrigger)) {
        NewAbstractFunction(sender, isTrigger);
        return;
    }
    // A passed routine is designed alone; otherwise the action runs on all selected routines of
    // the sort that isTrigger names.
    m_main.openers().runOnRoutines(passed ? QList<std::shared_ptr<TAdmStoredProc>>{passed}
                                          : m_main.openers().selectedRoutines(isTrigger),
                                   &TAdmObject::performDesignAction);
}

// Hands the deletion to the window under the tag of the entity kind. Trigger functions are deleted
// only on a PostgreSQL server; on any other, or without a server, the call does nothing.
void KorvaneMainOpenActions::DeleteAbstractFunction(QObject *, bool isTrigger)
{
    if (!isTrigger) {
        m_main.DeleteEntitiesForTag(3004);
        return;
    }
    const TAdmServerPtr server = m_main.GetSelectedServer();
    if (server && server->serverType() == kServerTypePostgreSQL)
        m_main.DeleteEntitiesForTag(3018);
}

// Runs the execute action on the selected routines of the given sort and does nothing when none is
// selected.
void KorvaneMainOpenActions::ExecuteAbstractFunction(QObject *, bool isTrigger)
{
    if (m_main.GetSelectedStoredProc(isTrigger))
        m_main.openers().runOnRoutines(m_main.openers().selectedRoutines(isTrigger),
                                       &TAdmObject::performExecuteAction);
}

void KorvaneMainOpenActions::DebugAbstractFunction(QObject *, bool isTrigger)
{
    // Trigger functions are never debugged; a routine debugs in its designer, which it opens itself.
    if (!isTrigger && m_main.GetSelectedStoredProc(false))
        m_main.openers().runOnRoutines(m_main.openers().selectedRoutines(false),
                                       &TAdmObject::performDebugAction);
}

namespace {

// Import profiles list with tables, views and materialized views under their own type ids.
bool isImportProfileType(int typeId)
{
    // No id appears both here and in isExportProfileType, so a profile has one direction at most.
    // Queries have an export id only.
    return typeId == kTypeIdImportProfile || typeId == kTypeIdViewImportProfile ||
           typeId == kTypeIdMaterializedViewImportProfile || typeId == kTypeIdTableImportProfile;
}

bool isExportProfileType(int typeId)
{
    return typeId == kTypeIdTableExportProfile || typeId == kTypeIdViewExportProfile ||
           typeId == kTypeIdMaterializedViewExportProfile || typeId == kTypeIdQueryExportProfile;
}

} // namespace

// Opens the selected profile in the wizard for its direction. OpenTable and OpenView come here
// when their own selection is empty, so having no profile is a normal case and ends quietly.
void KorvaneMainOpenActions::OpenProfile(QObject *sender)
{
    const std::shared_ptr<TAdmProfile> profile = m_main.GetSelectedProfile();
    if (!profile)
        return;
    const int typeId = GetTypeIdForEntity(profile.get());
    if (isImportProfileType(typeId))
        ImportWizard(sender, profile);
    else if (isExportProfileType(typeId))
        ExportWizard(sender, profile);
}

// Refreshes the list in which the selected profile is shown, since profiles are listed with the
// objects they belong to.
void KorvaneMainOpenActions::RefreshProfile(QObject *sender)
{
    const std::shared_ptr<TAdmProfile> profile = m_main.GetSelectedProfile();
    if (!profile)
        return;
    switch (GetTypeIdForEntity(profile.get())) {
    // The plain import profile is grouped with the table profiles and refreshes the table list.
    case kTypeIdImportProfile:
    case kTypeIdTableExportProfile:
    case kTypeIdTableImportProfile:
        m_main.RefreshTable(sender);
        return;
    case kTypeIdViewImportProfile:
    case kTypeIdViewExportProfile:
        m_main.RefreshView(sender);
        return;
    case kTypeIdMaterializedViewImportProfile:
    case kTypeIdMaterializedViewExportProfile:
        m_main.RefreshMaterializedView(sender);
        return;
    case kTypeIdQueryExportProfile:
        m_main.RefreshQuery(sender);
        return;
    default:
        return;
    }
}

namespace {

// Fills in only the direction and the profile; the other fields of the request keep their
// defaults.
TransferWizardRequest profileRequest(bool exporting, const std::shared_ptr<TAdmProfile> &profile)
{
    TransferWizardRequest request;
    request.exporting = exporting;
    request.profile = profile;
    return request;
}

} // namespace

// Handles the case where a saved profile decides what the wizard does. True means such a profile
// of the asked direction was found, and the caller must stop. False means it should go on with the
// selected objects.
bool KorvaneMainOpenActions::openSavedProfile(bool exporting, const std::shared_ptr<TAdmProfile> &passed)
{
    std::shared_ptr<TAdmProfile> profile = passed ? passed : m_main.GetSelectedProfile();
    // 0 stands for having no profile, which then fails the direction test like a profile of the
    // other direction.
    const int typeId = profile ? GetTypeIdForEntity(profile.get()) : 0;
    if (!(exporting ? isExportProfileType(typeId) : isImportProfileType(typeId)))
        return false;
    // An open wizard for this profile is not opened twice, yet the result is still true, so the
    // caller does not start a second wizard from the selection.
    if (ShouldCreateNewInstanceOfClass(
            exporting ? QStringLiteral("ExportWizard") : QStringLiteral("ImportWizard"), profile.get()))
        m_main.openers().openTransferWizard(profileRequest(exporting, profile));
    return true;
}

void KorvaneMainOpenActions::ImportWizard(QObject *, const std::shared_ptr<TAdmProfile> &passed)
{
    if (openSavedProfile(false, passed))
        return;
    // Without an import profile the selected tables become the targets, and the first one's holder
    // is the place to import into. With none selected, importInto gets a null holder and an empty
    // list.
    const QList<std::shared_ptr<TAdmTable>> tables = m_main.GetSelectedTables();
    m_main.openers().importInto(tables.isEmpty() ? nullptr : tables.first()->holder(), tables);
}

void KorvaneMainOpenActions::ImportWizardForView(QObject *)
{
    const QList<std::shared_ptr<TAdmView>> views = m_main.GetSelectedViews();
    // The views serve only to find the holder. No target tables are passed, because the selection
    // contains views.
    m_main.openers().importInto(views.isEmpty() ? nullptr : views.first()->holder(), {});
}

// Opens a saved export profile if one is passed or selected, otherwise exports the selected object
// of the listed kind. An import profile does not stop it, since openSavedProfile then returns
// false.
void KorvaneMainOpenActions::ExportWizard(QObject *sender, const std::shared_ptr<TAdmProfile> &passed)
{
    if (openSavedProfile(true, passed))
        return;
    // An object kind and its group share a wizard; materialized views have a single id. For any
    // other listed kind nothing opens.
    switch (m_main.selectedType()) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        ExportWizardForTable(sender);
        return;
    case kTypeIdView:
    case kTypeIdViewGroup:
        ExportWizardForView(sender);
        return;
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        ExportWizardForQuery(sender);
        return;
    case kTypeIdMaterializedView:
        ExportWizardForMaterializedView(sender);
        return;
    default:
        return;
    }
}

void KorvaneMainOpenActions::ExportWizardForTable(QObject *)
{
    // Takes one table and hands over its own holder. With no table selected nothing happens.
    if (const std::shared_ptr<TAdmTable> table = m_main.GetSelectedTable())
        m_main.openers().exportObject(table, table->holder(), kTypeIdTable);
}

void KorvaneMainOpenActions::ExportWizardForView(QObject *)
{
    // Views are exported only from an open schema, so this is checked before the selected view is
    // asked for.
    if (!m_main.openers().selectedOpenSchema(nullptr))
        return;
    if (const std::shared_ptr<TAdmView> view = m_main.GetSelectedView())
        m_main.openers().exportObject(view, view->holder(), kTypeIdView);
}

void KorvaneMainOpenActions::ExportWizardForMaterializedView(QObject *)
{
    const TAdmObjectSpacePtr schema = m_main.openers().selectedOpenSchema(nullptr);
    // Materialized views are exported on Oracle only. The schema and its connection are tested
    // first, because the server type is read from the connection.
    if (!schema || !schema->sharedConnection() ||
        schema->sharedConnection()->serverType() != kServerTypeOracle)
        return;
    // Here the selected database is passed as the holder, where the table and view exports pass
    // the object's own holder.
    if (const TAdmObjectPtr view = m_main.GetSelectedAdmObjectOfType(kTypeIdMaterializedView))
        m_main.openers().exportObject(view, m_main.GetSelectedDatabase(), kTypeIdMaterializedView);
}

void KorvaneMainOpenActions::ExportWizardForQuery(QObject *)
{
    const std::shared_ptr<TAdmQuery> query = m_main.GetSelectedQuery();
    if (!query)
        return;
    const TAdmObjectSpacePtr space = m_main.GetSelectedDatabase(false, false);
    const TAdmServerPtr server = m_main.GetSelectedServer();
    // The database decides when there is one, and the server only when there is none. A closed
    // database on an active server therefore gives false, and the query is not exported.
    const bool open = space ? space->Active() : server && server->Active();
    if (open)
        m_main.openers().exportObject(query, query->holder(), kTypeIdQuery);
}
