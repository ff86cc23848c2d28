#include "mainwindow/commands/MainWindowCommands.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmTable.h"

#include <QAction>
#include <QHash>
#include <QUrl>
#include <algorithm>

QString DeleteActionForTypeId(int typeId)
{
    static const QHash<int, QString> actions = [] {
        QHash<int, QString> table;
        const auto set = [&table](std::initializer_list<int> ids, const char *action) {
            for (int id : ids)
                table.insert(id, QString::fromLatin1(action));
        };
        // The the listed kinds drop by their rows' Drop; these are the profiles, groups and holders beside
        // them and the other server types' kinds.
        for (const OracleObjectKind &kind : OracleObjectKindRows())
            set({kind.typeId}, kind.selectors.remove);
        set({kTypeIdImportProfile, kTypeIdTableExportProfile, kTypeIdTableImportProfile}, "DeleteTable:");
        set({kTypeIdViewImportProfile, kTypeIdViewExportProfile}, "DeleteView:");
        set({kTypeIdFunction}, "DeleteStoredProc:");
        set({kTypeIdEvent}, "DeleteEvent:");
        set({kTypeIdQueryExportProfile}, "DeleteQuery:");
        set({kTypeIdLanguage}, "DropLanguage");
        set({kTypeIdDomain}, "DropDomain");
        set({kTypeIdOperator}, "DropOperator");
        set({kTypeIdAggregate}, "DropAggregate");
        set({kTypeIdTriggerFunction}, "DeleteAbstractFunction:isTrigger:");
        set({kTypeIdCast}, "DropCast");
        set({kTypeIdConversion}, "DropConversion");
        set({kTypeIdOperatorClass}, "DropOperatorClass");
        set({kTypeIdDatabase}, "DropDatabase:");
        set({kTypeIdSchema}, "DropSchema:");
        set({kTypeIdConnection}, "RemoveConnection:");
        set({kTypeIdMaterializedViewImportProfile, kTypeIdMaterializedViewExportProfile},
            "DropMaterializedView");
        set({kTypeIdProject}, "DeleteProject:");
        set({kTypeIdTableGroup, kTypeIdViewGroup, kTypeIdRoutineGroup, kTypeIdEventGroup, kTypeIdQueryGroup,
             kTypeIdConnectionGroup},
            "DeleteVirtualGroup:");
        set({kTypeIdDatabaseUser}, "DeleteDatabaseUser:");
        set({kTypeIdDatabaseRole}, "DeleteDatabaseRole:");
        set({kTypeIdApplicationRole}, "DeleteApplicationRole:");
        set({kTypeIdPartitionFunction}, "DropPartitionFunc:");
        set({kTypeIdPartitionScheme}, "DropPartitionScheme:");
        set({kTypeIdDatabaseTrigger}, "DropDatabaseTrigger");
        set({kTypeIdServerTrigger}, "DropServerTrigger");
        set({kTypeIdLinkedServer}, "DropLinkedServer");
        set({kTypeIdAssembly}, "DropAssembly:");
        set({kTypeIdForeignServer}, "DropForeignServer");
        return table;
    }();
    return actions.value(typeId);
}

namespace {

struct KindTag
{
    int tag;
    std::initializer_list<int> typeIds;
    const char *deleteCommand;
};

// Tag 3034 is the profile menu's: it covers the profiles alone, so its Delete and Duplicate never
// reach the tables or views listed beside them. The list's own buttons take a profile with its kind.
// A listed kind's tag is in its row; these are the profiles, the functions beside the procedures and
// the other server types' kinds.
constexpr KindTag kKindTags[] = {
    {3002, {kTypeIdImportProfile, kTypeIdTableExportProfile, kTypeIdTableImportProfile}, "DeleteTable:"},
    {3003, {kTypeIdViewImportProfile, kTypeIdViewExportProfile}, "DeleteView:"},
    {3004, {kTypeIdFunction}, "DeleteStoredProc:"},
    {3005, {kTypeIdQueryExportProfile}, "DeleteQuery:"},
    {3008, {kTypeIdEvent}, "DeleteEvent:"},
    {3011, {kTypeIdLanguage}, "DropLanguage"},
    {3013, {kTypeIdDomain}, "DropDomain"},
    {3016, {kTypeIdOperator}, "DropOperator"},
    {3017, {kTypeIdAggregate}, "DropAggregate"},
    {3018, {kTypeIdTriggerFunction}, "DeleteAbstractFunction:isTrigger:"},
    {3019, {kTypeIdOperatorClass}, "DropOperatorClass"},
    {3020, {kTypeIdCast}, "DropCast"},
    {3021, {kTypeIdConversion}, "DropConversion"},
    {3028,
     {kTypeIdMaterializedViewImportProfile, kTypeIdMaterializedViewExportProfile},
     "DropMaterializedView"},
    {3034,
     {kTypeIdImportProfile, kTypeIdTableExportProfile, kTypeIdViewImportProfile, kTypeIdViewExportProfile,
      kTypeIdMaterializedViewImportProfile, kTypeIdMaterializedViewExportProfile, kTypeIdQueryExportProfile,
      kTypeIdTableImportProfile},
     "DeleteProfile:"},
    {3037, {kTypeIdDatabaseUser}, "DeleteDatabaseUser:"},
    {3038, {kTypeIdDatabaseRole}, "DeleteDatabaseRole:"},
    {3039, {kTypeIdApplicationRole}, "DeleteApplicationRole:"},
    {3040, {kTypeIdServerTrigger}, "DropServerTrigger"},
    {3041, {kTypeIdDatabaseTrigger}, "DropDatabaseTrigger"},
    {3042, {kTypeIdPartitionFunction}, "DropPartitionFunc:"},
    {3043, {kTypeIdPartitionScheme}, "DropPartitionScheme:"},
    {3044, {kTypeIdLinkedServer}, "DropLinkedServer"},
    {3045, {kTypeIdAssembly}, "DropAssembly:"},
    {3048, {kTypeIdForeignServer}, "DropForeignServer"},
};

bool Holds(const KindTag &kind, int typeId)
{
    return std::find(kind.typeIds.begin(), kind.typeIds.end(), typeId) != kind.typeIds.end();
}

} // namespace

bool IsTypeAllowToPreformActionForGivenTag(quint32 typeId, int tag)
{
    const OracleObjectKind *row = OracleObjectKindRowOf(int(typeId));
    if (row && row->tags.kind == tag)
        return true;
    for (const KindTag &kind : kKindTags) {
        if (kind.tag == tag && Holds(kind, int(typeId)))
            return true;
    }
    return false;
}

int KindTagForTypeId(int typeId)
{
    if (const OracleObjectKind *row = OracleObjectKindRowOf(typeId))
        return row->tags.kind;
    for (const KindTag &kind : kKindTags) {
        if (Holds(kind, typeId))
            return kind.tag;
    }
    return 0;
}

int KindTagForDeleteAction(const QString &action)
{
    for (const OracleObjectKind &row : OracleObjectKindRows()) {
        if (action == QLatin1String(row.selectors.remove))
            return row.tags.kind;
    }
    for (const KindTag &kind : kKindTags) {
        if (action == QLatin1String(kind.deleteCommand))
            return kind.tag;
    }
    return 0;
}

bool KindTagHasDuplicate(int tag)
{
    return (tag >= 3002 && tag <= 3005) || tag == 3008 || (tag >= 3034 && tag <= 3039);
}

QString RefreshActionForTypeId(int typeId)
{
    static const QHash<int, QString> actions = [] {
        QHash<int, QString> table;
        const auto set = [&table](std::initializer_list<int> ids, const char *action) {
            for (int id : ids)
                table.insert(id, QString::fromLatin1(action));
        };
        // The the listed kinds refresh by their rows' Refresh; these are the profiles, groups and holders
        // beside them and the other server types' kinds.
        for (const OracleObjectKind &kind : OracleObjectKindRows())
            set({kind.typeId}, kind.selectors.refresh);
        set({kTypeIdImportProfile, kTypeIdTableExportProfile, kTypeIdTableGroup, kTypeIdTableImportProfile},
            "RefreshTable:");
        set({kTypeIdViewGroup, kTypeIdViewImportProfile, kTypeIdViewExportProfile}, "RefreshView:");
        set({kTypeIdFunction, kTypeIdRoutineGroup}, "RefreshStoredProc:");
        set({kTypeIdEvent, kTypeIdEventGroup}, "RefreshEvent:");
        set({kTypeIdQueryGroup, kTypeIdQueryExportProfile}, "RefreshQuery:");
        set({kTypeIdLanguage}, "RefreshLanguage:");
        set({kTypeIdDomain}, "RefreshDomain:");
        set({kTypeIdOperator}, "RefreshOperator:");
        set({kTypeIdAggregate}, "RefreshAggregate:");
        set({kTypeIdTriggerFunction}, "RefreshTriggerFunction:");
        set({kTypeIdCast}, "RefreshCast:");
        set({kTypeIdConversion}, "RefreshConversion:");
        set({kTypeIdOperatorClass}, "RefreshOperatorClass:");
        set({kTypeIdConnection, kTypeIdConnectionGroup}, "reloadConnectionTreeItem:");
        set({kTypeIdMaterializedViewImportProfile, kTypeIdMaterializedViewExportProfile},
            "RefreshMaterializedView:");
        set({kTypeIdDatabaseUser}, "RefreshDatabaseUser:");
        set({kTypeIdDatabaseRole, kTypeIdApplicationRole}, "RefreshDatabaseRole:");
        set({kTypeIdPartitionFunction}, "RefreshPartitionFunc:");
        set({kTypeIdPartitionScheme}, "RefreshPartitionScheme:");
        set({kTypeIdDatabaseTrigger}, "RefreshDatabaseTrigger:");
        set({kTypeIdServerTrigger}, "RefreshServerTrigger:");
        set({kTypeIdLinkedServer}, "RefreshLinkedServer:");
        set({kTypeIdAssembly}, "RefreshAssembly:");
        set({kTypeIdForeignServer}, "RefreshForeignServer:");
        return table;
    }();
    return actions.value(typeId);
}

QString DumpFileName(const QList<std::shared_ptr<TAdmTable>> &tables, const TAdmObjectSpace &schema)
{
    return (tables.size() == 1 ? tables.first()->name() : schema.name()) + QStringLiteral(".sql");
}

bool IsWebAddress(const QString &address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

std::optional<bool> BlobTableChoiceOfSender(const QObject *sender)
{
    constexpr int kTagLargeObjectsLeftOut = 202;
    const auto *item = qobject_cast<const QAction *>(sender);
    if (!item)
        return std::nullopt;
    return item->data().toInt() == kTagLargeObjectsLeftOut;
}

OpenRoute OpenRouteForTypeId(int typeId)
{
    // Type ids 20 to 35 are the Oracle object kinds, each opened by its own model object.
    constexpr int kFirstOracleKind = 20;
    constexpr int kLastOracleKind = 35;
    static const QHash<int, OpenRoute> routes{
        {kTypeIdTable, OpenRoute::TableData},
        {kTypeIdView, OpenRoute::TableData},
        {kTypeIdImportProfile, OpenRoute::ImportWizard},
        {kTypeIdViewImportProfile, OpenRoute::ImportWizard},
        {kTypeIdMaterializedViewImportProfile, OpenRoute::ImportWizard},
        {kTypeIdTableImportProfile, OpenRoute::ImportWizard},
        {kTypeIdTableExportProfile, OpenRoute::ExportWizard},
        {kTypeIdViewExportProfile, OpenRoute::ExportWizard},
        {kTypeIdMaterializedViewExportProfile, OpenRoute::ExportWizard},
        {kTypeIdQueryExportProfile, OpenRoute::ExportWizard},
        {kTypeIdProcedure, OpenRoute::RoutineEditor},
        {kTypeIdFunction, OpenRoute::RoutineEditor},
        {kTypeIdEvent, OpenRoute::Nothing},
        {kTypeIdQuery, OpenRoute::SavedQuery},
        {kTypeIdTablespace, OpenRoute::TablespaceProperties},
    };
    if (const auto found = routes.constFind(typeId); found != routes.cend())
        return *found;
    if (typeId >= kFirstOracleKind && typeId <= kLastOracleKind)
        return OpenRoute::OpenAction;
    return OpenRoute::OpenActionIfDesignable;
}
