#include "mainwindow/commands/MainWindowCommands.h"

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
        set({1, 2, 3, 153}, "DeleteTable:");
        set({4, 129, 130}, "DeleteView:");
        set({5, 6}, "DeleteStoredProc:");
        set({7}, "DeleteEvent:");
        set({8, 134}, "DeleteQuery:");
        set({19}, "DropTablespace");
        set({20}, "DropLanguage");
        set({21}, "DropDomain");
        set({22}, "DropSequence");
        set({23}, "DropType");
        set({24}, "DropOperator");
        set({25}, "DropAggregate");
        set({32}, "DeleteAbstractFunction:isTrigger:");
        set({33}, "DropCast");
        set({34}, "DropConversion");
        set({35}, "DropOperatorClass");
        set({36}, "DropDatabase:");
        set({37}, "DropSchema:");
        set({38}, "RemoveConnection:");
        set({41}, "DropSynonym");
        set({48, 50}, "DropDatabaseLink");
        set({49}, "DropPublicSynonym");
        set({51}, "DropPackage");
        set({53}, "DropTrigger");
        set({55}, "DropIndex");
        set({56, 131, 132}, "DropMaterializedView");
        set({57}, "DropMaterializedViewLog");
        set({64}, "DropDirectory");
        set({70}, "DropJava");
        set({72}, "DropXMLSchema");
        set({73}, "PurgeRecycleBinObject:");
        set({80}, "DeleteProject:");
        set({96, 97, 98, 99, 100, 103}, "DeleteVirtualGroup:");
        set({113}, "DeleteServerUser:");
        set({114}, "DeleteServerRole:");
        set({115}, "DeleteDatabaseUser:");
        set({116}, "DeleteDatabaseRole:");
        set({117}, "DeleteApplicationRole:");
        set({122}, "DropPartitionFunc:");
        set({123}, "DropPartitionScheme:");
        set({124}, "DropDatabaseTrigger");
        set({125}, "DropServerTrigger");
        set({126}, "DropLinkedServer");
        set({127}, "DropAssembly:");
        set({144}, "DropForeignServer");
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
constexpr KindTag kKindTags[] = {
    {3002, {1, 2, 3, 153}, "DeleteTable:"},
    {3003, {4, 129, 130}, "DeleteView:"},
    {3004, {5, 6}, "DeleteStoredProc:"},
    {3005, {8, 134}, "DeleteQuery:"},
    {3008, {7}, "DeleteEvent:"},
    {3011, {20}, "DropLanguage"},
    {3012, {19}, "DropTablespace"},
    {3013, {21}, "DropDomain"},
    {3014, {22}, "DropSequence"},
    {3015, {23}, "DropType"},
    {3016, {24}, "DropOperator"},
    {3017, {25}, "DropAggregate"},
    {3018, {32}, "DeleteAbstractFunction:isTrigger:"},
    {3019, {35}, "DropOperatorClass"},
    {3020, {33}, "DropCast"},
    {3021, {34}, "DropConversion"},
    {3022, {41}, "DropSynonym"},
    {3023, {48, 50}, "DropDatabaseLink"},
    {3024, {49}, "DropPublicSynonym"},
    {3025, {51}, "DropPackage"},
    {3026, {53}, "DropTrigger"},
    {3027, {55}, "DropIndex"},
    {3028, {56, 131, 132}, "DropMaterializedView"},
    {3029, {57}, "DropMaterializedViewLog"},
    {3030, {64}, "DropDirectory"},
    {3031, {70}, "DropJava"},
    {3032, {72}, "DropXMLSchema"},
    {3033, {73}, "PurgeRecycleBinObject:"},
    {3034, {2, 3, 129, 130, 131, 132, 134, 153}, "DeleteProfile:"},
    {3035, {113}, "DeleteServerUser:"},
    {3036, {114}, "DeleteServerRole:"},
    {3037, {115}, "DeleteDatabaseUser:"},
    {3038, {116}, "DeleteDatabaseRole:"},
    {3039, {117}, "DeleteApplicationRole:"},
    {3040, {125}, "DropServerTrigger"},
    {3041, {124}, "DropDatabaseTrigger"},
    {3042, {122}, "DropPartitionFunc:"},
    {3043, {123}, "DropPartitionScheme:"},
    {3044, {126}, "DropLinkedServer"},
    {3045, {127}, "DropAssembly:"},
    {3048, {144}, "DropForeignServer"},
};

} // namespace

bool IsTypeAllowToPreformActionForGivenTag(quint32 typeId, int tag)
{
    for (const KindTag &kind : kKindTags) {
        if (kind.tag == tag)
            return std::find(kind.typeIds.begin(), kind.typeIds.end(), int(typeId)) != kind.typeIds.end();
    }
    return false;
}

int KindTagForTypeId(int typeId)
{
    for (const KindTag &kind : kKindTags) {
        if (std::find(kind.typeIds.begin(), kind.typeIds.end(), typeId) != kind.typeIds.end())
            return kind.tag;
    }
    return 0;
}

int KindTagForDeleteAction(const QString &action)
{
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
        set({1, 2, 3, 96, 153}, "RefreshTable:");
        set({4, 97, 129, 130}, "RefreshView:");
        set({5, 6, 98}, "RefreshStoredProc:");
        set({7, 99}, "RefreshEvent:");
        set({8, 100, 134}, "RefreshQuery:");
        set({19}, "RefreshTablespace:");
        set({20}, "RefreshLanguage:");
        set({21}, "RefreshDomain:");
        set({22}, "RefreshSequence:");
        set({23}, "RefreshType:");
        set({24}, "RefreshOperator:");
        set({25}, "RefreshAggregate:");
        set({32}, "RefreshTriggerFunction:");
        set({33}, "RefreshCast:");
        set({34}, "RefreshConversion:");
        set({35}, "RefreshOperatorClass:");
        set({38, 103}, "reloadConnectionTreeItem:");
        set({41}, "RefreshSynonym:");
        set({48}, "RefreshDatabaseLink:");
        set({49}, "RefreshPublicSynonym:");
        set({50}, "RefreshPublicDatabaseLink:");
        set({51}, "RefreshPackage:");
        set({53}, "RefreshTrigger:");
        set({55}, "RefreshIndex:");
        set({56, 131, 132}, "RefreshMaterializedView:");
        set({57}, "RefreshMaterializedViewLog:");
        set({64}, "RefreshDirectory:");
        set({70}, "RefreshJava:");
        set({72}, "RefreshXMLSchema:");
        set({73}, "RefreshRecycleBin:");
        set({113}, "RefreshServerUser:");
        set({114}, "RefreshServerRole:");
        set({115}, "RefreshDatabaseUser:");
        set({116, 117}, "RefreshDatabaseRole:");
        set({122}, "RefreshPartitionFunc:");
        set({123}, "RefreshPartitionScheme:");
        set({124}, "RefreshDatabaseTrigger:");
        set({125}, "RefreshServerTrigger:");
        set({126}, "RefreshLinkedServer:");
        set({127}, "RefreshAssembly:");
        set({144}, "RefreshForeignServer:");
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
        {1, OpenRoute::TableData},      {4, OpenRoute::TableData},      {2, OpenRoute::ImportWizard},
        {129, OpenRoute::ImportWizard}, {131, OpenRoute::ImportWizard}, {153, OpenRoute::ImportWizard},
        {3, OpenRoute::ExportWizard},   {130, OpenRoute::ExportWizard}, {132, OpenRoute::ExportWizard},
        {134, OpenRoute::ExportWizard}, {5, OpenRoute::RoutineEditor},  {6, OpenRoute::RoutineEditor},
        {7, OpenRoute::Nothing},        {8, OpenRoute::SavedQuery},     {19, OpenRoute::TablespaceProperties},
    };
    if (const auto found = routes.constFind(typeId); found != routes.cend())
        return *found;
    if (typeId >= kFirstOracleKind && typeId <= kLastOracleKind)
        return OpenRoute::OpenAction;
    return OpenRoute::OpenActionIfDesignable;
}
