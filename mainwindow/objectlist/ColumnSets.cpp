#include "mainwindow/objectlist/ColumnSets.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/objectlist/ObjectListDetailColumns.h"
#include "platform/Localized.h"

#include <QMetaType>
#include <cstdint>

Q_DECLARE_METATYPE(ListComparator)

namespace {

struct ColumnRow
{
    const char *identifier;
    const char *headerKey;
    ListComparator comparator;
    uint32_t width;
};

const ColumnRow kTableColumns[] = {
    {"name", "name", &SortTableBy_name, 200},
    {"status", "status", &SortTableBy_status, 100},
    {"rows", "numrows", &SortTableBy_rows, 100},
    {"logging", "logging", &SortTableBy_logging, 100},
    {"tablelock", "tablelock", &SortTableBy_tableLock, 100},
    {"rowmovement", "rowmovement", &SortTableBy_rowMovement, 100},
    {"compression", "compression", &SortTableBy_compression, 100},
    {"comment", "comment", &SortTableBy_comment, 100},
    {"tablespace", "tablespacename", &SortTableBy_tableSpace, 100},
    {"clustername", "clustername", &SortTableBy_clusterName, 100},
    {"iotname", "iotname", &SortTableBy_IOTName, 100},
    {"backedup", "backedup", &SortTableBy_backedUp, 100},
    {"degree", "degree", &SortTableBy_degree, 100},
    {"instances", "instances", &SortTableBy_instances, 100},
    {"cache", "cache", &SortTableBy_cache, 100},
    {"lastanalyzed", "lastanalyzed", &SortTableBy_lastAnalyzed, 100},
    {"partitioned", "partitioned", &SortTableBy_partitioned, 100},
    {"iottype", "iottype", &SortTableBy_IOTType, 100},
    {"temporary", "temporary", &SortTableBy_temporary, 100},
    {"generated", "generated", &SortTableBy_generated, 100},
    {"secondary", "secondary", &SortTableBy_secondary, 100},
    {"nested", "nested", &SortTableBy_nested, 100},
    {"bufferpool", "bufferpool", &SortTableBy_bufferPool, 100},
    {"monitoring", "monitoring", &SortTableBy_monitoring, 100},
    {"clusterowner", "clusterowner", &SortTableBy_clusterOwner, 100},
    {"dependencies", "dependencies", &SortTableBy_dependencies, 100},
};

const ColumnRow kQueryColumns[] = {
    {"name", "name", &SortQueryBackupBy_name, 200},
    {"filesize", "filesize", &SortQueryBackupBy_filesize, 120},
    {"updatetime", "modifieddate", &SortQueryBackupBy_updatetime, 200},
    {"modifieduser", "modifieduser", &SortQCXFileBy_modifieduser, 200},
    {"createtime", "createtime", &SortQueryBy_createtime, 200},
    {"createduser", "createduser", &SortQCXFileBy_createduser, 200},
    {"group", "group", &SortQueryBackupBy_group, 80},
};

const ColumnRow kViewColumns[] = {
    {"name", "name", &SortViewBy_name, 200},
    {"status", "status", &SortViewBy_status, 80},
    {"comment", "comment", &SortViewBy_comment, 80},
    {"superviewname", "superviewname", &SortViewBy_superviewName, 80},
    {"typetextlength", "typetextlength", &SortViewBy_typeTextLength, 80},
    {"typetext", "typetext", &SortViewBy_typeText, 80},
    {"oidtextlength", "oidtextlength", &SortViewBy_OIDTextLength, 80},
    {"oidtext", "oidtext", &SortViewBy_OIDText, 80},
    {"viewtypeowner", "viewtypeowner", &SortViewBy_viewTypeOwner, 80},
    {"viewtype", "viewtype", &SortViewBy_viewType, 80},
};

const ColumnRow kRoutineColumns[] = {
    {"name", "name", &SortFunctionBy_name, 200},
    {"proceduretype", "type", &SortFunctionBy_procedureType, 100},
    {"valid", "status", &SortFunctionBy_status, 100},
    {"debug", "debug", &SortFunctionBy_compiledDebug, 80},
    {"aggregate", "aggregate", &SortFunctionBy_aggregate, 100},
    {"pipelined", "pipelined", &SortFunctionBy_pipelined, 100},
    {"parallel", "parallel", &SortFunctionBy_parallel, 100},
    {"deterministicstring", "deterministic", &SortFunctionBy_deterministicString, 100},
    {"authID", "authID", &SortFunctionBy_authID, 100},
    {"createdate", "createtime", &SortFunctionBy_createDate, 100},
    {"lastddltime", "lastddltime", &SortFunctionBy_lastDDLTime, 100},
    {"timestamp", "timestamp", &SortFunctionBy_timestamp, 100},
    {"implementationtypeowner", "implementationtypeowner", &SortFunctionBy_implementationTypeOwner, 100},
    {"implementationtypename", "implementationtypename", &SortFunctionBy_implementationTypeName, 100},
    {"interface", "interface", &SortFunctionBy_interface, 100},
};

const ColumnRow kTriggerColumns[] = {
    {"name", "name", &SortTriggerBy_name, 200},
    {"baseobjecttype", "triggertype", &SortTriggerBy_baseObjectType, 100},
    {"valid", "status", &SortTriggerBy_valid, 100},
    {"target", "target", &SortTriggerBy_target, 100},
    {"triggertype", "fires", &SortTriggerBy_triggerType, 100},
    {"actiontype", "actiontype", &SortTriggerBy_actionType, 100},
    {"enable", "enable", &SortTriggerBy_enabled, 100},
    {"tableowner", "tableowner", &SortTriggerBy_tableOwner, 100},
    {"tablename", "tablename", &SortTriggerBy_tableName, 100},
    {"nestedtablecolumn", "columnname", &SortTriggerBy_nestedTableColumn, 100},
    {"referencingnames", "referencingnames", &SortTriggerBy_referencingNames, 100},
};

const ColumnRow kSynonymColumns[] = {
    {"name", "name", &SortSynonymBy_name, 200},
    {"tableowner", "objectschema", &SortSynonymBy_tableOwner, 100},
    {"tablename", "objectname", &SortSynonymBy_tableName, 100},
    {"dblink", "databaselink", &SortSynonymBy_dbLink, 100},
};

const ColumnRow kPackageColumns[] = {
    {"name", "name", &SortPackageBy_name, 200},
    {"valid", "status", &SortPackageBy_status, 100},
    {"bodystatus", "bodystatus", &SortPackageBy_bodystatus, 100},
    {"debug", "debug", &SortPackageBy_bodyCompiledDebug, 80},
    {"created", "createtime", &SortPackageBy_created, 100},
    {"lastddltime", "lastddltime", &SortPackageBy_lastDDLTime, 100},
    {"m_timestamp", "timestamp", &SortPackageBy_m_timestamp, 100},
};

const ColumnRow kTypeColumns[] = {
    {"name", "name", &SortTypeBy_name, 200},
    {"typecode", "type", &SortTypeBy_typecode, 100},
    {"valid", "status", &SortTypeBy_status, 100},
    {"bodystatus", "bodystatus", &SortTypeBy_bodystatus, 100},
    {"predefined", "predefined", &SortTypeBy_predefined, 100},
    {"incomplete", "incomplete", &SortTypeBy_incomplete, 100},
    {"final", "final", &SortTypeBy_final, 100},
    {"instantiable", "instantiable", &SortTypeBy_instantiable, 100},
    {"attributes", "attributes", &SortTypeBy_attributes, 100},
    {"methods", "methods", &SortTypeBy_methods, 100},
    {"supertypeowner", "supertypeowner", &SortTypeBy_supertypeOwner, 100},
    {"supertypename", "supertypename", &SortTypeBy_supertypeName, 100},
    {"localattributes", "localattributes", &SortTypeBy_localAttributes, 100},
    {"localmethods", "localmethods", &SortTypeBy_localMethods, 100},
};

const ColumnRow kJavaColumns[] = {
    {"name", "name", &SortJavaBy_name, 200},
    {"type", "type", &SortJavaBy_javaType, 100},
    {"status", "status", &SortJavaBy_valid, 100},
    {"created", "createtime", &SortJavaBy_created, 100},
    {"lastddltime", "lastddltime", &SortJavaBy_lastDDLTime, 100},
    {"timestamp", "timestamp", &SortJavaBy_timestamp, 100},
    {"longname", "longname", &SortJavaBy_longName, 100},
};

const ColumnRow kIndexColumns[] = {
    {"name", "name", &SortIndexBy_name, 200},
    {"indextype", "type", &SortIndexBy_typeInString, 100},
    {"target", "target", &SortIndexBy_target, 100},
    {"tabletype", "tabletype", &SortIndexBy_tableType, 100},
    {"uniqueness", "uniqueness", &SortIndexBy_uniqueness, 100},
    {"compression", "compression", &SortIndexBy_compression, 100},
    {"logging", "logging", &SortIndexBy_logging, 100},
    {"valid", "status", &SortIndexBy_valid, 100},
    {"tableschema", "tableowner", &SortIndexBy_tableSchema, 100},
    {"tablename", "tablename", &SortIndexBy_tableName, 100},
    {"prefixlength", "prefixlength", &SortIndexBy_compress, 100},
    {"tablespacename", "tablespacename", &SortIndexBy_tablespace, 100},
    {"numrows", "numrows", &SortIndexBy_numRows, 100},
    {"lastanalyzed", "lastanalyzed", &SortIndexBy_lastAnalyzed, 100},
    {"degree", "degree", &SortIndexBy_degree, 100},
    {"instances", "instances", &SortIndexBy_instances, 100},
    {"partitioned", "partitioned", &SortIndexBy_partitioned, 100},
    {"temporary", "temporary", &SortIndexBy_temporary, 100},
    {"generated", "generated", &SortIndexBy_generated, 100},
    {"secondary", "secondary", &SortIndexBy_secondary, 100},
    {"bufferpool", "bufferpool", &SortIndexBy_bufferPool, 100},
    {"indextypeowner", "indextypeowner", &SortIndexBy_indextypeSchema, 100},
    {"indextypename", "indextypename", &SortIndexBy_indextypeName, 100},
    {"parameters", "parameters", &SortIndexBy_indextypeParameters, 100},
    {"domainindexstatus", "domainindexstatus", &SortIndexBy_domainIndexStatus, 100},
    {"domainindexopstatus", "domainindexopstatus", &SortIndexBy_domainIndexOPStatus, 100},
    {"functionbasedindexstatus", "functionbasedindexstatus", &SortIndexBy_functionBasedIndexStatus, 100},
    {"joinindex", "joinindex", &SortIndexBy_isJoin, 100},
    {"iotredundantpkeyelim", "iotredundantpkeyelim", &SortIndexBy_IOTRedundantPkeyElim, 100},
    {"visibility", "visibility", &SortIndexBy_visibility, 100},
    {"domainindexmanagement", "domainindexmanagement", &SortIndexBy_domainIndexManagement, 100},
};

const ColumnRow kMaterializedViewColumns[] = {
    {"name", "name", &SortMaterializedViewBy_name, 200},
    {"updatable", "updatable", &SortMaterializedViewBy_updatable, 100},
    {"rewriteenabled", "rewriteenabled", &SortMaterializedViewBy_rewriteEnabled, 100},
    {"refreshmode", "refreshmode", &SortMaterializedViewBy_refreshMode, 100},
    {"lastrefreshdate", "lastrefreshdate", &SortMaterializedViewBy_lastRefreshDate, 100},
    {"fastrefreshable", "fastrefreshable", &SortMaterializedViewBy_fastRefreshable, 100},
    {"staleness", "staleness", &SortMaterializedViewBy_staleness, 100},
    {"compilestate", "compilestate", &SortMaterializedViewBy_compileState, 100},
    {"updatelog", "updatelog", &SortMaterializedViewBy_updateLog, 100},
    {"masterrollbackseg", "masterrollbackseg", &SortMaterializedViewBy_masterRollbackSeg, 100},
    {"masterlink", "masterlink", &SortMaterializedViewBy_masterLink, 100},
    {"rewritecapability", "rewritecapability", &SortMaterializedViewBy_rewriteCapability, 100},
    {"refreshmethod", "refreshmethod", &SortMaterializedViewBy_refreshMethod, 100},
    {"buildmode", "buildmode", &SortMaterializedViewBy_buildMode, 100},
    {"lastrefreshtype", "lastrefreshtype", &SortMaterializedViewBy_lastRefreshType, 100},
    {"afterfastrefresh", "afterfastrefresh", &SortMaterializedViewBy_afterFastRefresh, 100},
    {"usenoindex", "usenoindex", &SortMaterializedViewBy_useIndex, 100},
    {"stalesince", "stalesince", &SortMaterializedViewBy_staleSince, 100},
    {"comment", "comment", &SortMaterializedViewBy_comment, 100},
    {"compress", "compress", &SortMaterializedViewBy_compress, 100},
    {"rowmovement", "rowmovement", &SortMaterializedViewBy_rowMovement, 100},
};

const ColumnRow kMaterializedViewLogColumns[] = {
    {"name", "name", &SortMaterializedViewLogBy_name, 200},
    {"logtablename", "logtablename", &SortMaterializedViewLogBy_logTableName, 100},
    {"rowmovement", "rowmovement", &SortMaterializedViewLogBy_rowMovement, 100},
    {"rowid", "rowids", &SortMaterializedViewLogBy_rowId, 100},
    {"primarykey", "primarykey", &SortMaterializedViewLogBy_primaryKey, 100},
    {"objectid", "objectid", &SortMaterializedViewLogBy_objectId, 100},
    {"sequence", "sequence", &SortMaterializedViewLogBy_sequence, 100},
    {"includenewvalues", "includenewvalues", &SortMaterializedViewLogBy_newValues, 100},
    {"filtercolumns", "filtercolumns", &SortMaterializedViewLogBy_hasFilterColumns, 100},
    {"tablespacename", "tablespacename", &SortMaterializedViewLogBy_tablespaceName, 100},
    {"logging", "logging", &SortMaterializedViewLogBy_logging, 100},
    {"degree", "degree", &SortMaterializedViewLogBy_degree, 100},
    {"cache", "cache", &SortMaterializedViewLogBy_cache, 100},
};

const ColumnRow kDirectoryColumns[] = {
    {"name", "name", &SortDirectoryBy_name, 200},
    {"path", "path", &SortDirectoryBy_pathName, 400},
};

const ColumnRow kDatabaseLinkColumns[] = {
    {"name", "name", &SortDatabaseLinkBy_name, 200},
    {"username", "username", &SortDatabaseLinkBy_userName, 100},
    {"host", "host", &SortDatabaseLinkBy_host, 100},
    {"created", "createtime", &SortDatabaseLinkBy_created, 100},
};

const ColumnRow kXMLSchemaColumns[] = {
    {"name", "name", &SortXMLSchemaBy_name, 200},
    {"local", "local", &SortXMLSchemaBy_local, 80},
    {"internalobjectname", "internalobjectname", &SortXMLSchemaBy_internalObjectName, 100},
    {"qualifiedschemaurl", "qualifiedschemaurl", &SortXMLSchemaBy_qualifiedSchemaURL, 100},
    {"hiertype", "hierarchytype", &SortXMLSchemaBy_hierarchyType, 100},
    {"binary", "binary", &SortXMLSchemaBy_binary, 80},
    {"schemaid", "schemaid", &SortXMLSchemaBy_schemaID, 80},
    {"hidden", "hidden", &SortXMLSchemaBy_hidden, 80},
};

const ColumnRow kTablespaceColumns[] = {
    {"name", "name", &SortTablespaceBy_name, 200},
    {"status", "status", &SortTablespaceBy_status, 100},
    {"type", "type", &SortTablespaceBy_type, 100},
    {"totalsize", "sizemb", &SortTablespaceBy_totalSize, 100},
    {"usedpercent", "percentused", &SortTablespaceBy_usedPercent, 100},
    {"extentmanagement", "extentmanagement", &SortTablespaceBy_extentManagement, 100},
    {"segmentmanagement", "segmentspacemanagement", &SortTablespaceBy_segmentManagement, 100},
    {"logging", "logging", &SortTablespaceBy_logging, 100},
    {"usedsize", "usedsizemb", &SortTablespaceBy_usedSize, 100},
    {"freesize", "freesizemb", &SortTablespaceBy_freeSize, 100},
    {"blocksize", "blocksize", &SortTablespaceBy_blockSize, 100},
    {"initialextent", "initialextent", &SortTablespaceBy_initialExtent, 100},
    {"nextextent", "nextextent", &SortTablespaceBy_nextExtent, 100},
    {"minextents", "minextents", &SortTablespaceBy_minExtents, 100},
    {"maxextents", "maxextents", &SortTablespaceBy_maxExtents, 100},
    {"maxsize", "maxsize", &SortTablespaceBy_maxSize, 100},
    {"pctincrease", "percentageincrease", &SortTablespaceBy_pctIncrease, 100},
    {"minextlen", "minextlen", &SortTablespaceBy_minExtentSize, 100},
    {"forcelogging", "forcelogging", &SortTablespaceBy_forceLogging, 100},
    {"pluggedin", "pluggedin", &SortTablespaceBy_pluggedIn, 100},
    {"allocationtype", "allocationtype", &SortTablespaceBy_allocationType, 100},
    {"tablecompression", "tablecompression", &SortTablespaceBy_tableCompression, 100},
    {"retention", "retention", &SortTablespaceBy_retention, 100},
    {"bigfile", "bigfile", &SortTablespaceBy_bigFile, 100},
    {"tablespacegroup", "tablespacegroup", &SortTablespaceBy_tablespaceGroup, 100},
    {"flashback", "flashbackon", &SortTablespaceBy_flashback, 100},
    {"encrypted", "encrypted", &SortTablespaceBy_encrypted, 100},
};

const ColumnRow kSequenceColumns[] = {
    {"name", "name", &SortSequenceBy_name, 200},
    {"min_value", "min_value", &SortSequenceBy_minValue, 100},
    {"max_value", "max_value", &SortSequenceBy_maxValue, 100},
    {"increment_by", "increment_by", &SortSequenceBy_incrementBy, 100},
    {"cycle_flag", "cycle_flag", &SortSequenceBy_cycle, 100},
    {"order_flag", "order_flag", &SortSequenceBy_order, 100},
    {"cache_size", "cache_size", &SortSequenceBy_cache, 100},
    {"last_number", "last_number", &SortSequenceBy_lastNumber, 100},
};

const ColumnRow kRecycleBinColumns[] = {
    {"name", "name", &SortRecycleBinBy_name, 200},
    {"objectname", "objectname", &SortRecycleBinBy_objectName, 100},
    {"type", "type", &SortRecycleBinBy_type, 100},
    {"tablespace", "tablespace", &SortRecycleBinBy_tablespace, 100},
    {"createtime", "createtime", &SortRecycleBinBy_createTime, 100},
    {"droptime", "droptime", &SortRecycleBinBy_dropTime, 100},
    {"canundrop", "canundrop", &SortRecycleBinBy_canUndrop, 100},
    {"canpurge", "canpurge", &SortRecycleBinBy_canPurge, 100},
    {"operation", "operation", &SortRecycleBinBy_operation, 100},
    {"dropscn", "dropscn", &SortRecycleBinBy_dropScn, 100},
    {"partitionname", "partitionname", &SortRecycleBinBy_partitionName, 100},
    {"related", "related", &SortRecycleBinBy_related, 100},
    {"baseobject", "baseobject", &SortRecycleBinBy_baseObject, 100},
    {"purgeobject", "purgeobject", &SortRecycleBinBy_purgeObject, 100},
    {"space", "space", &SortRecycleBinBy_space, 100},
};

const ColumnRow kUserColumns[] = {
    {"name", "name", &SortUserBy_name, 200},
    {"uid", "userid", &SortUserBy_uid, 80},
    {"authentication", "authentication", &SortUserBy_authentication, 80},
    {"accountstatus", "accountstatus", &SortUserBy_accountStatus, 80},
    {"creationtime", "created", &SortUserBy_createddate, 100},
    {"locktime", "locktime", &SortUserBy_lockDate, 100},
    {"expirytime", "expirytime", &SortUserBy_expiryDate, 100},
    {"defaulttablespace", "defaulttablespace", &SortUserBy_defaultTablespace, 80},
    {"temporarytablespace", "temporarytablespace", &SortUserBy_temporaryTablespace, 80},
    {"profile", "profile", &SortUserBy_profile, 80},
    {"initialrsrc", "initialrsrcconsumergroup", &SortUserBy_initialRsrcConsumerGroup, 80},
    {"externalname", "externalname", &SortUserBy_externalName, 80},
};

const ColumnRow kRoleColumns[] = {
    {"name", "name", &SortRoleBy_name, 200},
    {"authentication", "authentication", &SortRoleBy_authentication, 80},
};

struct SetRow
{
    int typeId;
    const ColumnRow *begin;
    const ColumnRow *end;
};

#define KORVANE_COLUMN_SET(typeId, rows)                                                                     \
    {                                                                                                        \
        typeId, std::begin(rows), std::end(rows)                                                             \
    }
const SetRow kSets[] = {
    KORVANE_COLUMN_SET(kTypeIdTable, kTableColumns),
    KORVANE_COLUMN_SET(kTypeIdTableGroup, kTableColumns),
    KORVANE_COLUMN_SET(kTypeIdQuery, kQueryColumns),
    KORVANE_COLUMN_SET(kTypeIdQueryGroup, kQueryColumns),
    KORVANE_COLUMN_SET(kTypeIdView, kViewColumns),
    KORVANE_COLUMN_SET(kTypeIdViewGroup, kViewColumns),
    KORVANE_COLUMN_SET(kTypeIdProcedure, kRoutineColumns),
    KORVANE_COLUMN_SET(kTypeIdFunction, kRoutineColumns),
    KORVANE_COLUMN_SET(kTypeIdRoutineGroup, kRoutineColumns),
    KORVANE_COLUMN_SET(kTypeIdTrigger, kTriggerColumns),
    KORVANE_COLUMN_SET(kTypeIdSynonym, kSynonymColumns),
    KORVANE_COLUMN_SET(kTypeIdPublicSynonym, kSynonymColumns),
    KORVANE_COLUMN_SET(kTypeIdPackage, kPackageColumns),
    KORVANE_COLUMN_SET(kTypeIdType, kTypeColumns),
    KORVANE_COLUMN_SET(kTypeIdJava, kJavaColumns),
    KORVANE_COLUMN_SET(kTypeIdIndex, kIndexColumns),
    KORVANE_COLUMN_SET(kTypeIdMaterializedView, kMaterializedViewColumns),
    KORVANE_COLUMN_SET(kTypeIdMaterializedViewLog, kMaterializedViewLogColumns),
    KORVANE_COLUMN_SET(kTypeIdDirectory, kDirectoryColumns),
    KORVANE_COLUMN_SET(kTypeIdDatabaseLink, kDatabaseLinkColumns),
    KORVANE_COLUMN_SET(kTypeIdPublicDatabaseLink, kDatabaseLinkColumns),
    KORVANE_COLUMN_SET(kTypeIdXMLSchema, kXMLSchemaColumns),
    KORVANE_COLUMN_SET(kTypeIdTablespace, kTablespaceColumns),
    KORVANE_COLUMN_SET(kTypeIdSequence, kSequenceColumns),
    KORVANE_COLUMN_SET(kTypeIdRecycleBin, kRecycleBinColumns),
    KORVANE_COLUMN_SET(kTypeIdServerUser, kUserColumns),
    KORVANE_COLUMN_SET(kTypeIdServerRole, kRoleColumns),
};
#undef KORVANE_COLUMN_SET

void RegisterBox()
{
    static const bool registered = [] {
        QMetaType::registerConverter<ListComparator, QString>(&ListComparatorName);
        return true;
    }();
    (void)registered;
}

} // namespace

QVariant BoxedListComparator(ListComparator comparator)
{
    RegisterBox();
    return QVariant::fromValue(comparator);
}

ListComparator UnboxedListComparator(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<ListComparator>())
        return value.value<ListComparator>();
    return ListComparatorNamed(value.toString());
}

QList<QVariantMap> DefaultDetailColumnsForType(int typeId)
{
    QList<QVariantMap> descriptors;
    for (const SetRow &set : kSets) {
        if (set.typeId != typeId)
            continue;
        for (const ColumnRow *row = set.begin; row != set.end; ++row)
            descriptors << QVariantMap{{identifierKey, QString::fromLatin1(row->identifier)},
                                       {headerKey, Localized(QString::fromLatin1(row->headerKey))},
                                       {sortFunctionKey, BoxedListComparator(row->comparator)},
                                       {preferredWidthKey, int(row->width)}};
    }
    return descriptors;
}
