#pragma once

// The per-database property interfaces of a table. Each interface answers the neutral default of the
// generic table; setters do nothing. The Oracle table class stores the Oracle set.

#include "model/NeutralInterface.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstdint>
#include <memory>

class TAdmPhysicalAttributes;
using TAdmPhysicalAttributesPtr = std::shared_ptr<TAdmPhysicalAttributes>;

#define KORVANE_TABLE_EMPTY_TEXT QStringLiteral("")

// The Oracle properties that other interfaces declare too (rows, owner, tableSpace, comment,
// tableTypeID), then the Oracle-only ones. One list feeds the defaults here and the Oracle storage.
#define KORVANE_ORACLE_SHARED_TABLE_PROPERTIES(X)                                                            \
    X(QVariant, rows, Rows, QVariant())                                                                      \
    X(QString, owner, Owner, KORVANE_TABLE_EMPTY_TEXT)                                                       \
    X(QString, tableSpace, TableSpace, KORVANE_TABLE_EMPTY_TEXT)                                             \
    X(QString, comment, Comment, KORVANE_TABLE_EMPTY_TEXT)                                                   \
    X(int32_t, tableTypeID, TableTypeID, 1)

#define KORVANE_ORACLE_TABLE_PROPERTIES(X)                                                                   \
    X(QString, accessDriverType, AccessDriverType, QString())                                                \
    X(QString, defaultDirectoryName, DefaultDirectoryName, QString())                                        \
    X(QString, rejectLimit, RejectLimit, QString())                                                          \
    X(QString, accessType, AccessType, QString())                                                            \
    X(QString, accessParameters, AccessParameters, QString())                                                \
    X(QVariantList, locationList, LocationList, QVariantList())                                              \
    X(bool, useClobSubquery, UseClobSubquery, false)                                                         \
    X(int64_t, keyCompress, KeyCompress, -1)                                                                 \
    X(QString, pctThreshold, PctThreshold, QString())                                                        \
    X(QString, lastIndexColumn, LastIndexColumn, QString())                                                  \
    X(QString, overflowTablespace, OverflowTablespace, QString())                                            \
    X(QString, overflowLogging, OverflowLogging, QString())                                                  \
    X(bool, mapping, Mapping, false)                                                                         \
    X(bool, overflow, Overflow, false)                                                                       \
    X(QString, status, Status, QString())                                                                    \
    X(QString, logging, Logging, QString())                                                                  \
    X(QString, compression, Compression, QString())                                                          \
    X(QString, clusterName, ClusterName, QString())                                                          \
    X(QString, IOTName, IOTName, QString())                                                                  \
    X(QString, IOTType, IOTType, QString())                                                                  \
    X(QString, lastAnalyzed, LastAnalyzed, QString())                                                        \
    X(QString, generated, Generated, QString())                                                              \
    X(QString, clusterOwner, ClusterOwner, QString())                                                        \
    X(bool, tableLock, TableLock, false)                                                                     \
    X(bool, rowMovement, RowMovement, false)                                                                 \
    X(bool, backedUp, BackedUp, false)                                                                       \
    X(bool, cache, Cache, false)                                                                             \
    X(bool, partitioned, Partitioned, false)                                                                 \
    X(bool, temporary, Temporary, false)                                                                     \
    X(bool, secondary, Secondary, false)                                                                     \
    X(bool, nested, Nested, false)                                                                           \
    X(bool, monitoring, Monitoring, false)                                                                   \
    X(bool, dependencies, Dependencies, false)                                                               \
    X(int64_t, degree, Degree, 0)                                                                            \
    X(int64_t, instances, Instances, -1)                                                                     \
    X(QString, blocks, Blocks, QString())                                                                    \
    X(QString, emptyBlocks, EmptyBlocks, QString())                                                          \
    X(QString, avgSpace, AvgSpace, QString())                                                                \
    X(QString, chainCnt, ChainCnt, QString())                                                                \
    X(QString, avgRowLen, AvgRowLen, QString())                                                              \
    X(QString, avgSpaceFreelistBlocks, AvgSpaceFreelistBlocks, QString())                                    \
    X(QString, numberFreelistBlocks, NumberFreelistBlocks, QString())                                        \
    X(QString, sampleSize, SampleSize, QString())                                                            \
    X(QString, globalStats, GlobalStats, QString())                                                          \
    X(QString, userStats, UserStats, QString())                                                              \
    X(QString, duration, Duration, QString())                                                                \
    X(QString, skipCorrupt, SkipCorrupt, QString())                                                          \
    X(QString, dropTableStatus, DropTableStatus, QString())                                                  \
    X(TAdmPhysicalAttributesPtr, normalPhyAttrs, NormalPhyAttrs, nullptr)                                    \
    X(TAdmPhysicalAttributesPtr, overflowPhyAttrs, OverflowPhyAttrs, nullptr)

// Properties that several interfaces declare: one implementation, inherited once by each.
class TAdmTableSharedProperties
{
public:
    virtual ~TAdmTableSharedProperties() = default;
    KORVANE_ORACLE_SHARED_TABLE_PROPERTIES(KORVANE_NEUTRAL_PROPERTY)
    KORVANE_NEUTRAL_PROPERTY(QString, tableType, TableType, QString())
    KORVANE_NEUTRAL_PROPERTY(QVariant, hasIndexes, HasIndexes, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, hasTriggers, HasTriggers, QVariant(false))
};

// Also: rows, tableType, comment.
class TAdmTableAbstractInterfaceMySQL : public virtual TAdmTableSharedProperties
{
public:
    KORVANE_NEUTRAL_PROPERTY(QVariant, avgRowLength, AvgRowLength, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, dataLength, DataLength, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, maxDataLength, MaxDataLength, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, indexLength, IndexLength, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, dataFree, DataFree, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, autoInc, AutoInc, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QString, rowFormat, RowFormat, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, createTime, CreateTime, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, updateTime, UpdateTime, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, checkTime, CheckTime, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, createOptions, CreateOptions, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, commentForDesign, CommentForDesign, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, collation, Collation, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, fedConnection, FedConnection, KORVANE_TABLE_EMPTY_TEXT)
};

// Also: rows, comment, owner, tableSpace, tableTypeID, hasIndexes, hasTriggers.
class TAdmTableAbstractInterfacePgSQL : public virtual TAdmTableSharedProperties
{
public:
    KORVANE_NEUTRAL_PROPERTY(QString, pKey, PKey, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, aclString, AclString, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, fillFactor, FillFactor, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, foreignServerName, ForeignServerName, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, foreignSchema, ForeignSchema, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QString, foreignTable, ForeignTable, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_GETTER(QString, foreignOptions, KORVANE_TABLE_EMPTY_TEXT)
    KORVANE_NEUTRAL_PROPERTY(QVariant, hasOids, HasOids, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, hasRules, HasRules, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, hasExcludes, HasExcludes, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, inheritsTables, InheritsTables, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, inheritedTablesCount, InheritedTablesCount, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, systemTable, SystemTable, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariant, unlogged, Unlogged, QVariant(0))
    KORVANE_NEUTRAL_PROPERTY(QVariantMap, acl, Acl, QVariantMap())
    KORVANE_NEUTRAL_GETTER(QVariantList, parentTables, QVariantList())
    // The localised "normal".
    virtual QString tableTypeString() const;
    KORVANE_NEUTRAL_PROPERTY(QVariant, foreignOptionOthers, ForeignOptionOthers, QVariant())
};

// The kinds of table a tableTypeID names (a foreign table is PostgreSQL's).
inline constexpr int32_t kTableTypeNormal = 1;
inline constexpr int32_t kTableTypeExternal = 2;
inline constexpr int32_t kTableTypeIndexOrganized = 3;
inline constexpr int32_t kTableTypeTemporary = 4;
inline constexpr int32_t kTableTypeClustered = 5;
inline constexpr int32_t kTableTypeForeign = 6;

// Every property of an Oracle table, stored by the Oracle table class. Also: rows, owner,
// tableSpace, comment, tableTypeID (a kTableType value); degree and instances -1 stand for DEFAULT.
class TAdmTableAbstractInterfaceOracle : public virtual TAdmTableSharedProperties
{
public:
    KORVANE_ORACLE_TABLE_PROPERTIES(KORVANE_NEUTRAL_PROPERTY)
    virtual void setDegreeWithString(const QString &) {}
    virtual void setInstancesWithString(const QString &) {}
};

// Also: rows, hasIndexes, hasTriggers.
class TAdmTableAbstractInterfaceSQLite : public virtual TAdmTableSharedProperties
{
public:
    KORVANE_NEUTRAL_PROPERTY(int64_t, rootpage, Rootpage, 0)
    KORVANE_NEUTRAL_PROPERTY(bool, withoutRowID, WithoutRowID, false)
};

// Also: rows, tableType.
class TAdmTableAbstractInterfaceMSSQL : public virtual TAdmTableSharedProperties
{
public:
    KORVANE_NEUTRAL_PROPERTY(QVariant, createDate, CreateDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, modifyDate, ModifyDate, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, storageObject, StorageObject, QVariant())
    KORVANE_NEUTRAL_PROPERTY(QVariant, identitySeed, IdentitySeed, QVariant(-1))
    KORVANE_NEUTRAL_PROPERTY(QVariant, identityIncrement, IdentityIncrement, QVariant(-1))
    KORVANE_NEUTRAL_PROPERTY(QVariant, identityCurrent, IdentityCurrent, QVariant(-1))
    KORVANE_NEUTRAL_PROPERTY(QVariant, identityNotForReplication, IdentityNotForReplication, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, changeTracking, ChangeTracking, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, trackColumnsUpdated, TrackColumnsUpdated, QVariant(false))
    KORVANE_NEUTRAL_PROPERTY(QVariant, lockEscalation, LockEscalation, QVariant(0))
};
