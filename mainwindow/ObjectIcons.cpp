#include "mainwindow/ObjectIcons.h"

#include <QHash>

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "ui/controls/OwnIcons.h"

namespace object_icon_tables {

using NameTable = QHash<int, const char *>;

// A listed kind's pictures are in its row; these are the pictures of the kinds that share a list
// (functions beside procedures, profiles beside their kind), of the groups and of an object's states.
NameTable WithRows(NameTable names, const char *OracleObjectKind::Icons::*picture)
{
    for (const OracleObjectKind &kind : OracleObjectKindRows())
        if (const char *name = kind.icons.*picture)
            names.insert(kind.typeId, name);
    return names;
}

const NameTable &ToolbarNames()
{
    static const NameTable names = WithRows(
        {
            {kTypeIdFunction, "TB_Function"},
            {kTypeIdOthersGroup, "TB_Others"},
            {kTypeIdSecurityGroup, "TB_User"},
        },
        &OracleObjectKind::Icons::toolbar);
    return names;
}

const NameTable &EntityNames()
{
    static const NameTable names = WithRows(
        {
            {kTypeIdInvalidPackage, "OV_Package_Error"},
            {kTypeIdDisabledTrigger, "OV_Trigger_Error"},
            {kTypeIdInvalidTable, "OV_Table_Error"},
            {kTypeIdInvalidView, "OV_View_Error"},
            {kTypeIdInvalidProcedure, "OV_Procedure_Error"},
            {kTypeIdInvalidFunction, "OV_Function_Error"},
            {kTypeIdOtherSchemas, "OV_OtherSchemas"},
            {kTypeIdMaterializedViewExportProfile, "OV_Export_Profile"},
            {kTypeIdImportProfile, "OV_Import_Profile"},
            {kTypeIdViewImportProfile, "OV_Import_Profile"},
            {kTypeIdTableImportProfile, "OV_Import_Profile"},
            {kTypeIdTableExportProfile, "OV_Export_Profile"},
            {kTypeIdViewExportProfile, "OV_Export_Profile"},
            {kTypeIdQueryExportProfile, "OV_Export_Profile"},
            {kTypeIdFunction, "OV_Function"},
            {kTypeIdPublicRole, "OV_Public"},
        },
        &OracleObjectKind::Icons::entity);
    return names;
}

// Designer tabs: a listed kind's picture is in its row; the functions and the public role show their
// list pictures.
const NameTable &DesignOwnNames()
{
    static const NameTable names =
        WithRows({{kTypeIdFunction, "OV_Function"}, {kTypeIdPublicRole, "OV_Public"}},
                 &OracleObjectKind::Icons::design);
    return names;
}

QString NameOf(const NameTable &table, int typeId)
{
    const char *name = table.value(typeId, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

} // namespace object_icon_tables

using namespace object_icon_tables;

QString ToolbarIconName(int typeId)
{
    return NameOf(ToolbarNames(), typeId);
}

QString EntityIconName(int typeId)
{
    return NameOf(EntityNames(), typeId);
}

QString EntityIconNameWithType(int typeId, const QString &javaKind)
{
    static const struct
    {
        const char *kind, *valid, *invalid;
    } kJavaKinds[] = {
        {"JAVA SOURCE", "OV_JavaSource", "OV_JavaSource_Error"},
        {"JAVA CLASS", "OV_JavaClass", "OV_JavaClass_Error"},
        {"JAVA RESOURCE", "OV_JavaResource", "OV_JavaResource_Error"},
    };
    if (typeId == kTypeIdJava || typeId == kTypeIdInvalidJava)
        for (const auto &row : kJavaKinds)
            if (javaKind == QLatin1String(row.kind))
                return QString::fromLatin1(typeId == kTypeIdJava ? row.valid : row.invalid);
    return EntityIconName(typeId);
}

QString EntityIconNameWithInfo(int typeId, int objectTypeFlag)
{
    if (typeId == kTypeIdInvalidType)
        return QStringLiteral("OV_ObjectType_Error");
    if (typeId == kTypeIdType)
        return objectTypeFlag ? QStringLiteral("OV_ObjectType") : QStringLiteral("OV_CollectionType");
    return EntityIconName(typeId);
}

QString DesignIconName(int typeId)
{
    return NameOf(DesignOwnNames(), typeId);
}

QString ConnectionTreeIconName(bool cloud)
{
    return cloud ? QStringLiteral("OV_KorvaneCloud") : QStringLiteral("OV_MyConnection");
}

QString SchemaIconName(bool open)
{
    return open ? QStringLiteral("OV_Schema") : QStringLiteral("OV_Schema_Closed");
}

QString ConnectionIconName(const ConnectionIconFacts &f)
{
    const QString state = f.open ? QStringLiteral("On") : QStringLiteral("Off");
    if (f.signedIn && f.pendingSync && f.dirty)
        return QStringLiteral("OV_Connection_%1_Sync_Pending").arg(state);
    if (f.synced)
        return QStringLiteral("OV_Connection_%1_Sync_Success").arg(state);
    return QStringLiteral("OV_Connection_%1").arg(state);
}

QString QueryIconName(bool connectionPending, bool queryDirty)
{
    if (!connectionPending)
        return QStringLiteral("OV_Query");
    return queryDirty ? QStringLiteral("OV_Queries_Sync_Pending") : QStringLiteral("OV_Queries_Sync_Success");
}

QStringList ObjectIconNames()
{
    QStringList names;
    for (const NameTable *table : {&ToolbarNames(), &EntityNames(), &DesignOwnNames()})
        for (const char *name : *table)
            names << QString::fromLatin1(name);
    for (int typeId : {kTypeIdJava, kTypeIdInvalidJava})
        for (const char *kind : {"JAVA SOURCE", "JAVA CLASS", "JAVA RESOURCE"})
            names << EntityIconNameWithType(typeId, QString::fromLatin1(kind));
    names << EntityIconNameWithInfo(kTypeIdInvalidType, 0) << EntityIconNameWithInfo(kTypeIdType, 0)
          << QStringLiteral("OV_Java");
    for (bool cloud : {false, true})
        names << ConnectionTreeIconName(cloud) << SchemaIconName(cloud);
    for (int bits = 0; bits < 32; ++bits)
        names << ConnectionIconName(
            {bool(bits & 1), bool(bits & 2), bool(bits & 4), bool(bits & 8), bool(bits & 16)});
    for (int bits = 0; bits < 4; ++bits)
        names << QueryIconName(bits & 1, bits & 2);
    names.removeDuplicates();
    names.sort();
    return names;
}

QIcon ObjectImage(const QString &name)
{
    return OwnIcon(name);
}
