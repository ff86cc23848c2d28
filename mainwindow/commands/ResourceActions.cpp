/*
 * Lookup tables turn a menu action's name into what it runs: a main-window command, a maintenance
 * word with its runner, a recycle bin purge, or nothing. A maintenance action passes through
 * MaintenanceItemOfAction and MaintenanceRunnerNamed to RunMaintenance, which asks the host for
 * the selected objects and hands each to AlterObjectOfKind. That switch picks the model class by
 * type id and passes the word on. The tables are tied together by strings and type ids alone, so a
 * new item needs matching entries in each. The tables are constant and no state is kept between
 * calls; answers that are pointers lead into these tables, so callers never free them.
 */
#include "mainwindow/commands/ResourceActions.h"

#include "Common/ObjectTypeId.h"
#include "model/TAdmIndex.h"
#include "model/TAdmStoredProc.h"
#include "model/TAdmTable.h"
#include "model/TAdmTrigger.h"
#include "model/TAdmUser.h"
#include "model/TAdmView.h"
#include "model/oracle/TAdmIndex_oracle.h"
#include "model/oracle/TAdmJava.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "model/oracle/TAdmMaterializedView_oracle.h"
#include "model/oracle/TAdmOracleSource.h"
#include "model/oracle/TAdmTable_oracle.h"
#include "model/oracle/TAdmTablespace.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "model/oracle/TAdmType_oracle.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "platform/Localized.h"

#include <QHash>
#include <QSet>

namespace resource_action_tables {

// The table is built at the first call and lives until the program ends, so the reference handed
// out stays valid.
const QHash<QString, QString> &ForwardRenames()
{
    // Keys and values must match the action names to the letter, trailing colon included:
    // "DeleteIndex:" has one and "DropIndex" has none. Two keys may share a value, as both
    // database link deletions do. An action that keeps its name needs no row.
    static const QHash<QString, QString> renames{
        {"RefreshConnection:", "syncAndRefreshConnectionTree:"},
        {"OpenWithExternalEditorDialog:", "OpenDialogBeforeExternalEditor:"},
        {"RefreshTable:", "RefreshTableAndDiagramView:"},
        {"ExportQuery:", "ExportWizardForQuery:"},
        {"DesignSequence:", "SequenceProperties"},
        {"DeleteSequence:", "DropSequence"},
        {"RenameSequence:", "RenameExtraObject:"},
        {"DeletePublicSynonym:", "DropPublicSynonym"},
        {"DeleteSynonym:", "DropSynonym"},
        {"DeleteDatabaseLink:", "DropDatabaseLink"},
        {"DeletePublicDatabaseLink:", "DropDatabaseLink"},
        {"DeletePackage:", "DropPackage"},
        {"DesignType:", "TypeProperties"},
        {"DeleteType:", "DropType"},
        {"DesignTypeBody:", "TypeBodyProperties"},
        {"DeleteTrigger:", "DropTrigger"},
        {"DesignTablespace:", "TablespaceProperties:"},
        {"DeleteTablespace:", "DropTablespace"},
        {"DeleteIndex:", "DropIndex"},
        {"DeleteMaterializedView:", "DropMaterializedView"},
        {"ManualRefreshMaterializedView:", "ManualRefreshMaterializedView"},
        {"ExportMaterializedView:", "ExportWizardForMaterializedView:"},
        {"DeleteMaterializedViewLog:", "DropMaterializedViewLog"},
        {"DeleteDirectory:", "DropDirectory"},
        {"DeleteJava:", "DropJava"},
        {"DeleteXMLSchema:", "DropXMLSchema"},
        {"DeleteDataPumpFile:", "DropDataPump"},
    };
    return renames;
}

// Each type id must have a case in AlterObjectOfKind; otherwise its default answers false with no
// object of the kind, and RunMaintenance alters nothing. Only the two materialized view rows ask
// for a single row to be reloaded instead of the whole list.
constexpr MaintenanceRunner kRunners[] = {
    {"TableRightClickAction:", 1, "RefreshTable:", false},
    {"ViewRightClickAction:", 4, "RefreshView:", false},
    {"StoredProceRightClickAction:", 5, "RefreshStoredProc:", false},
    {"PackageRightClickAction:", 51, "RefreshPackage:", false},
    {"TypeRightClickAction:", 23, "RefreshType:", false},
    {"TriggerRightClickAction:", 53, "RefreshTrigger:", false},
    {"TablespaceRightClickAction:", 19, "RefreshTablespace:", false},
    {"IndexRightClickAction:", 55, "RefreshIndex:", false},
    {"MaterializedViewRightClickAction:", 56, "RefreshMaterializedView:", true},
    {"MaterializedViewLogRightClickAction:", 57, "RefreshMaterializedViewLog:", true},
    {"JavaRightClickAction:", 70, "RefreshJava:", false},
    {"XMLSchemaRightClickAction:", 72, "RefreshXMLSchema:", false},
    {"ServerUserRightClickAction:", 113, "RefreshServerUser:", false},
};

// The second column must equal a name in kRunners exactly, since MaintenanceRunnerNamed finds it
// by text and answers null for a name it lacks. The word reaches the object's runAlterAction
// unchanged, except for triggers, whose words TriggerWord must know too. One word may serve
// several kinds, as COMPILE does; the runner tells them apart.
constexpr MaintenanceItemAction kItems[] = {
    {"TableEnableLock:", "TableRightClickAction:", "ENABLE TABLE LOCK"},
    {"TableDisableLock:", "TableRightClickAction:", "DISABLE TABLE LOCK"},
    {"TableEnableRowMovement:", "TableRightClickAction:", "ENABLE ROW MOVEMENT"},
    {"TableDisableRowMovement:", "TableRightClickAction:", "DISABLE ROW MOVEMENT"},
    {"TableShrinkSpace:", "TableRightClickAction:", "SHRINK SPACE"},
    {"TableMove:", "TableRightClickAction:", "MOVE"},
    {"TableValidateStructure:", "TableRightClickAction:", "VALIDATE STRUCTURE"},
    {"TableCollectStatistics:", "TableRightClickAction:", "COLLECT STATISTICS"},
    {"CompileView:", "ViewRightClickAction:", "COMPILE"},
    {"CompileStoredProc:", "StoredProceRightClickAction:", "COMPILE"},
    {"CompileDebugStoredProc:", "StoredProceRightClickAction:", "COMPILE DEBUG"},
    {"CompilePackage:", "PackageRightClickAction:", "COMPILE"},
    {"CompileDebugPackage:", "PackageRightClickAction:", "COMPILE DEBUG"},
    {"CompileType:", "TypeRightClickAction:", "COMPILE"},
    {"CompileDebugType:", "TypeRightClickAction:", "COMPILE DEBUG"},
    {"CompileTrigger:", "TriggerRightClickAction:", "COMPILE"},
    {"CompileDebugTrigger:", "TriggerRightClickAction:", "COMPILE DEBUG"},
    {"EnableTrigger:", "TriggerRightClickAction:", "ENABLE"},
    {"DisableTrigger:", "TriggerRightClickAction:", "DISABLE"},
    {"TablespaceReadOnly:", "TablespaceRightClickAction:", "READ ONLY"},
    {"TablespaceReadWrite:", "TablespaceRightClickAction:", "READ WRITE"},
    {"TablespaceOnline:", "TablespaceRightClickAction:", "ONLINE"},
    {"TablespaceOfflineNormal:", "TablespaceRightClickAction:", "OFFLINE NORMAL"},
    {"TablespaceOfflineTemporary:", "TablespaceRightClickAction:", "OFFLINE TEMPORARY"},
    {"TablespaceOfflineImmediate:", "TablespaceRightClickAction:", "OFFLINE IMMEDIATE"},
    {"TablespaceCoalesce:", "TablespaceRightClickAction:", "COALESCE"},
    {"TablespaceShrinkSpace:", "TablespaceRightClickAction:", "SHRINK SPACE"},
    {"RebuildIndex:", "IndexRightClickAction:", "REBUILD"},
    {"MakeIndexUnusable:", "IndexRightClickAction:", "UNUSABLE"},
    {"CoalesceIndex:", "IndexRightClickAction:", "COALESCE"},
    {"ComputeIndexStatistics:", "IndexRightClickAction:", "COMPUTE STATISTICS"},
    {"MaterializedViewEnableRowMovement:", "MaterializedViewRightClickAction:", "ENABLE ROW MOVEMENT"},
    {"MaterializedViewDisableRowMovement:", "MaterializedViewRightClickAction:", "DISABLE ROW MOVEMENT"},
    {"ShrinkMaterializedView:", "MaterializedViewRightClickAction:", "SHRINK SPACE"},
    {"CompileMaterializedView:", "MaterializedViewRightClickAction:", "COMPILE"},
    {"ForceMaterializedViewRefresh:", "MaterializedViewRightClickAction:", "CONSIDER FRESH"},
    {"MaterializedViewLogEnableRowMovement:", "MaterializedViewLogRightClickAction:", "ENABLE ROW MOVEMENT"},
    {"MaterializedViewLogDisableRowMovement:", "MaterializedViewLogRightClickAction:",
     "DISABLE ROW MOVEMENT"},
    {"MaterializedViewLogShrinkSpace:", "MaterializedViewLogRightClickAction:", "SHRINK SPACE"},
    {"CompileResolveJava:", "JavaRightClickAction:", "COMPILE/RESOLVE"},
    {"JavaSetAuthidCurrentUser:", "JavaRightClickAction:", "SET_CURRENT_USER"},
    {"JavaSetAuthidDefiner:", "JavaRightClickAction:", "SET_DEFINER"},
    {"PurgeXMLSchema:", "XMLSchemaRightClickAction:", "PURGE"},
    {"XMLSchemaCompile:", "XMLSchemaRightClickAction:", "COMPILE"},
    {"UnlockServerUser:", "ServerUserRightClickAction:", "ACCOUNT UNLOCK"},
    {"LockServerUser:", "ServerUserRightClickAction:", "ACCOUNT LOCK"},
    {"ExpireServerUser:", "ServerUserRightClickAction:", "PASSWORD EXPIRE"},
};

// The action name sits beside the purge rather than in it, so that RecycleBinPurgeOfAction can
// hand out the purge part alone.
constexpr struct
{
    const char *action;
    RecycleBinPurge purge;
} kPurges[] = {
    {"PurgeRecycleBin:", {"PURGE RECYCLEBIN", "rusuredelrecyclebin", false}},
    {"PurgeDBARecycleBin:", {"PURGE DBA_RECYCLEBIN", "rusuredeldbarecyclebin", true}},
};

// The class tested per kind and how its objects run a word.
template <typename Kind, typename Runs> bool AlterAs(TAdmObject &object, bool *ofKind, Runs runs)
{
    // The cast to a pointer gives null for an object of another class instead of throwing, and it
    // accepts subclasses of Kind.
    auto *typed = dynamic_cast<Kind *>(&object);
    *ofKind = typed != nullptr;
    // ofKind is already set here, so a caller can tell an object of another kind (false, ofKind
    // false) from one whose alteration failed (false, ofKind true). RunMaintenance passes over the
    // first and stops at the second.
    return typed && runs(*typed);
}

// A kind whose class runs the word itself.
template <typename Kind> bool RunWordAs(TAdmObject &object, bool *ofKind, const QString &word)
{
    // Kind must have a runAlterAction that takes the word as text; a class that takes anything
    // else goes through AlterAs with its own callable, as triggers do.
    return AlterAs<Kind>(object, ofKind, [&word](Kind &typed) { return typed.runAlterAction(word); });
}

// A kind whose Oracle class alone runs the word: its other classes fail it.
template <typename Kind, typename Oracle>
bool RunOracleWordAs(TAdmObject &object, bool *ofKind, const QString &word)
{
    // The kind is tested on the general class and the Oracle class only inside the callable. A
    // table that is not a TAdmTable_oracle therefore counts as of the kind but fails, which ends a
    // run over several rows instead of skipping the row.
    return AlterAs<Kind>(object, ofKind, [&word](Kind &typed) {
        auto *oracle = dynamic_cast<Oracle *>(&typed);
        return oracle && oracle->runAlterAction(word);
    });
}

// Triggers take an enum value instead of a word, so the word is translated here before it reaches
// the object.
bool TriggerWord(TAdmTrigger &trigger, const QString &word)
{
    // These are the words of the trigger rows in kItems. A trigger word added there without an
    // entry here fails for every trigger.
    static const QHash<QString, OracleMaintenanceAction> kWords{
        {"COMPILE", OracleMaintenanceAction::Compile},
        {"COMPILE DEBUG", OracleMaintenanceAction::CompileDebug},
        {"ENABLE", OracleMaintenanceAction::Enable},
        {"DISABLE", OracleMaintenanceAction::Disable},
    };
    auto *oracle = dynamic_cast<TAdmTrigger_oracle *>(&trigger);
    const auto found = kWords.find(word);
    // The tests run from left to right: the class and the word are both checked before found is
    // read, because reading the end iterator is undefined. An unknown word and a trigger of
    // another class both answer false.
    return oracle && found != kWords.end() && oracle->runAlterAction(found.value());
}

} // namespace resource_action_tables

using namespace resource_action_tables;

QString ForwardedCommand(const QString &action)
{
    // The action is its own default, so a name without a row comes back unchanged. The lookup is
    // done once and not repeated on its result: "RefreshTable:" gives
    // "RefreshTableAndDiagramView:" and stops there.
    return ForwardRenames().value(action, action);
}

const QSet<QString> &InertActions()
{
    // Names are compared whole and with their case, so the trailing colon and a leading underscore
    // count: "_NewVirtualGroup:" and "NewVirtualGroup:" are two entries.
    static const QSet<QString> actions{"AddItemToVirtualGroup:",
                                       "BackupFromThisSetting:",
                                       "ChangeDataPumpDirectory:",
                                       "checkDataModellingValid",
                                       "DeleteBackup:",
                                       "DeleteBackupDevice:",
                                       "DeleteModel:",
                                       "DeleteSchedule:",
                                       "DeleteVirtualGroup:",
                                       "_DeleteVirtualGroupSwitchBoxActionSelector:",
                                       "DesignApplicationRole:",
                                       "DesignAssembly:",
                                       "DesignDatabaseRole:",
                                       "DesignEvent:",
                                       "DesignPartitionFunc:",
                                       "DesignPartitionScheme:",
                                       "DesignSchedule:",
                                       "DuplicateBackup:",
                                       "DuplicateModel:",
                                       "DuplicateSchedule:",
                                       "ExtractBackup:",
                                       "GoBackFromVirtualGroup:",
                                       "NewBackup:",
                                       "NewBackupVirtualGroup:",
                                       "NewEvent:",
                                       "NewEventVirtualGroup:",
                                       "NewModel:",
                                       "NewModelVirtualGroup:",
                                       "NewQueryVirtualGroup:",
                                       "NewSchedule:",
                                       "NewScheduleVirtualGroup:",
                                       "NewServerVirtualGroup:",
                                       "NewStoredProcVirtualGroup:",
                                       "NewTableVirtualGroup:",
                                       "NewViewVirtualGroup:",
                                       "_NewVirtualGroup:",
                                       "NewVirtualGroup:",
                                       "OpenBackupDevice:",
                                       "OpenBackupProfile:",
                                       "OpenDataPumpExportProfile:",
                                       "OpenDataPumpImport:",
                                       "OpenModel:",
                                       "openModelFromActivityLog:",
                                       "openOneModel:",
                                       "RefreshAll:",
                                       "RefreshModel:",
                                       "RefreshSchedule:",
                                       "RefreshVirtualGroup:",
                                       "ReinstallAllTimedSchedules:",
                                       "RemoveItemFromVirtualGroup:",
                                       "RenameBackup:",
                                       "RenameDataPumpFile:",
                                       "RenameModel:",
                                       "RenameSchedule:",
                                       "RenameVirtualGroup:",
                                       "RestoreBackup:",
                                       "RestoreFromFile:",
                                       "SetupSchedule:",
                                       "StopSchedule:",
                                       "ViewTablesStructureInHTML:",
                                       "ViewTableStructure:"};
    return actions;
}

bool IsEmptyResourceAction(const QString &action)
{
    // An action missing from the set answers false, which does not mean that some other table
    // knows it.
    return InertActions().contains(action);
}

const MaintenanceItemAction *MaintenanceItemOfAction(const QString &action)
{
    // The loop must bind by reference, because the address of the row is returned; the address of
    // a copy would dangle. The first match wins, so an action should have one row.
    for (const MaintenanceItemAction &item : kItems)
        if (action == QLatin1String(item.action))
            return &item;
    // Null says that the action is not a maintenance item; callers must test for it before reading
    // the runner and the word.
    return nullptr;
}

const MaintenanceRunner *MaintenanceRunnerNamed(const QString &runner)
{
    // Expects the runner column of a MaintenanceItemAction, such as "IndexRightClickAction:", not
    // the item's own action name.
    for (const MaintenanceRunner &row : kRunners)
        if (runner == QLatin1String(row.name))
            return &row;
    return nullptr;
}

const RecycleBinPurge *RecycleBinPurgeOfAction(const QString &action)
{
    // Answers the address of the purge inside the table row, hence the loop by reference. Any
    // action but the two in kPurges gives null.
    for (const auto &row : kPurges)
        if (action == QLatin1String(row.action))
            return &row.purge;
    return nullptr;
}

bool PurgeRunsForSchema(const RecycleBinPurge &purge, const QString &schema, const QString &loginSchema)
{
    // For the user's own bin the names must be equal including case, and an empty schema is
    // refused first: without that test, no selection and an unknown login would compare equal and
    // let the purge run. With everyUser set neither name is looked at.
    return purge.everyUser || (!schema.isEmpty() && schema == loginSchema);
}

// The type id alone chooses the class to test; the object's own class then decides ofKind. The
// answer is the result of the object's alteration.
bool AlterObjectOfKind(int typeId, TAdmObject &object, const QString &word, bool *ofKind)
{
    bool kind = false;
    // A caller that passes null for ofKind gets a local flag in its place, so the helpers below
    // can write through the pointer without testing it. It is cleared first because the default
    // case never sets it.
    bool *of = ofKind ? ofKind : &kind;
    *of = false;
    switch (typeId) {
    case kTypeIdTable:
        return RunOracleWordAs<TAdmTable, TAdmTable_oracle>(object, of, word);
    case kTypeIdView:
        return RunWordAs<TAdmView>(object, of, word);
    // Both ids lead to one class, so a run started for either also alters selected objects of the
    // other.
    case kTypeIdProcedure:
    case kTypeIdFunction:
        return RunWordAs<TAdmStoredProc>(object, of, word);
    case kTypeIdPackage:
        // Package bodies are not packages: passed over.
        return RunWordAs<TAdmPackage>(object, of, word);
    case kTypeIdType:
        return RunWordAs<TAdmType_oracle>(object, of, word);
    case kTypeIdTrigger:
        // Uses AlterAs directly because the word must be turned into an enum value first.
        return AlterAs<TAdmTrigger>(object, of,
                                    [&word](TAdmTrigger &trigger) { return TriggerWord(trigger, word); });
    case kTypeIdTablespace:
        return RunWordAs<TAdmTablespace>(object, of, word);
    case kTypeIdIndex:
        return RunOracleWordAs<TAdmIndex, TAdmIndex_oracle>(object, of, word);
    case kTypeIdMaterializedView:
        return RunWordAs<TAdmMaterializedView_oracle>(object, of, word);
    case kTypeIdMaterializedViewLog:
        return RunWordAs<TAdmMaterializedViewLog>(object, of, word);
    case kTypeIdJava:
        return RunWordAs<TAdmJava>(object, of, word);
    case kTypeIdXMLSchema:
        return RunWordAs<TAdmXMLSchema>(object, of, word);
    case kTypeIdServerUser:
        return RunWordAs<TAdmUser>(object, of, word);
    // An id without maintenance leaves ofKind false, so RunMaintenance treats the object as not
    // concerned rather than failed.
    default:
        return false;
    }
}

int RunMaintenance(const MaintenanceRunner &runner, const QString &word, MaintenanceRunnerHost &host,
                   QStringList *alteredNames)
{
    // The guard is asked before the selection is read. A refusal and an empty selection both
    // answer 0, as does a run whose first alteration fails.
    if (!host.guardAccepts(runner.typeId))
        return 0;
    const QList<std::shared_ptr<TAdmObject>> rows = host.selectedRowObjects();
    if (rows.isEmpty())
        return 0;
    // Decided by the number of selected rows, not by how many turn out to be of the kind: two
    // selected rows with one materialized view among them still lead to a list refresh.
    const bool single = runner.reloadSingleRow && rows.size() == 1;
    int altered = 0;
    for (const std::shared_ptr<TAdmObject> &object : rows) {
        // Starts false for each row, so a null object, or a host that does not run the alteration,
        // is passed over below and does not stop the run.
        bool ofKind = false;
        // The callable captures ofKind and the object by reference, so a host that runs it on
        // another thread must wait for it to finish before alter returns.
        const bool ran = object && host.alter(*object, [&] {
            return AlterObjectOfKind(runner.typeId, *object, word, &ofKind);
        });
        // Must come before the test of ran: an object of another kind also answers false, and
        // testing ran first would end the run at it.
        if (!ofKind)
            continue;
        // Objects altered before the failure stay altered and counted. With three tables selected
        // and the second failing, the third is not tried, the refresh is still sent and the answer
        // is 1.
        if (!ran)
            break;
        ++altered;
        // An object without a name is counted but not listed, so the list can be shorter than the
        // answer. Names are appended; a list that already holds some keeps them.
        if (auto *named = dynamic_cast<const TAdmNamedObject *>(object.get()); named && alteredNames)
            *alteredNames << named->name();
        if (single)
            host.reloadRow(object);
    }
    // Sent once after the loop rather than per object, and not at all when nothing changed or when
    // the single row was reloaded already.
    if (altered && !single)
        host.refresh(QString::fromLatin1(runner.refresh));
    return altered;
}

QString MaintenanceDoneText(const QString &itemTitle, const QStringList &alteredNames)
{
    // Menu titles carry their mnemonic marks and the trailing dots of a title that asks more.
    QString title = itemTitle;
    // Removes every ampersand in the title, not only the first.
    title.remove(QLatin1Char('&'));
    // Takes off one character per turn and handles both three separate dots and the single
    // ellipsis character: "Shrink Space..." loses three and becomes "Shrink Space". An empty title
    // ends the loop at once.
    while (title.endsWith(QLatin1Char('.')) || title.endsWith(QChar(0x2026)))
        title.chop(1);
    // Both texts go into one arg call, which fills the places in a single pass; with two chained
    // calls, a percent sign and digit in the title could be taken for the place of the names.
    return Localized(QStringLiteral("maintenancedone")).arg(title, alteredNames.join(QStringLiteral(", ")));
}
