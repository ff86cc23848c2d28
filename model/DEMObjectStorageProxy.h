#pragma once

// Merges a freshly loaded list of model objects into a holder's list by identity, without replacing
// the objects that stay (other windows may hold them).

#include "model/TAdmObject.h"

#include <QList>
#include <QSet>
#include <functional>
#include <vector>

class DEMObjectStorageExtend
{
public:
    virtual ~DEMObjectStorageExtend() = default;
    virtual void beginRefresh() = 0;
    virtual void endRefresh() = 0;
    virtual TAdmNamedObjectPtr newDEMObject() = 0;
    virtual void putDEMObject(TAdmNamedObjectPtr *object) = 0;
};

class DEMObjectStorage : public DEMObjectStorageExtend
{
public:
    virtual TAdmNamedObjectPtr findDEMObjectNamed(const QString &name, bool createIfNotFound) = 0;
    virtual bool removeObjectsNotInNamesSet(const QSet<QString> &names) = 0;
    virtual QList<TAdmNamedObjectPtr> *storage() = 0;
};

class DEMObjectStorageProxy : public DEMObjectStorage
{
public:
    using Creator = std::function<TAdmNamedObjectPtr(const std::shared_ptr<SQLContext> &)>;
    using FindFunction = std::function<TAdmNamedObjectPtr(const QString &name, void *context)>;

    // Objects of a kind whose names are unique in their holder are found by name in the list itself.
    DEMObjectStorageProxy(QList<TAdmNamedObjectPtr> *storage, Creator creationClass, bool nameIsUnique,
                          std::shared_ptr<SQLContext> sqlContext);
    DEMObjectStorageProxy(QList<TAdmNamedObjectPtr> *storage, Creator creationClass,
                          std::shared_ptr<SQLContext> sqlContext, FindFunction findFunction, void *context);
    ~DEMObjectStorageProxy() override;

    TAdmNamedObjectPtr FindTAdmNamedObjectWithUniqueNamed(const QString &name) const;
    QList<TAdmNamedObjectPtr> *storage() override { return m_storage; }
    TAdmNamedObjectPtr findDEMObjectNamed(const QString &name, bool createIfNotFound) override;
    bool removeObjectsNotInNamesSet(const QSet<QString> &names) override;
    TAdmNamedObjectPtr newDEMObject() override;
    void beginRefresh() override;
    void putDEMObject(TAdmNamedObjectPtr *object) override;
    void endRefresh() override;

private:
    struct RefreshState
    {
        QList<TAdmNamedObjectPtr> newObjects;
        std::vector<TAdmNamedObjectPtr> snapshot;
        std::vector<bool> seen;
    };

    QList<TAdmNamedObjectPtr> *m_storage;
    Creator m_creationClass;
    std::shared_ptr<SQLContext> m_sqlContext;
    FindFunction m_find;
    bool m_selfFinding = false;
    void *m_contextInfo = nullptr;
    std::unique_ptr<RefreshState> m_refresh;
};

// The last object of the list with exactly that name.
TAdmNamedObjectPtr FindTAdmNamedObjectWithUniqueNamed(const QList<TAdmNamedObjectPtr> &list,
                                                      const QString &name);

// The member loaders of the entity-model layer have no implementation in this system: each logs
// "No implementation DEM_Get[<code>]" and answers false.
bool DEM_GetIndepDatabases(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
bool DEM_GetTables(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
bool DEM_GetViews(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
bool DEM_GetFields(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
bool DEM_GetIndexes(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
bool DEM_GetForeignKeys(TAdmObject *parent, int code, DEMObjectStorage *storage, QSet<QString> *names);
// Loaders of further kinds that nothing dispatches to; the leading argument is the caller's own.
// clang-format off
#define KORVANE_DEM_FURTHER_LOADERS(X)                                                                       \
    X(DEM_GetConstraints) X(DEM_GetDomainConstraints) X(DEM_GetRules) X(DEM_GetTriggers)                     \
    X(DEM_GetLanguages) X(DEM_GetSequences) X(DEM_GetDomains) X(DEM_GetTypes) X(DEM_GetOperators)            \
    X(DEM_GetOperatorClasses) X(DEM_GetConversions) X(DEM_GetFunctions) X(DEM_GetAggregates) X(DEM_GetCasts)
// clang-format on
#define KORVANE_DEM_LOADER(Name)                                                                             \
    bool Name(TAdmObject *leading, TAdmObject *parent, int code, DEMObjectStorage *storage,                  \
              QSet<QString> *names);
KORVANE_DEM_FURTHER_LOADERS(KORVANE_DEM_LOADER)
#undef KORVANE_DEM_LOADER

// A placeholder for a model object known only by its name, parent and connection.
class DEMStubObject : public DEMObject
{
public:
    static std::shared_ptr<DEMStubObject>
    stubWithName(const QString &name, const std::shared_ptr<TAdmObject> &parent,
                 const std::shared_ptr<SQLConnectionBase> &sharedConnection);
    QString name() const { return m_name; }
    TAdmObject *parentNode() const override { return m_parentNode.get(); }
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_sharedConnection; }

private:
    QString m_name;
    std::shared_ptr<TAdmObject> m_parentNode;
    std::shared_ptr<SQLConnectionBase> m_sharedConnection;
};

class TAdmFieldDef;
class TAdmIndex;

// CREATE TABLE writers for a table model object (a named model object or a stub): the given columns
// and indexes, or those loaded for it, optionally moved to another schema (a null schema name keeps
// its own). D_GetTableCreateDefinition joins the statements with ";\n"; with a foreign-key address
// the foreign keys go there apart. Both answer whether every load succeeded.
bool D_GetTableCreateDefinition(const DEMObject *object, QString *statements,
                                const QList<std::shared_ptr<TAdmFieldDef>> *columns,
                                const QList<std::shared_ptr<TAdmIndex>> *indexes, const QString &schemaName,
                                QString *foreignKeys);
bool D_GetTableCreateDefinition_Hide(const DEMObject *object, QString *statement,
                                     const QList<std::shared_ptr<TAdmFieldDef>> *columns,
                                     const QList<std::shared_ptr<TAdmIndex>> *indexes,
                                     const QString &schemaName);
