#pragma once

// A container of database objects below a saved connection (a database or a schema). It works on
// its server's connection, shared rather than copied. The lookups every object space answers for
// every kind are the interfaces of TAdmObjectSpaceInterfaces.h, with their neutral answers; the
// schema classes implement what they hold.

#include "model/DocumentWindows.h"
#include "model/TAdmObject.h"
#include "model/TAdmObjectSpaceInterfaces.h"

#include <QList>
#include <memory>
#include <mutex>

class TAdmServer;
class TAdmTable;
class SQLConnectionBase;
// saved queries and profiles
class TAdmQuery;
class TAdmProfile;
class SecurityScopedBookmark;
class TAdmDataTransferProfile;

using TAdmTablePtr = std::shared_ptr<TAdmTable>;

class TAdmObjectSpace : public TAdmNamedObject,
                        public DEMObject,
                        public TAdmObjectSpaceExtendedAbstractInterface,
                        public TAdmObjectSpaceExtendedAbstractInterfaceOracle,
                        public TAdmObjectSpaceExtendedAbstractInterfacePgSQL,
                        public TAdmObjectSpaceExtendedAbstractInterfaceMySQL,
                        public TAdmObjectSpaceExtendedAbstractInterfaceSQLite,
                        public TAdmObjectSpaceExtendedAbstractInterfaceMSSQL
{
public:
    bool init() override;

    // The connection that holds the space (not owned).
    TAdmServer *serverObject() const { return m_server.lock().get(); }
    std::shared_ptr<TAdmServer> sharedServer() const { return m_server.lock(); }
    void setServer(const std::shared_ptr<TAdmServer> &server) { m_server = server; }
    TAdmObject *server() const override;

    std::shared_ptr<SQLConnectionBase> sharedConnection() const override;
    std::shared_ptr<SQLConnectionBase> sqlConnection() const { return sharedConnection(); }
    void setSQLConnection(const std::shared_ptr<SQLConnectionBase> &connection);
    TAdmObject *parentNode() const override { return nullptr; }
    std::mutex &objLock() { return m_objLock; }
    std::shared_ptr<SQLContext> contextForEntity() const override;

    virtual void releaseAllEntities();

    // The documents open on the space (each the identifier of its tab).
    QList<QObject *> allWindows() const { return m_allWindows.list(); }
    void registerWindow(QObject *document) { m_allWindows.add(document); }
    void unregisterWindow(QObject *document) { m_allWindows.remove(document); }

    // Saved queries and import/export profiles of the space's folder "<savepath>/<name>"
    // (TAdmObjectSpace+Queries.cpp). Without a save path nothing is loaded and the lists stay.
    void GetQueries() { GetQueriesAndReloadCategories(true); }
    void GetQueriesAndReloadCategories(bool reloadCategories);
    void GetQueriesLocalAndReloadCategories(bool reloadCategories); // the flag has no effect
    // Ignores letter case, whatever the connection.
    std::shared_ptr<TAdmQuery> FindQuery(const QString &name) const;
    // Element lookups by name for scripts (TAdmObjectSpace+ScriptableExt.cpp): "tables" and
    // "queries"; they load nothing.
    TAdmTablePtr valueInTablesWithName(const QString &name) const;
    std::shared_ptr<TAdmQuery> valueInQueriesWithName(const QString &name) const;
    QList<std::shared_ptr<TAdmQuery>> queries() const { return m_queries; }
    QList<TAdmObjectPtr> queriesCategories() const { return m_queriesCategories; }
    QList<std::shared_ptr<TAdmQuery>> queriesNotInCategories() const { return m_queriesNotInCategories; }
    // Every import and table export profile of the folder, into profiles (nothing calls it).
    void GetImportExportProfiles();
    // The profiles of one object type id into the list of its kind; other ids load nothing.
    void GetImportExportProfiles(int typeId);
    void ConvertOldImportExportProfiles();
    // The first profile of exactly the export class (isExportProfile) or of any other class, named
    // name (letter case ignored); the first form searches profiles, the second the list of typeId.
    std::shared_ptr<TAdmProfile> FindImportExportProfiles(const QString &name, bool isExportProfile) const;
    std::shared_ptr<TAdmProfile> FindImportExportProfiles(const QString &name, int typeId,
                                                          bool isExportProfile) const;
    QList<std::shared_ptr<TAdmProfile>> profiles() const { return m_profiles; }
    QList<std::shared_ptr<TAdmProfile>> profilesNotInCategories() const { return m_profilesNotInCategories; }
    QList<std::shared_ptr<TAdmProfile>> tableProfiles() const { return m_tableProfiles; }
    QList<std::shared_ptr<TAdmProfile>> tableProfilesNotInCategories() const
    {
        return m_tableProfilesNotInCategories;
    }
    QList<std::shared_ptr<TAdmProfile>> viewProfiles() const { return m_viewProfiles; }
    QList<std::shared_ptr<TAdmProfile>> viewProfilesNotInCategories() const
    {
        return m_viewProfilesNotInCategories;
    }
    QList<std::shared_ptr<TAdmProfile>> queryProfiles() const { return m_queryProfiles; }
    QList<std::shared_ptr<TAdmProfile>> queryProfilesNotInCategories() const
    {
        return m_queryProfilesNotInCategories;
    }
    // The cloud sync client's sync of a database's or schema's queries (other spaces have none), and
    // the re-reading of them once it has run, with each query's cloud information.
    virtual void syncQuery();
    void retrieveSyncedQuery();
    // Rebuilds list from the files of folder: importExtension files become import profiles,
    // exportExtension files export profiles of exportTypeId; a profile of the same name and
    // direction already in the list keeps its object. An empty extension matches no file.
    static void LoadProfilesOfFolder(QList<std::shared_ptr<TAdmProfile>> *list, const TAdmObjectPtr &holder,
                                     const QString &folder, const QString &importExtension,
                                     const QString &exportExtension, int exportTypeId);
    // Lists the ".sql" files of folder into queries: a query still there keeps its object, new
    // ones are appended, the others removed. Every query gets holder, name, path and a copy of the
    // settings of shared (and defaultSchema, when not null). Shared with the connection's loader.
    static void LoadQueriesOfFolder(QList<std::shared_ptr<TAdmQuery>> *queries, const TAdmObjectPtr &holder,
                                    const QString &folder, const std::shared_ptr<SQLConnectionBase> &shared,
                                    const QString &defaultSchema);
    // A cloud account is signed in and the connection is synchronised: queries come from the cloud.
    static bool QueriesSyncWithCloud(const TAdmServer *server);
    // Asks the cloud sync client for each query's cloud information (nothing without one).
    static void FetchCloudInformationOfQueries(const QList<std::shared_ptr<TAdmQuery>> &queries);

    // The name rule of every Find: ignore letter case on a connection that is not case-sensitive.
    template <class T>
    std::shared_ptr<T> FindNamedObject(const QString &name, const QList<std::shared_ptr<T>> &list) const
    {
        const Qt::CaseSensitivity cs = nameCaseSensitivity();
        for (const auto &object : list) {
            if (object && QString::compare(object->name(), name, cs) == 0)
                return object;
        }
        return nullptr;
    }
    Qt::CaseSensitivity nameCaseSensitivity() const;

    // Statements on an object of the space; NO at once when the space is not open.
    virtual bool DropEntity(const QString &identity, const QString &kind, const QString &suffix);
    virtual bool RenameEntity(const QString &identity, const QString &kind, const QString &newName,
                              const QString &suffix);

    // TAdmObjectSpaceExtendedInterface
    virtual bool Active() const { return m_fActive; }
    bool GetTables() { return GetTablesWithDetails(true); }
    bool GetTablesWithDetails(bool details) { return GetTablesWithDetailsAndReloadCategories(details, true); }
    bool GetViews() { return GetViewsWithDetails(true); }
    bool GetViewsWithDetails(bool details) { return GetViewsWithDetailsAndReloadCategories(details, true); }
    void GetStoredProcs() { GetStoredProcsAndReloadCategories(true); }

    // The per-database interfaces are in TAdmObjectSpaceInterfaces.h.
    // The standard column type names, made once for the process.
    static const QStringList &getStandardFieldTypes();

    // SQL dump (TAdmObjectSpace+Dump.cpp): answers YES once the run has started on its own thread,
    // NO when the space gives no profile or no transfer engine is installed.
    bool DumpToFile(const QString &path, bool includingData);
    // fileMadeForDump: the file at the bookmark was made empty for this dump, and goes when the dump
    // writes nothing there.
    bool DumpToFileSSB(const SecurityScopedBookmark &bookmark, bool includingData,
                       bool fileMadeForDump = false);
    // The saved "include schema name" choice of the schema's dump (tables NO) or of chosen tables'
    // (tables YES), YES until the user changes it; the dump's save panel shows and stores it.
    static bool DumpIncludesSchemaName(bool tables);
    static void SetDumpIncludesSchemaName(bool tables, bool include);
    bool DumpTables(const QList<TAdmTablePtr> &tables, const QString &path, bool includingData);
    bool DumpTables(const QList<TAdmTablePtr> &tables, const SecurityScopedBookmark &bookmark,
                    bool includingData, bool fileMadeForDump = false);
    // The builders may complete the option dictionaries; nil here.
    virtual std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithObjects(QVariantMap *objects,
                                                                                     QVariantMap *options);
    virtual std::shared_ptr<TAdmDataTransferProfile>
    ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &tables, QVariantMap *options);

protected:
    bool m_fActive = false;
    // One target: the bookmark when given, else the path.
    bool _DumpToTarget(const QString &path, const SecurityScopedBookmark *bookmark, bool includingData,
                       bool fileMadeForDump = false);
    bool _DumpTables(const QList<TAdmTablePtr> &tables, const QString &path,
                     const SecurityScopedBookmark *bookmark, bool includingData,
                     bool fileMadeForDump = false);
    // The localised "error" alert of a failed statement; answers the success of the statement.
    bool reportStatementOutcome(SQLConnectionBase *connection) const;
    // saved queries and profiles: the list of the materialized-view export profiles, which the
    // database's schema class holds (null here: such profiles are not kept).
    virtual QList<std::shared_ptr<TAdmProfile>> *materializedViewProfileList() { return nullptr; }
    QList<std::shared_ptr<TAdmProfile>> *profileListForTypeId(int typeId);
    // Empties the eleven lists above (and the materialized-view profiles); part of releaseAllEntities.
    void releaseSavedFileLists();

private:
    DocumentWindows m_allWindows;
    std::weak_ptr<TAdmServer> m_server;
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::mutex m_objLock;
    // saved queries and profiles
    QList<std::shared_ptr<TAdmQuery>> m_queries, m_queriesNotInCategories;
    QList<TAdmObjectPtr> m_queriesCategories;
    QList<std::shared_ptr<TAdmProfile>> m_profiles, m_profilesNotInCategories;
    QList<std::shared_ptr<TAdmProfile>> m_tableProfiles, m_tableProfilesNotInCategories;
    QList<std::shared_ptr<TAdmProfile>> m_viewProfiles, m_viewProfilesNotInCategories;
    QList<std::shared_ptr<TAdmProfile>> m_queryProfiles, m_queryProfilesNotInCategories;
};

using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;

// Visible lists: with showAll the list itself; otherwise the model objects that are visible (system
// objects are left out unless forced visible), in order.
QList<TAdmObjectPtr> GetVisiableItemsArrayFromArray(const QList<TAdmObjectPtr> &list, bool showAll);
// showSystemObjects null: the "fShowSystemObject" preference decides.
void RefreshVisibleList(const QList<TAdmObjectPtr> &full, QList<TAdmObjectPtr> *visible,
                        const QVariant &showSystemObjects);
