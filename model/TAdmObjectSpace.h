#pragma once

// A container of database objects below a saved connection (a database or a schema). It works on
// its server's connection, shared rather than copied. The lookups every object space answers for
// every kind are the interfaces of TAdmObjectSpaceInterfaces.h, with their neutral answers; the
// schema classes implement what they hold.

#include "model/TAdmObject.h"
#include "model/TAdmObjectSpaceInterfaces.h"

#include <QList>
#include <memory>
#include <mutex>

class TAdmServer;
class TAdmTable;
class SQLConnectionBase;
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
    bool DumpToFileSSB(const SecurityScopedBookmark &bookmark, bool includingData);
    bool DumpTables(const QList<TAdmTablePtr> &tables, const QString &path, bool includingData);
    bool DumpTables(const QList<TAdmTablePtr> &tables, const SecurityScopedBookmark &bookmark, bool includingData);
    // The builders may complete the option dictionaries; nil here.
    virtual std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithObjects(QVariantMap *objects,
                                                                                     QVariantMap *options);
    virtual std::shared_ptr<TAdmDataTransferProfile> ProfileForDumpToFileWithTables(const QList<TAdmTablePtr> &tables,
                                                                                    QVariantMap *options);

protected:
    bool m_fActive = false;
    // One target: the bookmark when given, else the path.
    bool _DumpToTarget(const QString &path, const SecurityScopedBookmark *bookmark, bool includingData);
    bool _DumpTables(const QList<TAdmTablePtr> &tables, const QString &path, const SecurityScopedBookmark *bookmark,
                     bool includingData);
    // The localised "error" alert of a failed statement; answers the success of the statement.
    bool reportStatementOutcome(SQLConnectionBase *connection) const;

private:
    std::weak_ptr<TAdmServer> m_server;
    std::shared_ptr<SQLConnectionBase> m_connection;
    std::mutex m_objLock;
};

using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;

// Visible lists: with showAll the list itself; otherwise the model objects that are visible (system
// objects are left out unless forced visible), in order.
QList<TAdmObjectPtr> GetVisiableItemsArrayFromArray(const QList<TAdmObjectPtr> &list, bool showAll);
// showSystemObjects null: the "fShowSystemObject" preference decides.
void RefreshVisibleList(const QList<TAdmObjectPtr> &full, QList<TAdmObjectPtr> *visible,
                        const QVariant &showSystemObjects);
