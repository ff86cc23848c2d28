#pragma once

// The generic model of one table of a schema: lifecycle statements (drop, rename, duplicate, empty,
// truncate), lookups of its definition items by their loaded names, and the details interface
// (TAdmTable+Details.cpp) that the Oracle table class implements.

#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmObject.h"
#include "model/TAdmPrimaryKeyDef.h"

class TAdmSchema;
class SQLConnectionBase;

struct TableSQLGenerateOptions {
    bool includeSchemaName = false;
    bool includePrimaryKeys = false;
    bool includeForeignKeys = false;
    bool includeIndexes = false;
    bool includeUniques = false;
    bool includeChecks = false;
    bool includeTriggers = false;
    bool includeTableOptions = false;
    bool includeTableComments = false;
    bool operator==(const TableSQLGenerateOptions &) const = default;
};

class TAdmTable : public TAdmNamedObject, public DEMObject, public TAdmObjectInformation, public TAdmObjectDDL
{
public:
    // Always the Oracle table class.
    static std::shared_ptr<TAdmTable> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    bool init() override;
    int entityTypeId() const override { return 1; }
    std::shared_ptr<SQLContext> contextForEntity() const override;

    // The schema that lists the table is not owned by it, except for a detached table made by
    // setupTmpTable, which keeps its schema alive.
    std::shared_ptr<TAdmSchema> holder() const;
    void setHolder(const std::shared_ptr<TAdmSchema> &holder, bool keepsAlive = false);
    std::shared_ptr<SQLConnectionBase> connection() const { return m_connection; }
    void setConnection(const std::shared_ptr<SQLConnectionBase> &connection) { m_connection = connection; }
    TAdmObject *parentNode() const override;
    std::shared_ptr<SQLConnectionBase> sharedConnection() const override { return m_connection; }
    QString apparentHolder() const override;
    void *ddModelTable() const { return m_ddModelTable; }
    void setDDModelTable(void *handle) { m_ddModelTable = handle; }
    int32_t databaseType() const;
    QString holderName() const;
    // The schema-qualified, quoted identity used in statements.
    QString identity() const;

    // Lifecycle
    bool drop() override;
    bool drop(bool cascade);
    bool rename(const QString &newName) override;
    bool duplicate() override;
    bool duplicateStructureOnly();
    bool duplicateTo(TAdmObject *target) override;
    bool duplicateStructureOnlyTo(TAdmObject *target);
    virtual bool _duplicateTo(TAdmObject *target, bool withData);
    virtual bool empty();
    bool truncate();
    virtual bool runAlterAction(int action)
    {
        (void)action;
        return false;
    }
    virtual QStringList GetSupportedPrivs() const { return {}; }
    QString getObjectDDL() override { return QStringLiteral(""); }
    void handleDeleteCommand(QObject *) {}

    // Definition items; generic: fresh empty lists.
    virtual QList<TAdmFieldDefPtr> GetFieldDefs() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> GetIndexDefs() const { return {}; }
    virtual QList<TAdmForeignKeyDefPtr> GetForeignKeyDefs() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> GetTriggerDefs() const { return {}; }
    virtual QList<TAdmConstraintDefPtr> GetUniqueDefs() const { return {}; }
    virtual QList<TAdmConstraintDefPtr> GetCheckDefs() const { return {}; }
    virtual TAdmPrimaryKeyDefPtr primaryKeyDef() const { return nullptr; }
    virtual void GetFieldsInfo() {}
    virtual void GetIndexesInfoWithUpdatePrimaryKeyInfo(bool) {}
    virtual void GetForeignKeysInfo() {}
    virtual void GetTriggersInfo() {}
    TAdmFieldDefPtr FindField(const QString &name) const;

    // Details interface, shared set (TAdmTable+Details.cpp)
    virtual std::shared_ptr<TAdmTable> cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const;
    void setupTmpTable(const QString &tableName, const QString &schemaName,
                       const std::shared_ptr<SQLConnectionBase> &connection);
    TAdmForeignKeyDefPtr FindForeignKey(const QString &name) const;
    TAdmConstraintDefPtr FindUnique(const QVariant &name) const;
    TAdmConstraintDefPtr FindCheck(const QString &name) const;
    virtual QString GetDropFieldSQL(const TAdmTable *originalTable) const;
    virtual QString GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool reorder, const TAdmTable *originalTable) const;
    virtual int16_t GetPrikeyDegree() const { return 0; }
    virtual bool hasPrimaryKey() const { return false; }
    virtual bool isNewTable() const { return false; }
    virtual void setNewTable(bool) {}
    virtual void setPrimaryKeyDef(const TAdmPrimaryKeyDefPtr &) {}
    virtual void resetFollowingKeyOrder(int64_t) {}
    virtual void relocateSchema(const QString &) {}
    virtual QString obtainObjectDDLWithIndex(bool withIndex, bool includeComment) const;
    virtual void ResetGenerateTableSQLOptions() {}
    void SetGenerateTableSQLOptions(const TableSQLGenerateOptions &options) { m_options = options; }
    TableSQLGenerateOptions GenerateTableSQLOptions() const { return m_options; }
    virtual bool PrepareAlterSQL(QStringList *statements, QStringList *followUp, const TAdmTable *originalTable);
    bool PrepareAlterSQL(QStringList *statements, QStringList *followUp, bool withForeignKeys, bool withTableOptions,
                         const TAdmTable *originalTable);

    // Oracle details set (TAdmTableDetailsInterfaceOracle): neutral here.
    virtual QString GetDropPrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddChangePrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetTableCommentSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QStringList GetTableOptionsSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameFieldArray() const { return {}; }

    // Oracle table properties (TAdmTableAbstractInterfaceOracle): neutral here.
    virtual QVariant rows() const { return {}; }
    virtual void setRows(const QVariant &) {}
    virtual QString owner() const { return QStringLiteral(""); }
    virtual void setOwner(const QString &) {}
    virtual QString tableSpace() const { return QStringLiteral(""); }
    virtual void setTableSpace(const QString &) {}
    virtual QString comment() const { return QStringLiteral(""); }
    virtual void setComment(const QString &) {}
    virtual int32_t tableTypeID() const { return 1; }
    virtual void setTableTypeID(int32_t) {}

protected:
    TableSQLGenerateOptions m_options;

private:
    std::weak_ptr<TAdmSchema> m_holder;
    std::shared_ptr<TAdmSchema> m_ownedHolder;
    std::shared_ptr<SQLConnectionBase> m_connection;
    void *m_ddModelTable = nullptr;
};

using TAdmTablePtr = std::shared_ptr<TAdmTable>;
