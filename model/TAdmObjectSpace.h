#pragma once

// A container of database objects below a saved connection (a database or a schema). It works on
// its server's connection, shared rather than copied. The lookups every object space answers for
// every kind (TAdmObjectSpaceExtended...Interface) are virtual here with their neutral answers; the
// schema classes implement what they hold.

#include "model/TAdmObject.h"

#include <QList>
#include <memory>
#include <mutex>

class TAdmServer;
class TAdmTable;
class SQLConnectionBase;

using TAdmTablePtr = std::shared_ptr<TAdmTable>;

class TAdmObjectSpace : public TAdmNamedObject, public DEMObject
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

    // TAdmObjectSpaceExtendedAbstractInterface (neutral here)
    virtual void setParent(TAdmObject *parent);
    virtual TAdmObject *parent() const;
    virtual QString savepath() const;
    virtual QStringList getAvailableFieldTypes() const;
    virtual bool Activate();
    virtual bool Close();
    virtual bool GetTablesWithDetailsAndReloadCategories(bool details, bool reloadCategories);
    virtual bool GetViewsWithDetailsAndReloadCategories(bool details, bool reloadCategories);
    virtual void GetStoredProcsAndReloadCategories(bool reloadCategories);
    virtual TAdmTablePtr FindTable(const QString &name) const;
    virtual TAdmNamedObjectPtr FindStoredProc(const QString &name) const;
    virtual QList<TAdmTablePtr> tables() const { return {}; }
    virtual QList<TAdmTablePtr> tablesNotInCategories() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> views() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> storedprocs() const { return {}; }
    virtual void ChangeEncoding(uint64_t encoding) { (void)encoding; }

    // TAdmObjectSpaceExtendedAbstractInterfaceOracle (neutral here; the Oracle schema implements it)
    virtual void GetSynonyms(bool showError);
    virtual TAdmNamedObjectPtr FindSynonym(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> synonyms() const;
    virtual void GetDatabaseLinks(bool showError);
    virtual TAdmNamedObjectPtr FindDatabaseLink(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> databaselinks() const;
    virtual void GetPackages(bool showError);
    virtual TAdmNamedObjectPtr FindPackage(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> packages() const;
    virtual void GetTriggers(bool showError);
    virtual TAdmNamedObjectPtr FindTrigger(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> triggers() const;
    virtual void GetIndexes(bool showError);
    virtual TAdmNamedObjectPtr FindIndex(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> indexes() const;
    virtual void GetMaterializedViews(bool showError);
    virtual TAdmNamedObjectPtr FindMaterializedView(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> materializedviews() const;
    virtual QList<TAdmObjectPtr> materializedViewProfiles() const;
    virtual void GetSequences(bool showError);
    virtual TAdmNamedObjectPtr FindSequence(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> sequences() const;
    virtual void GetTypes(bool showError);
    virtual TAdmNamedObjectPtr FindType(const QString &name) const;
    virtual QList<TAdmNamedObjectPtr> types() const;

protected:
    bool m_fActive = false;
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
