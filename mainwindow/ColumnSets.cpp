#include "mainwindow/ColumnSets.h"

#include "mainwindow/ObjectListDetailColumns.h"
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
    KORVANE_COLUMN_SET(1, kTableColumns),    KORVANE_COLUMN_SET(96, kTableColumns),
    KORVANE_COLUMN_SET(8, kQueryColumns),    KORVANE_COLUMN_SET(100, kQueryColumns),
    KORVANE_COLUMN_SET(4, kViewColumns),     KORVANE_COLUMN_SET(97, kViewColumns),
    KORVANE_COLUMN_SET(5, kRoutineColumns),  KORVANE_COLUMN_SET(6, kRoutineColumns),
    KORVANE_COLUMN_SET(98, kRoutineColumns), KORVANE_COLUMN_SET(53, kTriggerColumns),
    KORVANE_COLUMN_SET(41, kSynonymColumns), KORVANE_COLUMN_SET(49, kSynonymColumns),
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
