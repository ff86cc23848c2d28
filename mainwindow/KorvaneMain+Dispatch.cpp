// Action tags: a tag names an action, the action runs one of the controller's commands. A double
// click on a listed object sends the tag of the object's kind.

#include "mainwindow/KorvaneMain.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/EntityActions.h"
#include "mainwindow/KorvaneMainColorOutlineView.h"
#include "mainwindow/MainActions.h"
#include "mainwindow/OpenActions.h"
#include "mainwindow/commands/MajorActions.h"
#include "mainwindow/commands/ResourceActions.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/EntityKinds.h"
#include "model/TAdmTableInterfaces.h"
#include "model/oracle/TAdmRecycleBinObject.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/TabControlView.h"

#include <QHash>
#include <functional>

namespace {

using Command = std::function<bool(KorvaneMain &, QObject *)>;

// Commands that answer nothing count as run.
template <typename F> Command run(F f)
{
    // The callable is copied into the closure, because the result is stored in a static table and
    // outlives this call. The constant true means PerformNamedAction never looks for a fallback
    // after a wrapped command, even when that command found nothing to work on.
    return [f](KorvaneMain &m, QObject *sender) {
        f(m, sender);
        return true;
    };
}

// Makes a command that remembers the type number by value and ignores the sender. It is not
// wrapped in run, so a false from DesignObjectOfKind reaches PerformNamedAction and lets it try
// the action's fallback.
Command design(int typeId)
{
    return [typeId](KorvaneMain &m, QObject *) { return MainActions::DesignObjectOfKind(m, typeId); };
}

// The counterpart of design for new objects. The answer of NewObjectOfKind is passed on in the
// same way, so a false here also leads to the fallback.
Command create(int typeId)
{
    return [typeId](KorvaneMain &m, QObject *) { return MainActions::NewObjectOfKind(m, typeId); };
}

// The number is a kind tag as DuplicateEntitiesForTag takes it, not a type number as in design and
// create. The routine gives no answer, so the command counts as run whatever was duplicated.
Command duplicate(int kindTag)
{
    return run([kindTag](KorvaneMain &m, QObject *) { EntityActions::DuplicateEntitiesForTag(m, kindTag); });
}

// Restores each selected bin table (other entries are passed over; each failure shows its own
// alert) and reloads the bin when any came back, and the schema's tables, read before the restore.
bool FlashbackSelectedBinTables(KorvaneMain &m)
{
    // With no bin entry selected the command answers false, so it counts as not run and a fallback
    // may still take over.
    if (!m.selection().GetSelectedAdmObjectOfType(kTypeIdRecycleBin))
        return false;
    bool any = false;
    for (const TAdmObjectPtr &object : m.selection().GetSelectedAdmObjectsOfType(kTypeIdRecycleBin)) {
        // The tests run left to right: an entry that is not a bin object or cannot be flashed back
        // never gets the alter action. One success is enough to set the flag, so with three
        // entries selected and one restored, the refreshes below still happen.
        auto *entry = dynamic_cast<TAdmRecycleBinObject *>(object.get());
        if (entry && entry->canFlashback() && entry->runAlterAction(QStringLiteral("FLASHBACK")))
            any = true;
    }
    // Refreshing waits until the loop is over, so several restored tables cost one reload of each
    // list, and the loop does not work on a bin that is being reloaded.
    if (any) {
        m.RefreshTable(nullptr);
        m.RefreshKind(QStringLiteral("RefreshRecycleBin:"));
    }
    // True even when no table came back: the command did run, and a false would send
    // PerformNamedAction on to a fallback.
    return true;
}

// Gives the one table that all lookups share. The first call fills it in three steps, in the order
// of the statics below: the entries written out here, then the kind rows, then the inert actions.
// Later calls only read it.
const QHash<QString, Command> &commands()
{
    using M = KorvaneMain;
    // Keys are compared whole and with case, the closing colon included. "TypeBodyProperties" and
    // "ManualRefreshMaterializedView" are entered without a colon, so they are found only when
    // asked for without one. The table is not const because the two steps below still insert into
    // it.
    static QHash<QString, Command> table{
        {"OpenTable:", run([](M &m, QObject *s) { OpenActions::OpenTable(m, s); })},
        {"DesignTable:", run([](M &m, QObject *s) { OpenActions::DesignTable(m, s); })},
        {"NewTable:",
         [](M &m, QObject *) { return OpenActions::NewTableWithType(m, kTableTypeNormal, nullptr); }},
        {"NewExternalTable:",
         [](M &m, QObject *) { return OpenActions::NewTableWithType(m, kTableTypeExternal, nullptr); }},
        {"NewIndexOrganizedTable:",
         [](M &m, QObject *) { return OpenActions::NewTableWithType(m, kTableTypeIndexOrganized, nullptr); }},
        {"NewForeignTable:",
         [](M &m, QObject *) { return OpenActions::NewTableWithType(m, kTableTypeForeign, nullptr); }},
        {"ImportWizard:", run([](M &m, QObject *s) { OpenActions::ImportWizard(m, s); })},
        {"DataTransferButton:", run([](M &m, QObject *s) { EntityActions::DataTransferButton(m, s); })},
        {"DataSynchronizeButton:", run([](M &m, QObject *s) { EntityActions::DataSynchronizeButton(m, s); })},
        {"StructureSynchronizeButton:",
         run([](M &m, QObject *s) { EntityActions::StructureSynchronizeButton(m, s); })},
        {"ExportWizard:", run([](M &m, QObject *s) { OpenActions::ExportWizard(m, s); })},
        {"OpenView:", run([](M &m, QObject *s) { OpenActions::OpenView(m, s); })},
        {"DesignView:", run([](M &m, QObject *s) { OpenActions::DesignView(m, s); })},
        {"NewView:", run([](M &m, QObject *s) { OpenActions::NewView(m, s); })},
        {"DesignStoredProc:",
         run([](M &m, QObject *s) { OpenActions::DesignAbstractFunction(m, s, false); })},
        {"NewStoredProc:", run([](M &m, QObject *s) { OpenActions::NewAbstractFunction(m, s, false); })},
        {"DeleteStoredProc:",
         run([](M &m, QObject *s) { OpenActions::DeleteAbstractFunction(m, s, false); })},
        {"ExecuteStoredProc:",
         run([](M &m, QObject *s) { OpenActions::ExecuteAbstractFunction(m, s, false); })},
        {"DesignTriggerFunction:",
         run([](M &m, QObject *s) { OpenActions::DesignAbstractFunction(m, s, true); })},
        {"NewTriggerFunction:", run([](M &m, QObject *s) { OpenActions::NewAbstractFunction(m, s, true); })},
        {"DeleteTriggerFunction:",
         run([](M &m, QObject *s) { OpenActions::DeleteAbstractFunction(m, s, true); })},
        {"OpenQuery:", run([](M &m, QObject *s) { OpenActions::OpenQuery(m, s); })},
        {"DesignQuery:", run([](M &m, QObject *s) { OpenActions::DesignQuery(m, s); })},
        {"NewQuery:", run([](M &m, QObject *s) { m.NewQuery(qobject_cast<TabControlView *>(s)); })},
        {"TypeBodyProperties", [](M &m, QObject *) { return MainActions::DesignBodyOfKind(m, kTypeIdType); }},
        {"DesignDatabaseLink:", design(kTypeIdDatabaseLink)},
        {"DesignPackageBody:",
         [](M &m, QObject *) { return MainActions::DesignBodyOfKind(m, kTypeIdPackage); }},
        {"ExecutePackage:", run([](M &m, QObject *) { MainActions::RunPackage(m, false); })},
        {"DebugPackage:", run([](M &m, QObject *) { MainActions::RunPackage(m, true); })},
        {"OpenMaterializedView:",
         [](M &m, QObject *) {
             // With a view selected the command opens it; with none selected the same action
             // starts a new one, and then the answer is that of NewObjectOfKind.
             if (const TAdmObjectPtr view =
                     m.selection().GetSelectedAdmObjectOfType(kTypeIdMaterializedView)) {
                 OpenActions::OpenAdmObjectOfType(m, view, kTypeIdMaterializedView);
                 return true;
             }
             return MainActions::NewObjectOfKind(m, kTypeIdMaterializedView);
         }},
        {"ManualRefreshMaterializedView",
         [](M &m, QObject *) { return MainActions::ManualRefreshMaterializedView(m); }},
        {"OpenMaterializedViewLog:",
         run([](M &m, QObject *s) { MainActions::OpenMaterializedViewLog(m, s); })},
        {"FlashbackRecycleBinObject:", [](M &m, QObject *) { return FlashbackSelectedBinTables(m); }},
        {"NewType:", [](M &m, QObject *) { return MainActions::NewObjectType(m, true); }},
        {"NewObjectType:", [](M &m, QObject *) { return MainActions::NewObjectType(m, true); }},
        {"NewCollectionType:", [](M &m, QObject *) { return MainActions::NewObjectType(m, false); }},
        {"NewServerUser:", [](M &m, QObject *) { return m.NewServerUser(nullptr); }},
        {"NewServerRole:", [](M &m, QObject *) { return m.NewServerRole(nullptr); }},
        {"DesignServerUser:",
         [](M &m, QObject *) { return m.DesignSecurityObject(kTypeIdServerUser, nullptr); }},
        {"DesignServerRole:",
         [](M &m, QObject *) { return m.DesignSecurityObject(kTypeIdServerRole, nullptr); }},
        {"DesignDatabaseUser:",
         [](M &m, QObject *) { return m.DesignSecurityObject(kTypeIdDatabaseUser, nullptr); }},
        {"NewDatabaseUser:", run([](M &m, QObject *) { m.NewDatabaseUser(nullptr); })},
        {"NewDatabaseRole:", run([](M &m, QObject *) { m.NewDatabaseLevelObject(nullptr); })},
        {"NewApplicationRole:", run([](M &m, QObject *) { m.NewDatabaseLevelObject(nullptr); })},
        {"NewAssembly:", run([](M &m, QObject *) { m.NewDatabaseLevelObject(nullptr); })},
        {"NewPartitionFunc:", run([](M &m, QObject *) { m.NewDatabaseLevelObject(nullptr); })},
        {"NewPartitionScheme:", run([](M &m, QObject *) { m.NewDatabaseLevelObject(nullptr); })},
        {"DuplicateServerUser:", duplicate(3035)},
        {"DuplicateServerRole:", duplicate(3036)},
        {"DuplicateDatabaseUser:", duplicate(3037)},
        {"DuplicateDatabaseRole:", duplicate(3038)},
        {"DuplicateApplicationRole:", duplicate(3039)},
        {"DuplicateEvent:", duplicate(3008)},
        {"SetEventScheduler:", run([](M &m, QObject *s) { m.SetEventScheduler(s); })},
        {"RefreshTableAndDiagramView:",
         run([](M &m, QObject *) { m.refresh().RefreshByEntityId(kTypeIdTable); })},
        {"PrivilegeManagerButton:", run([](M &m, QObject *s) { m.kindButtons().PrivilegeManagerButton(s); })},
        {"SetPrivilegeButton:", run([](M &m, QObject *s) { m.kindButtons().SetPrivilegeButton(s); })},
        {"ConsoleButton:", run([](M &m, QObject *s) { m.kindButtons().ConsoleButton(s); })},
        {"OpenOnlineDocument:", run([](M &m, QObject *s) { m.kindButtons().OpenOnlineDocument(s); })},
        {"ConnectionProperties:", run([](M &m, QObject *s) { m.ConnectionProperties(s); })},
        {"DuplicateConnection:", run([](M &m, QObject *s) { m.DuplicateConnection(s); })},
        {"RemoveConnection:", run([](M &m, QObject *s) { m.RemoveConnection(s); })},
        {"RenameConnection:", run([](M &m, QObject *s) { m.RenameConnection(s); })},
        {"OpenWithExternalEditor:", run([](M &m, QObject *s) { m.OpenWithExternalEditor(s); })},
        {"OpenDialogBeforeExternalEditor:",
         run([](M &m, QObject *s) { m.OpenDialogBeforeExternalEditor(s); })},
        {"OpenInFinder:", run([](M &m, QObject *s) { m.OpenInFinder(s); })},
        {"action_copyConnectionToNewProject:",
         run([](M &m, QObject *s) { m.action_copyConnectionToNewProject(s); })},
        {"action_moveConnectionToNewProject:",
         run([](M &m, QObject *s) { m.action_moveConnectionToNewProject(s); })},
        {"action_copyModelTo:", run([](M &m, QObject *s) { m.action_copyModelTo(s); })},
        {"action_moveModelTo:", run([](M &m, QObject *s) { m.action_moveModelTo(s); })},
    };
    // The kinds whose New and Design are the one routine of the kind rows; the commands above
    // stay where a kind's selector runs something else (New Type makes an object type in the
    // selected schema, the public links' Design is the links').
    static const bool kindsAdded = [] {
        // An entry already present wins. "DesignDatabaseLink:" is written out above, for example,
        // so a kind row naming the same selector leaves it alone. If two rows share a selector,
        // the earlier row keeps it.
        const auto add = [](const char *action, const Command &command) {
            if (!table.contains(QString::fromLatin1(action)))
                table.insert(QString::fromLatin1(action), command);
        };
        for (const OracleObjectKind &kind : OracleObjectKindRows()) {
            // A row whose type OracleObjectKindOfType does not answer for adds no commands.
            if (!OracleObjectKindOfType(kind.typeId))
                continue;
            add(kind.selectors.add, create(kind.typeId));
            add(kind.selectors.edit, design(kind.typeId));
        }
        // The value itself is not used. Initialising a static runs the lambda once, on the first
        // call, and after the table above has been built.
        return true;
    }();
    (void)kindsAdded;
    // Entry points of features this build has not answer as run and do nothing, so that the tags
    // and menus naming them stay valid.
    static const bool inertAdded = [] {
        // Unlike add above, insert replaces an existing entry. A name in InertActions therefore
        // does nothing even if a working command was entered for it earlier, so a feature that is
        // to run must also leave that list.
        for (const QString &action : InertActions())
            table.insert(action, run([](M &, QObject *) {}));
        return true;
    }();
    (void)inertAdded;
    return table;
}

} // namespace

// Answers whether something took the action. The table is asked first, and only a name missing
// from it goes on to kind listing, deletes and drops, refreshes and renames.
bool KorvaneMain::PerformNamedAction(const QString &action, QObject *sender)
{
    if (const auto found = commands().find(action); found != commands().end()) {
        if (found.value()(*this, sender))
            return true;
        // A command that answered false gets a second chance under another name, which passes
        // through this whole function again. The recursion ends when a command runs or no fallback
        // is left, so fallback names must not lead back to each other.
        const QString fallback = MajorActionFallback(action);
        return !fallback.isEmpty() && PerformNamedAction(fallback, sender);
    }
    // Kind actions list their kind; drops and deletes go by their kind tag, refreshes by kind,
    // renames in place.
    if (m_kindButtons.KindButton(action, sender) || EntityActions::DeleteOrDropByAction(*this, action) ||
        RefreshKind(action))
        return true;
    // Only the start of the name counts here, so the rest of it does not matter.
    // "RenameConnection:" does not get this far, because the table has its own command for it.
    if (action.startsWith(QLatin1String("Rename"))) {
        renameMajorOutlineView();
        return true;
    }
    return false;
}

// Looks in the table only. Kind-listing, delete, drop, refresh and most rename names answer false
// here although PerformNamedAction can still carry them out, so a false does not mean that the
// action is unknown.
bool KorvaneMain::HasNamedCommand(const QString &action)
{
    return commands().contains(action);
}

bool KorvaneMain::PerformMajorAction(int tag, QObject *sender)
{
    // The listed kind takes part in the translation, so the selected type must be up to date
    // before a tag is sent. A tag that gives no action name answers false.
    const QString action = MajorActionOfTag(tag, m_objectList.selectedType);
    return !action.isEmpty() && PerformNamedAction(action, sender);
}

void KorvaneMain::DoubleClickMajorView(ColorOutlineView *view)
{
    if (!view || !view->selectionModel() || !view->selectionModel()->hasSelection())
        return;
    // selectedRows lists rows that are selected across all their columns, so it can be empty even
    // though the view has a selection.
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    // The selection model promises no order, so the smallest row number is searched for: with rows
    // 7, 3 and 5 selected, row 3 decides which object is opened.
    QModelIndex first = selected.first();
    for (const QModelIndex &index : selected)
        if (index.row() < first.row())
            first = index;
    const TAdmObjectPtr object = m_objectList.model->objectAt(first.row());
    const int tag = object ? DoubleClickTagOfObject(*object) : 0;
    // Select without Clear keeps the other selected rows selected.
    view->selectionModel()->select(first, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Stands in for a clicked button, since commands such as SetPrivilegeButton read the tag from
    // the sender's property. It lives on the stack and is gone when this function returns, so a
    // command must not keep the sender for later.
    QObject button;
    button.setProperty("tag", tag);
    PerformMajorAction(tag, &button);
}
