#pragma once

// An Oracle index: owner, indexed table, columns (or expressions) with their order, the join
// columns and conditions of a bitmap join index, the domain indextype, options, segment attributes
// and the dictionary's statistics. It reads itself from the rows of the basic, design and join
// queries it builds, copies, clones, archives and clears itself, and feeds the panes.

#include "model/TAdmIndex.h"
#include "model/oracle/OracleAccessors.h"
#include "model/oracle/TAdmOracleObject.h"
#include "model/oracle/TAdmPhysicalAttributes.h"

#include <QVariantMap>

// clang-format off
#define KORVANE_ORACLE_INDEX_TEXTS(X) \
    X(oldowner, Oldowner) \
    X(owner, Owner) \
    X(tableSchema, TableSchema) \
    X(tableName, TableName) \
    X(indextypeSchema, IndextypeSchema) \
    X(indextypeName, IndextypeName) \
    X(indextypeParameters, IndextypeParameters) \
    X(tablespace, Tablespace) \
    X(logging, Logging) \
    X(visibility, Visibility) \
    X(tableType, TableType) \
    X(lastAnalyzed, LastAnalyzed) \
    X(domainIndexStatus, DomainIndexStatus) \
    X(domainIndexOPStatus, DomainIndexOPStatus) \
    X(functionBasedIndexStatus, FunctionBasedIndexStatus) \
    X(pctThreshold, PctThreshold) \
    X(includeColumn, IncludeColumn) \
    X(bLevel, BLevel) \
    X(leafBlocks, LeafBlocks) \
    X(distinctKeys, DistinctKeys) \
    X(avgLeafBlocksPerKey, AvgLeafBlocksPerKey) \
    X(avgDataBlocksPerKey, AvgDataBlocksPerKey) \
    X(clusteringFactor, ClusteringFactor) \
    X(sampleSize, SampleSize) \
    X(userStats, UserStats) \
    X(globalStats, GlobalStats) \
    X(duration, Duration) \
    X(pctDirectAccess, PctDirectAccess) \
    X(domainIndexManagement, DomainIndexManagement)
// clang-format on

// clang-format off
#define KORVANE_ORACLE_INDEX_FLAGS(X) \
    X(isJoin, IsJoin) \
    X(unusable, Unusable) \
    X(reverse, Reverse) \
    X(valid, Valid) \
    X(partitioned, Partitioned) \
    X(temporary, Temporary) \
    X(generated, Generated) \
    X(secondary, Secondary) \
    X(IOTRedundantPkeyElim, IOTRedundantPkeyElim)
// clang-format on

struct IndexBuildOptions
{
    bool online = false;
    bool noSort = false;
    bool computeStatistics = false;
};

// Which statements getAddChangeSQL produces; one byte a flag in one 32-bit integer.
struct IndexSQLGenerateOptions
{
    static constexpr uint32_t includeSchemaName = 0x1;
    static constexpr uint32_t includeDropStatement = 0x100;
    static constexpr uint32_t includeCreateOrAlterStatements = 0x10000;
    static constexpr uint32_t all = 0x01010101;
};

class TAdmIndex_oracle : public TAdmIndex,
                         public TAdmDesignableItem,
                         public TAdmObjectInformation,
                         public TAdmObjectDDL
{
public:
    std::shared_ptr<TAdmIndex> copy() const override;
    // "ALTER INDEX owner.name action" (REBUILD, UNUSABLE, COALESCE, COMPUTE STATISTICS) on the
    // index's connection; a failure shows the server's error.
    bool runAlterAction(const QString &action);
    // The index carried to another connection: as loaded names and status start afresh.
    std::shared_ptr<TAdmIndex>
    cloneIndexWithConnection(const std::shared_ptr<SQLConnectionBase> &connection) const;
    // Empties the definition; with newPhysicalAttributes the segment attributes start afresh and
    // the statistics stay, without it the statistics are emptied too.
    void clearContent(bool newPhysicalAttributes);
    void clearContent() { clearContent(false); }
    // The definition of source, as if loaded (its name is the one the server holds); this index keeps
    // its holder and connection.
    void takeDefinitionOf(const TAdmIndex_oracle &source);

    // The column list text of the table designer ("A ASC, B DESC"; join indexes schema.table.column).
    QString getListFromColumns() const override;
    void setColumnsWithList(const QString &list);
    void setColumnsWithFieldNames(const QStringList &names);
    QStringList getFieldNamesFromColumns() const;

    // Row readers of the three catalog queries, and the step after all design and join rows.
    void setBasicInfo(const QVariantMap &row);
    void setDesignInfo(const QVariantMap &row);
    void addJoinInfo(const QVariantMap &row);
    void afterSetDesignInfo();

    // The catalog queries of an index, a schema or a table (the empty text for anything else or
    // a holder that cannot be activated).
    static bool IsIndexTypeSupport(int32_t type);
    static QString GetBasicInfoQueryForObject(TAdmObject *object);
    static QString GetDesignInfoQueryForObject(TAdmObject *object, bool skipPrimaryKeyIndex);
    static QString GetJoinInfoQueryForObject(TAdmObject *object);

    // -1 unchanged (or a type that cannot be designed), 13 re-create, 29 alter in place. Sent to
    // the edited index; sync matches schemas by role and ignores owners, phyAttr compares the
    // tablespace and the segment attributes.
    int compare(const TAdmIndex_oracle *loaded) const { return compare(loaded, false, true); }
    int compare(const TAdmIndex_oracle *other, bool sync, bool phyAttr) const;
    // The statements, in running order and without semicolons, that turn the index as loaded
    // (nil: none) into this one named name.
    QStringList getAddChangeSQL(const TAdmIndex_oracle *loaded, const QString &name, uint32_t options) const;
    QStringList getAddChangeSQL(const TAdmIndex_oracle *loaded, const QString &name) const
    {
        return getAddChangeSQL(loaded, name, IndexSQLGenerateOptions::all);
    }
    bool drop() override;
    bool rename(const QString &newName) override;

    QString typeInString() const;
    QString target() const { return tableSchema() + QLatin1Char('.') + tableName(); }
    bool uniqueness() const { return type == 2; }
    bool compression() const { return m_compress >= 0; }
    // Automatic indexes are not reported by this server's dictionary.
    bool isAutoIndex() const { return false; }

    bool shouldOpenNewDesignView() override;
    bool openDesignView(QObject *controller) override;
    QStringList getObjectLabels() override;
    QVariantList getObjectValues() override;
    QString getObjectDDL() override;
    QVariantMap encodeWithCoder() const;
    void initWithCoder(const QVariantMap &archive);

    KORVANE_ORACLE_INDEX_TEXTS(KORVANE_TEXT_ACCESSORS)
    KORVANE_ORACLE_INDEX_FLAGS(KORVANE_FLAG_ACCESSORS)
    // -1 no key compression, 0 the server's prefix length, n a prefix of n columns.
    int64_t compress() const { return m_compress; }
    void setCompress(int64_t v) { m_compress = v; }
    // 1 none, 0 the default degree, n a degree of n.
    int64_t degree() const { return m_degree; }
    void setDegree(int64_t v) { m_degree = v; }
    int64_t numRows() const { return m_numRows; }
    void setNumRows(int64_t v) { m_numRows = v; }
    int64_t instances() const { return m_instances; }
    void setInstances(int64_t v) { m_instances = v; }
    // online bits 0-7, noSort 8-15, computeStatistics 16-23
    int64_t buildOptions() const;
    void setBuildOptions(int64_t options);
    const TAdmPhysicalAttributes &phyAttrs() const { return m_phyAttrs; }
    TAdmPhysicalAttributes &phyAttrs() { return m_phyAttrs; }
    void setPhyAttrs(const TAdmPhysicalAttributes &v) { m_phyAttrs = v; }
    // Entries with "schema", "table" and "column"; the left and right lists pair up by position.
    QVariantList &joinColumns() { return m_joinColumns; }
    const QVariantList &joinColumns() const { return m_joinColumns; }
    QVariantList &joinLeftColumns() { return m_joinLeftColumns; }
    const QVariantList &joinLeftColumns() const { return m_joinLeftColumns; }
    QVariantList &joinRightColumns() { return m_joinRightColumns; }
    const QVariantList &joinRightColumns() const { return m_joinRightColumns; }

private:
    void _setCommonInfoForBasicAndDesign(const QVariantMap &row);
    void copyOraclePropertiesTo(TAdmIndex_oracle &target) const;
    int32_t version() const;
    const SQLContext *formatContext() const;
    QString createStatement(const QString &prefix, const QString &indexName, bool withSchema) const;
    QString joinTarget() const;

    KORVANE_ORACLE_INDEX_TEXTS(KORVANE_TEXT_FIELD)
    KORVANE_ORACLE_INDEX_FLAGS(KORVANE_FLAG_FIELD)
    int64_t m_compress = -1;
    int64_t m_degree = 1;
    int64_t m_numRows = -1;
    int64_t m_instances = -1;
    IndexBuildOptions m_buildOptions;
    TAdmPhysicalAttributes m_phyAttrs;
    QVariantList m_joinColumns, m_joinLeftColumns, m_joinRightColumns;
};
