#pragma once

// What the cloud centre tells the main window with its sync events: the group a sync covers, and
// the objects a push notification names.

#include <QString>

struct CloudVGroupSyncData
{
    qint64 vgroupTypeId = 0;
    QString serverName, catalogName, schemaName, projectUUID;
};

struct CloudPushData
{
    int affectedObjType = 0, affectedObjFileType = 0, affectedObjVGroupType = 0;
    QString affectedProjectId, affectedConnId, affectedCatalogName, affectedSchemaName;
};
