#pragma once

// The generic model of one table of a schema: lifecycle statements (drop, rename, duplicate, empty,
// truncate), lookups of its definition items by their loaded names, and the details interface
// (TAdmTable+Details.cpp) that the Oracle table class implements.

#include "model/DefinitionRead.h"
#include "model/TAdmConstraintDef.h"
#include "model/TAdmFieldDef.h"
#include "model/TAdmForeignKeyDef.h"
#include "model/TAdmIndex.h"
#include "model/TAdmObject.h"
#include "model/TAdmPrimaryKeyDef.h"
#include "model/TAdmTableInterfaces.h"
#include "model/TAdmTrigger.h"

#include <functional>

class TAdmSchema;
class TAdmView;
class SQLConnectionBase;

struct TableSQLGenerateOptions
{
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

class TAdmTable : public TAdmNamedObject,
                  public DEMObject,
                  public TAdmObjectInformation,
                  public TAdmObjectDDL,
                  public TAdmTableAbstractInterfaceMySQL,
                  public TAdmTableAbstractInterfacePgSQL,
                  public TAdmTableAbstractInterfaceOracle,
                  public TAdmTableAbstractInterfaceSQLite,
                  public TAdmTableAbstractInterfaceMSSQL
{
public:
    // The Oracle table class.
    static std::shared_ptr<TAdmTable> GetInstanceByContext(const std::shared_ptr<SQLContext> &context);
    // Replaces the maker behind GetInstanceByContext (tests give tables with their own readers); an
    // empty maker restores the Oracle table class. Answers the previous maker.
    using InstanceMaker = std::function<std::shared_ptr<TAdmTable>(const std::shared_ptr<SQLContext> &)>;
    static InstanceMaker SetInstanceMaker(InstanceMaker maker);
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
    virtual QList<TAdmIndexPtr> GetIndexDefs() const { return {}; }
    virtual QList<TAdmForeignKeyDefPtr> GetForeignKeyDefs() const { return {}; }
    virtual QList<TAdmTriggerPtr> GetTriggerDefs() const { return {}; }
    virtual QList<TAdmConstraintDefPtr> GetUniqueDefs() const { return {}; }
    virtual QList<TAdmConstraintDefPtr> GetCheckDefs() const { return {}; }
    virtual TAdmPrimaryKeyDefPtr primaryKeyDef() const { return nullptr; }
    // The definition readers answer how their reads ended; a generic table has nothing to read.
    virtual DefinitionRead GetFieldsInfo() { return DefinitionRead::whole(); }
    virtual DefinitionRead GetIndexesInfoWithUpdatePrimaryKeyInfo(bool) { return DefinitionRead::whole(); }
    virtual DefinitionRead GetForeignKeysInfo() { return DefinitionRead::whole(); }
    virtual DefinitionRead GetTriggersInfo() { return DefinitionRead::whole(); }
    TAdmFieldDefPtr FindField(const QString &name) const;
    // The definition lists' edits; generic: nothing is stored.
    virtual void addField(const TAdmFieldDefPtr &) {}
    virtual void addIndex(const TAdmIndexPtr &) {}
    virtual void addForeignKey(const TAdmForeignKeyDefPtr &) {}
    virtual void addUnique(const TAdmConstraintDefPtr &) {}
    virtual void addCheck(const TAdmConstraintDefPtr &) {}
    virtual void addTrigger(const TAdmTriggerPtr &) {}
    // Empties every definition list and forgets the primary key; the table-level properties stay.
    virtual void clearDefinitionItems() {}

    // Details interface, shared set (TAdmTableDetailsInterfaceCommon; TAdmTable+Details.cpp)
    virtual std::shared_ptr<TAdmTable>
    cloneTableWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const;
    // A view model of the same name, holder and connection (to show the table's rows as a view's).
    std::shared_ptr<TAdmView> copyAsViewBase() const;
    void setupTmpTable(const QString &tableName, const QString &schemaName,
                       const std::shared_ptr<SQLConnectionBase> &connection);
    TAdmIndexPtr FindIndex(const QString &name) const;
    TAdmForeignKeyDefPtr FindForeignKey(const QString &name) const;
    TAdmConstraintDefPtr FindUnique(const QVariant &name) const;
    TAdmConstraintDefPtr FindCheck(const QString &name) const;
    TAdmTriggerPtr FindTrigger(const QString &name) const;
    virtual QString GetDropFieldSQL(const TAdmTable *originalTable) const;
    virtual QString GetAddChangeFieldSQLWithPrimaryKey(bool withPrimaryKey, bool reorder,
                                                       const TAdmTable *originalTable) const;
    virtual QString GetAddChangeIndexSQL(bool flag, const TAdmTable *) const
    {
        (void)flag;
        return QStringLiteral("");
    }
    QString GetAddChangeIndexSQL(const TAdmTable *originalTable) const
    {
        return GetAddChangeIndexSQL(true, originalTable);
    }
    virtual QString GetDropIndexSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddChangeForeignKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetDropForeignKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QStringList GetAddChangeTriggerSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropTriggerSQL(const TAdmTable *) const { return {}; }
    virtual void GetFieldIsPrimaryKeyInfo() {}
    virtual int16_t GetPrikeyDegree() const { return 0; }
    virtual bool hasIdentityColumn() const { return false; }
    virtual bool hasComputedColumn() const { return false; }
    virtual bool hasPrimaryKey() const { return false; }
    virtual bool isNewTable() const { return false; }
    virtual void setNewTable(bool) {}
    virtual void setPrimaryKeyDef(const TAdmPrimaryKeyDefPtr &) {}
    virtual void resetFollowingKeyOrder(int64_t) {}
    virtual bool fieldSameOrder(const QList<TAdmFieldDefPtr> &, const TAdmTable *) const { return false; }
    virtual void relocateSchema(const QString &) {}
    virtual QString obtainObjectDDLWithIndex(bool withIndex, bool includeComment) const;
    virtual void ResetGenerateTableSQLOptions() {}
    void SetGenerateTableSQLOptions(const TableSQLGenerateOptions &options) { m_options = options; }
    TableSQLGenerateOptions GenerateTableSQLOptions() const { return m_options; }
    virtual bool PrepareAlterSQL(QStringList *statements, QStringList *followUp,
                                 const TAdmTable *originalTable);
    bool PrepareAlterSQL(QStringList *statements, QStringList *followUp, bool withForeignKeys,
                         bool withTableOptions, const TAdmTable *originalTable);

    // Oracle details set (TAdmTableDetailsInterfaceOracle): neutral here. Constraint types: 0 both,
    // 1 uniques, 2 checks. A null text stands for "none".
    virtual DefinitionRead GetTableCommentInfo() { return DefinitionRead::whole(); }
    virtual DefinitionRead GetExternalTable() { return DefinitionRead::whole(); }
    virtual DefinitionRead GetIndexOrganizedTable() { return DefinitionRead::whole(); }
    virtual QString GetDropPrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddChangePrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetTableCommentSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QStringList GetTableOptionsSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameFieldArray() const { return {}; }
    virtual QStringList GetCommentSQL(const TAdmTable *) const { return {}; }
    virtual QString GetAddChangeConstraintSQL(const TAdmTable *, int) const { return QString(); }
    virtual QString GetDropConstraintSQL(const TAdmTable *, int) const { return QString(); }
    virtual QString GetAddChangeIndexOrganizedSQL(const TAdmTable *) const { return QString(); }
    virtual QString GetAddChangeExternalPropertiesSQL(const TAdmTable *) const { return QString(); }
    virtual QString GetNormalPhysicalAttributesSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetOverflowPhysicalAttributesSQL(const TAdmTable *) const { return QStringLiteral(""); }

    // MySQL details set (TAdmTableDetailsInterfaceMySQL): neutral here.
    virtual void GetExtraFieldsInfo() {}
    // Read by the MySQL and the PostgreSQL sets.
    virtual void GetTableInfo() {}
    virtual void TakeExtraTableInfoFrom(const TAdmTable *) {}
    virtual QString GetTableInfoSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetPartitionInfoSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetRecoverForeignKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetRecoverTriggerSQL(const TAdmTable *) const { return QString(); }
    KORVANE_NEUTRAL_PROPERTY(QString, collate, Collate, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, defaultCharset, DefaultCharset, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, dataDirectory, DataDirectory, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, indexDirectory, IndexDirectory, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, maxRows, MaxRows, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, minRows, MinRows, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, averageRowLength, AverageRowLength, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, keyBlockSize, KeyBlockSize, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, packKeys, PackKeys, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, unionTables, UnionTables, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, insertMethod, InsertMethod, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, tablespace, Tablespace, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, storage, Storage, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, partitionMethod, PartitionMethod, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, partitionExpression, PartitionExpression, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, partitionNumber, PartitionNumber, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, subpartitionMethod, SubpartitionMethod, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, subpartitionExpression, SubpartitionExpression,
                             KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, subpartitionNumber, SubpartitionNumber, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, partitionDefinition, PartitionDefinition, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(bool, checkSum, CheckSum, false)
    KORVANE_NEUTRAL_PROPERTY(bool, delayKeyWrite, DelayKeyWrite, false)
    KORVANE_NEUTRAL_PROPERTY(bool, pageCheckSum, PageCheckSum, false)
    KORVANE_NEUTRAL_PROPERTY(bool, transactional, Transactional, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isUsePartition, UsePartition, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isUsePartitionNumber, UsePartitionNumber, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isUseSubpartition, UseSubpartition, false)
    KORVANE_NEUTRAL_PROPERTY(bool, isUseSubpartitionNumber, UseSubpartitionNumber, false)

    // PostgreSQL details set (TAdmTableDetailsInterfacePgSQL): neutral here. GetCheckDefs,
    // GetUniqueDefs, GetTableInfo and relocateSchema are above.
    virtual void GetRulesInfo() {}
    virtual void TakeTableInfoFrom(const TAdmTable *) {}
    virtual QList<TAdmNamedObjectPtr> GetRuleDefs() const { return {}; }
    virtual QList<TAdmNamedObjectPtr> GetExcludeDefs() const { return {}; }
    virtual QString GetPgTableOptionSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetPrimaryKeyCommentSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetDropFieldSQL(const TAdmTable *, bool) const { return QStringLiteral(""); }
    virtual QString GetDropPrimaryKeySQL(const TAdmTable *, bool) const { return QStringLiteral(""); }
    virtual QString GetDropForeignKeySQL(const TAdmTable *, bool) const { return QStringLiteral(""); }
    virtual QString GetDropIndexSQL(const TAdmTable *, bool) const { return QStringLiteral(""); }
    virtual QString GetDropConstraintSQL(const TAdmTable *, int, bool) const { return QStringLiteral(""); }
    virtual QStringList GetRenameFieldSQL() const { return {}; }
    virtual QStringList GetColumnCommentSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropConstraintScripts(const TAdmTable *, int, bool) const { return {}; }
    virtual QStringList GetAddChangeConstraintScripts(const TAdmTable *, int) const { return {}; }
    virtual QStringList GetConstraintCommentSQLs(const TAdmTable *, int) const { return {}; }
    virtual QStringList GetAddChangeConstraintSQLs(const TAdmTable *, int) const { return {}; }
    virtual QStringList GetForeignKeyCommentSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetConstraintCommentSQL(const TAdmTable *, int) const { return {}; }
    // Also the SQL Server set's.
    virtual QStringList GetAddChangeIndexSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetAddChangeIndexSQLs(const TAdmTable *, bool) const { return {}; }
    virtual QStringList GetDropIndexSQLs(const TAdmTable *, bool) const { return {}; }
    virtual QStringList GetAddChangeRuleSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropRuleSQL(const TAdmTable *, bool) const { return {}; }
    virtual QStringList GetAddChangeExcludeSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropExcludeSQL(const TAdmTable *, bool) const { return {}; }
    virtual QStringList GetDropTriggerSQL(const TAdmTable *, bool) const { return {}; }

    // SQLite details set (TAdmTableDetailsInterfaceSQLite): neutral here.
    virtual QString GetAddChangeAutoIncrement(const TAdmTable *) const { return QStringLiteral(""); }
    KORVANE_NEUTRAL_PROPERTY(QVariant, autoIncrementValue, AutoIncrementValue, QVariant())
    KORVANE_NEUTRAL_PROPERTY(bool, isView, IsView, false)

    // SQL Server details set (TAdmTableDetailsInterfaceMSSQL): neutral here. GetCheckDefs,
    // GetTableCommentSQL and GetAddChangeIndexSQLs are above.
    virtual void GetChecksInfo() {}
    virtual QStringList GetTableOptionSQLs(const TAdmTable *) const { return {}; }
    virtual QString GetAddFieldSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddPrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetRenamePrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetCommentPrimaryKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddForeignKeySQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddCheckSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetDropCheckSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddUniqueSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetDropUniqueSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QString GetAddStorageSQL(const TAdmTable *) const { return QStringLiteral(""); }
    virtual QStringList GetDropFieldSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameFieldSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetChangeFieldSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentFieldsSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetBindDefaultObjectSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameForeignKeySQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetChangeForeignKeySQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentForeignKeySQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameCheckSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetChangeCheckSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentCheckSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameUniqueSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentUniqueSQL(const TAdmTable *) const { return {}; }
    virtual QStringList GetChangeStorageSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropIndexSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameIndexSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentIndexSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetAddChangeTriggerSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetDropTriggerSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetRenameTriggerSQLs(const TAdmTable *) const { return {}; }
    virtual QStringList GetCommentTriggerSQLs(const TAdmTable *) const { return {}; }

protected:
    TableSQLGenerateOptions m_options;

private:
    std::weak_ptr<TAdmSchema> m_holder;
    std::shared_ptr<TAdmSchema> m_ownedHolder;
    std::shared_ptr<SQLConnectionBase> m_connection;
    void *m_ddModelTable = nullptr;
};

using TAdmTablePtr = std::shared_ptr<TAdmTable>;
