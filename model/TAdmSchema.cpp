/*
 * Loads, keeps and searches the tables, views and routines of one schema. OpenSchema activates the
 * session, reads the saved files, and then lets GetSelectedTypeOfObjects choose a loader by type
 * id. The loader selects the schema on the shared connection and calls the subclass's reader,
 * which hands its result back through setTables, setViews or setStoredProcs. These fill a full
 * list and a visible one; some finders search the full list, others the visible one. Lists and
 * loaded flags belong together, so releaseAllEntities clears both and the next request reads
 * again.
 */
#include "model/TAdmSchema.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/ConnectionWorker.h"
#include "access/SQLConnectionBase.h"
#include "model/ModelConnection.h"
#include "model/ModelServices.h"
#include "model/ModelTabManager.h"
#include "model/TAdmServer.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmSchema_oracle.h"

std::shared_ptr<TAdmSchema> TAdmSchema::GetInstanceByContext(const std::shared_ptr<SQLContext> &context)
{
    // A context that is not an SQLConnectionBase casts to null; the schema is still returned, but
    // it is given no connection, and activateAfter then answers false.
    auto schema = NewModelObject<TAdmSchema_oracle>(context);
    if (schema)
        schema->initWithSharedConnection(std::dynamic_pointer_cast<SQLConnectionBase>(context));
    return schema;
}

QString TAdmSchema::classnameUnderContext(const SQLContext *)
{
    return QStringLiteral("TAdmSchema_oracle");
}

bool TAdmSchema::init()
{
    // The lists and flags start empty and cleared as members.
    return TAdmObjectSpace::init();
}

bool TAdmSchema::initWithSharedConnection(const std::shared_ptr<SQLConnectionBase> &connection)
{
    setSQLConnection(connection);
    return true;
}

int32_t TAdmSchema::databaseType() const
{
    // 0 stands for a schema without a connection.
    return sharedConnection() ? sharedConnection()->serverType() : 0;
}

int TAdmSchema::entityTypeId() const
{
    // The answer follows the connection, so a schema that has none yet gives 36 and may give 37
    // once it is bound.
    const int type = databaseType();
    return (type == kServerTypePostgreSQL || type == kServerTypeOracle || type == kServerTypeSQLServer) ? 37
                                                                                                        : 36;
}

TAdmObject *TAdmSchema::parent() const
{
    LogImplementedInSubclasses("parent");
    return nullptr;
}

bool TAdmSchema::Activate()
{
    return activateAfter({});
}

bool TAdmSchema::activateAfter(const std::function<void()> &select)
{
    // The local pointer keeps the connection alive until the work is done, even if the schema is
    // given another one meanwhile.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    if (!connection)
        return m_fActive = false;
    bool connected = false;
    // Captures locals by reference, so the work must have ended before this method returns.
    const auto work = [&] {
        // Activate passes an empty function, and calling one would throw std::bad_function_call.
        if (select)
            select();
        // Runs after select. As select returns nothing, connect() alone decides whether the schema
        // becomes active.
        connected = connection->connect();
    };
    // An open session is selected and proven on its worker (in a command's wait, the window painting);
    // a closed one opens on the calling thread, through the connect window where it has one.
    if (connection->isConnected())
        WithConnectionOnWorker(*connection, work);
    else
        work();
    m_fActive = connected;
    return m_fActive;
}

bool TAdmSchema::Close()
{
    // The tabs are asked before anything is changed: if they refuse, or a window is still left,
    // the schema stays active with its lists intact. Without a tab manager the close goes straight
    // on.
    if (ModelTabManager *tabs = ModelTabs()) {
        if (!tabs->closeObjectSpace(this) || !allWindows().isEmpty())
            return false;
    }
    m_fActive = false;
    const int type = databaseType();
    // Only the MySQL family ends its session here; for other server types the shared connection is
    // left open.
    if (IsMySQLFamily(type) && sharedConnection())
        sharedConnection()->disconnect();
    releaseAllEntities();
    return true;
}

void TAdmSchema::queueConnectionErrorAlert() const
{
    // Works without a connection too: the alert is then queued with a null pointer and an empty
    // message.
    const std::shared_ptr<SQLConnectionBase> connection = sharedConnection();
    // A session that ended is opened again by the window, or told once by the link-lost box.
    TAdmServer::queueConnectionError(connection.get(),
                                     connection ? connection->getLastErrorMessage() : QString());
}

bool TAdmSchema::OpenSchema(bool details, int typeId)
{
    if (!Active() && !Activate()) {
        queueConnectionErrorAlert();
        return false;
    }
    LoadSavedFiles();
    extraOpenSchema(details);
    // The result is not passed on: OpenSchema answers true once the session is active, even if the
    // list could not be read. The overload without arguments passes -1, which is none of the three
    // list kinds.
    GetSelectedTypeOfObjects(details, typeId, false);
    return true;
}

void TAdmSchema::LoadSavedFiles()
{
    GetQueriesLocalAndReloadCategories(false);
    // Runs before the profile reads below, so that whatever it converts is already in place for
    // them.
    ConvertOldImportExportProfiles();
    for (int profileType : {1, 4, 8})
        GetImportExportProfiles(profileType);
    if (databaseType() == kServerTypeOracle || databaseType() == kServerTypePostgreSQL)
        GetImportExportProfiles(56);
}

namespace {
// 0 tables, 1 views, 2 routines; -1 for the kinds of the subclass.
int kindOfTypeId(int typeId)
{
    // The result indexes the flag arrays of the four methods below, so those arrays must keep the
    // order tables, views, routines. An item and its group share one index.
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        return 0;
    case kTypeIdView:
    case kTypeIdViewGroup:
        return 1;
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        return 2;
    default:
        return -1;
    }
}
} // namespace

bool TAdmSchema::GetSelectedTypeOfObjects(bool details, int typeId, bool refresh)
{
    // A loaded flag records a load that succeeded, so that a failed one is tried again.
    bool *obtained[] = {&tableObtained, &viewObtained, &storedprocObtained};
    bool *queryObtained[] = {&queryTableObtained, &queryViewObtained, &queryStoredprocObtained};
    const int kind = kindOfTypeId(typeId);
    // A list that is already loaded is not read again without refresh; such a call falls through
    // to extraGetSelectedTypeOfObjects with the same id.
    if (kind >= 0 && (refresh || !*obtained[kind])) {
        // Both flags take the outcome of this read. If a refresh of loaded tables fails,
        // tableObtained goes from true to false, and the next call reads again even without
        // refresh.
        const bool loaded = kind == 0   ? GetTablesWithDetailsAndReloadCategories(details, true)
                            : kind == 1 ? GetViewsWithDetailsAndReloadCategories(details, true)
                                        : loadStoredProcs(true);
        *obtained[kind] = *queryObtained[kind] = loaded;
        // True says that a read was made for this id; whether it succeeded is told by
        // IsObjectGottenForSelectedType.
        return true;
    }
    // saved queries: the cloud copy when signed in with a synchronised server, else the folder
    if (typeId == kTypeIdQuery && (refresh || !m_cloudQueryObtained)) {
        // m_cloudQueryObtained is not set in this method. Until setCloudQueryObtained(true) is
        // called, every request for this id reads the queries again.
        if (QueriesSyncWithCloud(serverObject()))
            GetQueries();
        else
            GetQueriesLocalAndReloadCategories(true);
        return true;
    }
    return extraGetSelectedTypeOfObjects(details, typeId, refresh);
}

bool TAdmSchema::IsObjectGottenForSelectedType(int typeId) const
{
    const bool flags[] = {tableObtained, viewObtained, storedprocObtained};
    const int kind = kindOfTypeId(typeId);
    return kind < 0 ? IsObjectGottenForExtraSelectedType(typeId) : flags[kind];
}

bool TAdmSchema::IsQueryObjectGottenForSelectedType(int typeId) const
{
    const bool flags[] = {queryTableObtained, queryViewObtained, queryStoredprocObtained};
    const int kind = kindOfTypeId(typeId);
    // Kinds without a query flag count as loaded, which is why SetQueryObjectGottenForSelectedType
    // can ignore them.
    return kind < 0 ? true : flags[kind];
}

void TAdmSchema::SetQueryObjectGottenForSelectedType(int typeId, bool gotten)
{
    // Touches the query flags only. Clearing one does not make GetSelectedTypeOfObjects read
    // again, since that method tests the other set.
    bool *flags[] = {&queryTableObtained, &queryViewObtained, &queryStoredprocObtained};
    const int kind = kindOfTypeId(typeId);
    if (kind >= 0)
        *flags[kind] = gotten;
}

void TAdmSchema::releaseAllEntities()
{
    // The lists hold shared pointers, so an object that is still held elsewhere outlives this
    // call.
    m_visibleTables.clear();
    m_tablesNotInCategories.clear();
    m_tables.clear();
    m_visibleViews.clear();
    m_views.clear();
    m_visibleStoredprocs.clear();
    m_storedprocs.clear();
    // Must go with the lists: a flag left true would make an emptied list pass for a loaded one.
    tableObtained = viewObtained = storedprocObtained = false;
    queryTableObtained = queryViewObtained = queryStoredprocObtained = false;
    m_cloudQueryObtained = false;
    TAdmObjectSpace::releaseAllEntities(); // saved queries and profiles
}

bool TAdmSchema::GetTablesWithDetailsAndReloadCategories(bool details, bool reloadCategories)
{
    if (!Active() && !Activate()) {
        queueConnectionErrorAlert();
        return false;
    }
    // The connection is shared and may stand on another schema, so this one is selected before
    // each read. SQLite skips the step.
    if (databaseType() != kServerTypeSQLite && !ConnectionSelectDB(sharedConnection().get(), name())) {
        queueConnectionErrorAlert();
        return false;
    }
    // The reader's answer becomes the loaded flag when the call comes from
    // GetSelectedTypeOfObjects; a direct call leaves the flags alone.
    return RealGetTables(details, reloadCategories);
}

bool TAdmSchema::GetViewsWithDetailsAndReloadCategories(bool details, bool reloadCategories)
{
    if (!Active() && !Activate()) {
        queueConnectionErrorAlert();
        return false;
    }
    if (!ConnectionSelectDB(sharedConnection().get(), name())) {
        queueConnectionErrorAlert();
        return false;
    }
    return RealGetViews(details, reloadCategories);
}

void TAdmSchema::GetStoredProcsAndReloadCategories(bool reloadCategories)
{
    // Drops the result and leaves storedprocObtained as it was.
    loadStoredProcs(reloadCategories);
}

bool TAdmSchema::loadStoredProcs(bool reloadCategories)
{
    // The routines are read even when the schema could not be selected.
    bool ok = true;
    if (!Active() && !Activate()) {
        queueConnectionErrorAlert();
        ok = false;
    } else if (!ConnectionSelectDB(sharedConnection().get(), name())) {
        queueConnectionErrorAlert();
        ok = false;
    }
    // The reader stands first so that a false ok cannot short-circuit it. After a failed selection
    // the routines are still read, but the answer is false, so the loaded flag stays false and the
    // next request tries again.
    return RealGetStoredProcs(reloadCategories) && ok;
}

TAdmTablePtr TAdmSchema::FindTable(const QString &name) const
{
    // Searches the full list, so a table that is filtered out of tables() is found as well.
    return FindNamedObject(name, m_tables);
}

TAdmNamedObjectPtr TAdmSchema::FindStoredProc(const QString &name) const
{
    return FindNamedObject(name, m_storedprocs);
}

TAdmTablePtr TAdmSchema::FindTableByModelTable(const void *modelTable) const
{
    // Searches the visible tables only. A null argument matches the first table that has no model
    // table.
    for (const TAdmTablePtr &table : tables())
        if (table && table->ddModelTable() == modelTable)
            return table;
    return nullptr;
}

namespace {
// The routines of the list, found by a test on each stored routine.
TAdmNamedObjectPtr firstRoutine(const QList<TAdmNamedObjectPtr> &routines,
                                const std::function<bool(const TAdmStoredProc &)> &matches)
{
    // Null entries and objects of other classes fail the cast and are skipped. Where several
    // routines match, list order decides, and the list's own pointer is returned, not a copy.
    for (const TAdmNamedObjectPtr &object : routines)
        if (auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(object); routine && matches(*routine))
            return object;
    return nullptr;
}

QString withoutEnclosingQuotes(const QString &text)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one. A
    // quoted ID has 4 characters, and mid(1, 2) leaves ID; two quotes alone become an empty text.
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}
} // namespace

TAdmNamedObjectPtr TAdmSchema::FindStoredProcOfProcedureType(const QString &name, const QString &type) const
{
    const Qt::CaseSensitivity cs = nameCaseSensitivity();
    return firstRoutine(m_storedprocs, [&](const TAdmStoredProc &r) {
        return r.procedureType() == type && QString::compare(r.name(), name, cs) == 0;
    });
}

TAdmNamedObjectPtr TAdmSchema::FindStoredProcOfProcedureTypeProcedureNumber(const QString &name,
                                                                            const QString &type,
                                                                            int32_t number) const
{
    const Qt::CaseSensitivity cs = nameCaseSensitivity();
    return firstRoutine(m_storedprocs, [&](const TAdmStoredProc &r) {
        // The number counts for "PROCEDURE" only: a "FUNCTION" of the right name matches whatever
        // number is passed.
        return r.procedureType() == type && QString::compare(r.name(), name, cs) == 0 &&
               (type != QLatin1String("PROCEDURE") || r.number() == number);
    });
}

TAdmNamedObjectPtr TAdmSchema::FindStoredProcWithParam(const QString &name, const QString &param) const
{
    const Qt::CaseSensitivity cs = nameCaseSensitivity();
    const QString wanted = withoutEnclosingQuotes(param);
    return firstRoutine(m_storedprocs, [&](const TAdmStoredProc &r) {
        // Parameter texts are compared with case even where names are not: ID with and without
        // quotes is the same, id is different.
        return withoutEnclosingQuotes(r.param()) == wanted && QString::compare(r.name(), name, cs) == 0;
    });
}

TAdmNamedObjectPtr TAdmSchema::FindStoredProcByObjectDisplayName(const QString &displayName) const
{
    return firstRoutine(m_storedprocs,
                        [&](const TAdmStoredProc &r) { return r.objectDisplayName(false) == displayName; });
}

void TAdmSchema::splitStoredProcsIntoProcedures(QList<TAdmNamedObjectPtr> *procedures,
                                                QList<TAdmNamedObjectPtr> *functions) const
{
    // Position 0 must be the procedure type and position 1 the function type. value() gives an
    // empty text instead of failing if the list is shorter.
    const QStringList &types = TAdmStoredProc::availableTypes();
    QList<TAdmNamedObjectPtr> procs, funcs;
    // Goes through the visible routines, so filtered ones appear in neither result.
    for (const TAdmNamedObjectPtr &object : storedprocs()) {
        auto routine = std::dynamic_pointer_cast<TAdmStoredProc>(object);
        if (!routine || !routine->isStoredProc())
            continue;
        if (routine->procedureType().compare(types.value(0), Qt::CaseInsensitive) == 0)
            procs.append(object);
        else if (routine->procedureType().compare(types.value(1), Qt::CaseInsensitive) == 0)
            funcs.append(object);
    }
    // Either pointer may be null when the caller wants only one list. The target is replaced, not
    // appended to.
    if (procedures)
        *procedures = procs;
    if (functions)
        *functions = funcs;
}

TAdmNamedObjectPtr TAdmSchema::findView(const QString &name) const
{
    return FindView(name, views());
}

TAdmNamedObjectPtr TAdmSchema::FindView(const QString &name, const QList<TAdmNamedObjectPtr> &list) const
{
    const Qt::CaseSensitivity cs = nameCaseSensitivity();
    for (const TAdmNamedObjectPtr &element : list) {
        // The list may mix views and tables. The copy serves only to compare names; the caller
        // gets the element itself.
        std::shared_ptr<TAdmView> base;
        if (auto view = std::dynamic_pointer_cast<TAdmView>(element))
            base = view->copyAsViewBase();
        else if (auto table = std::dynamic_pointer_cast<TAdmTable>(element))
            base = table->copyAsViewBase();
        if (base && QString::compare(base->name(), name, cs) == 0)
            return element;
    }
    return nullptr;
}

void TAdmSchema::setTables(const QList<TAdmTablePtr> &tables)
{
    // Setting the list also resets the visible one, so a filter in force has to be applied again
    // after each read.
    m_tables = tables;
    m_visibleTables = tables;
    // No table is in a category (virtual group) until the groups are read.
    m_tablesNotInCategories = tables;
}

void TAdmSchema::setViews(const QList<TAdmNamedObjectPtr> &views)
{
    m_views = views;
    m_visibleViews = views;
}

void TAdmSchema::setStoredProcs(const QList<TAdmNamedObjectPtr> &routines)
{
    m_storedprocs = routines;
    m_visibleStoredprocs = routines;
}

std::optional<QList<TAdmObjectPtr>> TAdmSchema::getInternalList(int typeId) const
{
    // No value means that the id has no list here; an empty list means that nothing is loaded or
    // that the schema has none.
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        // Builds a new list of base-class pointers. Changing it leaves the schema's list alone,
        // but the objects are shared.
        return QList<TAdmObjectPtr>(m_tables.begin(), m_tables.end());
    case kTypeIdView:
    case kTypeIdViewGroup:
        return QList<TAdmObjectPtr>(m_views.begin(), m_views.end());
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        return QList<TAdmObjectPtr>(m_storedprocs.begin(), m_storedprocs.end());
    default:
        return std::nullopt;
    }
}
